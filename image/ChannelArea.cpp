/*
 * Operates on the channel area as a whole: reading group capacities, moving records when
 * capacities change, finding a group's last used channel, setting the several-groups flag, and
 * searching records for a tone code. Slots are laid out group after group, so a group's first slot
 * is the sum of the capacities before it. RepackChannelArea must be given the capacities that were
 * in force in `before`, while the capacities in `image` have already been changed.
 */
#include "ChannelArea.h"

#include "ChannelFields.h"
#include "RadioImage.h"
#include "SystemOptions.h"

#include <algorithm>

namespace k900 {

GroupCapacities ReadCapacities(const CRadioImage& image)
{
    GroupCapacities caps{};
    // Index 0 stays 0. Groups are numbered 1..kGroupCount, so caps[g] needs no offset.
    for (int g = 1; g <= kGroupCount; ++g) caps[g] = image.GroupCapacity(g);
    return caps;
}

void RepackChannelArea(CRadioImage& image, const CRadioImage& before, const GroupCapacities& oldCapacities)
{
    // Clearing every slot first leaves the slots that nothing is copied into empty, with their
    // channel IDs reset.
    for (int n = 0; n < kChannelSlots; ++n) {
        image.ClearSlotRecord(n);
        ClearChannelIdOfSlot(image, n);
    }
    for (int n = 0; n < kChannelSlots; ++n) image.SetScanBitGlobal(n, false);

    int oldSlot = 0;
    int newSlot = 0;
    for (int g = 1; g <= kGroupCount; ++g) {
        const int oldCap = oldCapacities[g];
        const int newCap = image.GroupCapacity(g);
        // Example: old 10, new 4 keeps the first 4 records; old 4, new 10 copies 4 and leaves 6
        // cleared slots.
        const int keep = std::min(oldCap, newCap);
        for (int c = 0; c < keep; ++c) {
            const int from = oldSlot + c;
            const int to = newSlot + c;
            if (from >= kChannelSlots || to >= kChannelSlots) break;
            image.CopyIn(before.ImageData(), CRadioImage::SlotRecordOffset(from), CRadioImage::SlotRecordOffset(to),
                         kChannelRecordSize);
            image.SetScanBitGlobal(to, before.TestScanBitGlobal(from));
        }
        // Both cursors advance by the full capacity, not by the records kept, so the next group
        // starts where its layout puts it.
        oldSlot += oldCap;
        newSlot += newCap;
    }
}

int LastProgrammedChannel(const CRadioImage& image, const GroupCapacities& layout, int groupNumber)
{
    if (groupNumber < 1 || groupNumber > kGroupCount) return 0;
    int first = 0;
    // The group's first slot is the sum of the capacities of the groups before it in `layout`.
    for (int g = 1; g < groupNumber; ++g) first += layout[g];
    int last = 0;
    for (int c = 0; c < layout[groupNumber] && first + c < kChannelSlots; ++c)
        if (image.SlotHoldsChannel(first + c)) last = c + 1;
    return last;
}

void UpdateSeveralGroupsFlag(CRadioImage& image)
{
    int groups = 0;
    // A group counts when its capacity is non-zero, whether or not its slots hold channels.
    for (int g = 1; g <= kGroupCount; ++g) groups += image.GroupCapacity(g) != 0;
    SetSeveralGroups(image, groups > 1);
}

bool ToneCodeInUse(const CRadioImage& image, int code)
{
    for (int n = 0; n < kChannelSlots; ++n) {
        const int rec = CRadioImage::SlotRecordOffset(n);
        if (ReadBitsAt(image, rec, kRxToneBits) == code || ReadBitsAt(image, rec, kTxToneBits) == code) return true;
    }
    return false;
}

}  // namespace k900
