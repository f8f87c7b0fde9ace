/*
 * Keeps the channel settings on the same channels across a re-pack. Each channel setting's stored
 * global slot is read from the old image as a channel reference, the area is re-packed, and each
 * set reference's new global slot is written back.
 */
#include "GroupRepack.h"

#include "ChannelRef.h"
#include "RadioImage.h"
#include "Settings.h"

#include <utility>
#include <vector>

namespace k900 {

void RepackKeepingChannelChoices(CRadioImage& image, const CRadioImage& before, const GroupCapacities& oldCapacities)
{
    std::vector<std::pair<int, ChannelRef>> choices;
    for (const Setting& s : SettingsOf(before))
        if (s.kind == SettingKind::Channel && !s.owned.empty())
            choices.emplace_back(s.owned[0].offset, ChannelOfGlobal(before, before.ReadByte(s.owned[0].offset)));
    // The references are taken from `before` first, because the re-pack moves records to new slots
    // and the old slot numbers would then name other channels.
    RepackChannelArea(image, before, oldCapacities);
    for (const auto& [offset, ref] : choices)
        if (ref.IsSet()) image.WriteByte(offset, static_cast<std::uint8_t>(GlobalChannelOf(image, ref)));
}

}  // namespace k900
