// A change of group capacities as every way in makes it: the channel area
// re-packed, and the priority, emergency and memory channels kept on their
// channels (they are stored by global slot number, which the re-pack moves).
#pragma once

#include "ChannelArea.h"

namespace k900 {

class CRadioImage;

// `image` holds the new capacities; `before` the image as it was, with the
// records where `oldCapacities` put them.
void RepackKeepingChannelChoices(CRadioImage& image, const CRadioImage& before, const GroupCapacities& oldCapacities);

}  // namespace k900
