// A channel named by its group and its number in the group, as the option
// pages and their report name it.
#pragma once

#include <vector>

namespace k900 {

class CRadioImage;

// Group number 1..16 and channel number in the group (1-based); 0 in either
// means none.
struct ChannelRef {
    int group = 0;
    int channel = 0;
    bool IsSet() const { return group != 0 && channel != 0; }
    friend bool operator==(const ChannelRef&, const ChannelRef&) = default;
};

// The 1-based position of the channel among the 255 slots; 0 for none.
int GlobalChannelOf(const CRadioImage& image, ChannelRef ref);
// The channel of a stored global channel number, walking the groups by their
// capacities; none for 0 or a number beyond the last group.
ChannelRef ChannelOfGlobal(const CRadioImage& image, int global);

// The groups that hold programmed channels (used-channel count not 0), in
// ascending order: the groups a priority, emergency or memory channel may
// come from.
std::vector<int> EligibleGroups(const CRadioImage& image);
// The programmed channels (receive frequency set) of a group, 1-based.
std::vector<int> ProgrammedChannels(const CRadioImage& image, int group);
// The groups whose used-channel count is more than the channels they hold, as
// a write or read cut short can leave them.
std::vector<int> GroupsCountingMissingChannels(const CRadioImage& image);

}  // namespace k900
