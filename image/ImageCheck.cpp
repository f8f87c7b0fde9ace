/*
 * Checks raw bytes before they become the image and describes the first problem found: the size
 * must equal the image size, the sixteen group capacities may add up to at most the channel slots,
 * and no group may record more used channels than its capacity.
 */
#include "ImageCheck.h"

#include "RadioImage.h"

namespace k900 {

ImageCheck CheckImage(const std::uint8_t* data, std::size_t size)
{
    ImageCheck check;
    check.size = size;
    if (size != static_cast<std::size_t>(kImageSize)) {
        check.problem = ImageProblem::WrongSize;
        return check;
    }
    int total = 0;
    for (int g = 1; g <= kGroupCount; ++g) {
        const int entry = CRadioImage::GroupEntryOffset(g);
        const int capacity = data[entry];
        const int used = data[entry + 1];
        total += capacity;
        // Only the first overfull group is kept; later ones do not replace it.
        if (used > capacity && check.group == 0) check.group = g;
    }
    // Too many slots outranks an overfull group, so `group` may still be set with this problem.
    // Example: sixteen capacities of 16 total 256, which gives TooManySlots with slotCount 256.
    if (total > kChannelSlots) {
        check.problem = ImageProblem::TooManySlots;
        check.slotCount = total;
    } else if (check.group != 0) {
        check.problem = ImageProblem::GroupOverfull;
    }
    return check;
}

std::string DescribeImageProblem(const ImageCheck& check)
{
    switch (check.problem) {
    case ImageProblem::None:
        return {};
    case ImageProblem::WrongSize:
        return "This is not a K900 Series data file: it holds " + std::to_string(check.size) +
               " bytes instead of 9600.";
    case ImageProblem::TooManySlots:
        return "The group table is damaged: the groups have " + std::to_string(check.slotCount) +
               " channel slots, more than 255.";
    case ImageProblem::GroupOverfull:
        return "The group table is damaged: group " + std::to_string(check.group) +
               " has more channels than slots.";
    }
    // Reached only for a value outside the enum.
    return {};
}

}  // namespace k900
