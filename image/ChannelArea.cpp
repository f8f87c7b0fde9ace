#include "ChannelArea.h"

#include "RadioImage.h"
#include "SystemOptions.h"

#include <algorithm>

namespace k900 {

GroupCapacities ReadCapacities(const CRadioImage& image)
{
    GroupCapacities caps{};
    for (int g = 1; g <= kGroupCount; ++g) caps[g] = image.GroupCapacity(g);
    return caps;
}

void RepackChannelArea(CRadioImage& image, const CRadioImage& before, const GroupCapacities& oldCapacities)
{
    image.ClearRange(kChannelArea, kChannelAreaEnd);
    for (int n = 0; n < kChannelSlots; ++n)
        for (int i = 0; i < 4; ++i) image.WriteByte(kChannelArea + kChannelRecordSize * n + kRecChannelId + i, 0xFF);
    for (int n = 0; n < kChannelSlots; ++n) image.SetScanBitGlobal(n, false);

    int oldSlot = 0;
    int newSlot = 0;
    for (int g = 1; g <= kGroupCount; ++g) {
        const int oldCap = oldCapacities[g];
        const int newCap = image.GroupCapacity(g);
        const int keep = std::min(oldCap, newCap);
        for (int c = 0; c < keep; ++c) {
            const int from = oldSlot + c;
            const int to = newSlot + c;
            if (from >= kChannelSlots || to >= kChannelSlots) break;
            image.CopyIn(before.ImageData(), kChannelArea + kChannelRecordSize * from,
                         kChannelArea + kChannelRecordSize * to, kChannelRecordSize);
            image.SetScanBitGlobal(to, before.TestScanBitGlobal(from));
        }
        oldSlot += oldCap;
        newSlot += newCap;
    }
}

int LastProgrammedChannel(const CRadioImage& image, const GroupCapacities& layout, int groupNumber)
{
    if (groupNumber < 1 || groupNumber > kGroupCount) return 0;
    int first = 0;
    for (int g = 1; g < groupNumber; ++g) first += layout[g];
    int last = 0;
    for (int c = 0; c < layout[groupNumber] && first + c < kChannelSlots; ++c)
        if (image.ReadByte(kChannelArea + kChannelRecordSize * (first + c) + kRecRxFrequency) != 0) last = c + 1;
    return last;
}

void UpdateSeveralGroupsFlag(CRadioImage& image)
{
    constexpr std::uint8_t kSeveralGroupsBit = 0x02;
    int groups = 0;
    for (int g = 1; g <= kGroupCount; ++g) groups += image.GroupCapacity(g) != 0;
    image.SetFlag(kOptionByte2, kSeveralGroupsBit, groups > 1);
}

bool ToneCodeInUse(const CRadioImage& image, int code)
{
    for (int n = 0; n < kChannelSlots; ++n) {
        const int rec = kChannelArea + kChannelRecordSize * n;
        if (image.ReadByte(rec + kRecRxTone) == code || image.ReadByte(rec + kRecTxTone) == code) return true;
    }
    return false;
}

}  // namespace k900
