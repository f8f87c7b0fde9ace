// Settings moved as numbers: the place of a setting taken from its catalogue
// row, for the codecs that keep a page's values as list indexes and flag bits.
#pragma once

#include "Settings.h"

#include <string>
#include <vector>

namespace k900 {

// Where a setting sits, found by name in the catalogue of a new configuration:
// for the codecs that move a field as a number (a list index, a flag bit, a
// whole byte of flags) or a code by its first byte, rather than as the text
// the catalogue reads and writes. Not for the channel slots, whose place
// hangs on the group table of the image: an unknown name has no bits.
const std::vector<OwnedBits>& SettingBits(const std::string& name);
// The first byte the setting owns, and how many bytes it owns.
int SettingOffset(const std::string& name);
int SettingWidth(const std::string& name);
// The number the setting's bits hold (in its first byte, shifted down), and
// storing one there; the byte's other bits stay.
int ReadSettingField(const CRadioImage& image, const std::string& name);
void WriteSettingField(CRadioImage& image, const std::string& name, int value);

}  // namespace k900
