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
        if (capacity >= remaining) return {g, remaining};
        remaining -= capacity;
    }
    return {};
}

}  // namespace k900
