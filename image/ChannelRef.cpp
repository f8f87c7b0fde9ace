/*
 * Converts between a group and channel pair and the channel's global number, and lists groups and
 * channels by what the image holds. ChannelOfGlobal inverts GlobalChannelNumber by walking the
 * groups in order and subtracting each group's capacity.
 */
#include "ChannelRef.h"

#include "RadioImage.h"

namespace k900 {

int GlobalChannelOf(const CRadioImage& image, ChannelRef ref)
{
    if (!ref.IsSet()) return 0;
    return image.GlobalChannelNumber(ref.group, ref.channel);
}

ChannelRef ChannelOfGlobal(const CRadioImage& image, int global)
{
    if (global <= 0) return {};
    int remaining = global;
    for (int g = 1; g <= kGroupCount; ++g) {
        const int capacity = image.GroupCapacity(g);
        if (capacity == 0) continue;
        // Groups with zero capacity are skipped. With capacities 10, 0 and 20, global 25 leaves 15
        // after group 1, skips group 2 and gives group 3, channel 15.
        if (capacity >= remaining) return {g, remaining};
        remaining -= capacity;
    }
    return {};
}

std::vector<int> EligibleGroups(const CRadioImage& image)
{
    std::vector<int> groups;
    for (int g = 1; g <= kGroupCount; ++g)
        if (image.GroupUsed(g) != 0) groups.push_back(g);
    return groups;
}

std::vector<int> ProgrammedChannels(const CRadioImage& image, int group)
{
    std::vector<int> channels;
    if (group < 1 || group > kGroupCount) return channels;
    const int capacity = image.GroupCapacity(group);
    for (int c = 1; c <= capacity; ++c)
        if (image.HoldsChannel(group - 1, c - 1)) channels.push_back(c);
    return channels;
}

std::vector<int> GroupsCountingMissingChannels(const CRadioImage& image)
{
    std::vector<int> groups;
    for (int g = 1; g <= kGroupCount; ++g)
        if (image.GroupUsed(g) > static_cast<int>(ProgrammedChannels(image, g).size())) groups.push_back(g);
    return groups;
}

}  // namespace k900
