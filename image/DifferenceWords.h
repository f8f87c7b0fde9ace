// Settings and differences in the words of the pages, for the window:
// "DTMF: LED Blinking", "Group 1, channel 4: RX Freq.", rows and channels
// counted from 1. The command line keeps the catalogue's stable names.
#pragma once

#include "ConfigText.h"

#include <string>
#include <vector>

namespace k900 {

class CRadioImage;

// A setting's name as the page shows it: its page (or group and channel)
// and its label. A name the catalogue does not know is given back as it is.
std::string SettingTitle(const std::string& name);

// The differences with page words for names. A channel that one side lacks
// is one difference, "Group 1, channel 4", whose values are "no channel"
// and the channel's RX frequency, instead of one for each of its fields.
std::vector<Difference> InPageWords(const std::vector<Difference>& differences);

}  // namespace k900
