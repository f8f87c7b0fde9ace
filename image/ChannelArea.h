// The channel area as a whole: group capacities decide where each group's
// records lie, so a change of capacities moves records (the re-pack).
#pragma once

#include <array>

namespace k900 {

class CRadioImage;

using GroupCapacities = std::array<int, 17>;  // index 1..16

GroupCapacities ReadCapacities(const CRadioImage& image);

// Moves every group's records from where the old capacities put them in
// `before` to where the image's capacities put them now. A group keeps its
// first min(old, new) records in order; everything else of the channel area
// is cleared (channel IDs to FF). A record's scan-list bit moves with it, and
// the bits of slots that hold no record are cleared.
void RepackChannelArea(CRadioImage& image, const CRadioImage& before, const GroupCapacities& oldCapacities);

// The highest channel number (1-based) of a group that holds a frequency, with
// the records where `layout` puts them; 0 when none does.
int LastProgrammedChannel(const CRadioImage& image, const GroupCapacities& layout, int groupNumber);

// Byte 2 bit 1: more than one group has slots. The radio reads it; the Group
// button and an import that makes groups set it.
void UpdateSeveralGroupsFlag(CRadioImage& image);

// True when a record of any of the 255 slots uses the tone code on either side.
bool ToneCodeInUse(const CRadioImage& image, int code);

}  // namespace k900
