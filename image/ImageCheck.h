// Checks that a block of bytes can be a K900 configuration before it replaces
// the image: exactly 9600 bytes and a group table that the channel area can
// hold. Used by Open, the recent files, the radio read and the command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace k900 {

enum class ImageProblem { None, WrongSize, TooManySlots, GroupOverfull };

struct ImageCheck {
    ImageProblem problem = ImageProblem::None;
    std::size_t size = 0;   // for WrongSize
    int slotCount = 0;         // for TooManySlots: the capacities added up
    int group = 0;          // for GroupOverfull: the first group number at fault
    explicit operator bool() const { return problem == ImageProblem::None; }
};

ImageCheck CheckImage(const std::uint8_t* data, std::size_t size);

// A sentence for the user that says why the bytes were refused.
std::string DescribeImageProblem(const ImageCheck& check);

}  // namespace k900
