// The check after a write: the radio is read back and compared, setting by
// setting, with what the write sent, over the bytes the write sends.
#pragma once

#include "image/ConfigText.h"
#include "image/RadioImage.h"

#include <string>
#include <vector>

namespace k900 {

// Whether a write of a configuration with this many channel slots in its
// groups sends the byte at offset: 0..335, the slots' records, 6711..9599 -
// but for byte 0, the firmware version, which the radio keeps.
bool WriteSends(int offset, int channelSlots);

// The settings whose value in the radio is not the one sent. sent is the
// image as the write sent it.
std::vector<Difference> CompareWritten(const CRadioImage& sent, const CRadioImage& radio);

// "name: radio VALUE, sent VALUE", one for each difference.
std::vector<std::string> DescribeWriteDifferences(const std::vector<Difference>& differences);

}  // namespace k900
