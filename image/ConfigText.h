// A configuration as text, over the settings catalogue: the JSON export and
// import, and the setting-by-setting comparison of two configurations.
//
// The export holds every setting in the words the pages show, in catalogue
// order, so that two exports differ line by line where the settings differ.
// A setting whose bytes hold no value a page can show is null, and the bytes
// that no shown setting owns are kept under "unowned" as runs of hex bytes
// where they differ from a new configuration: exporting and importing gives
// back every byte.
#pragma once

#include "Settings.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace k900 {

class CRadioImage;

constexpr int kConfigFormatVersion = 1;
// Larger texts are refused before they are read: a configuration with every
// slot and list filled takes well under 1 MiB.
constexpr std::size_t kMaxConfigTextSize = 8 * 1024 * 1024;

std::string ExportJson(const CRadioImage& image);

struct TextProblem {
    std::string path;     // "groups[2].channels[4].rx", or empty for the whole text
    std::string reason;
};

// Builds the image of a JSON export; every value is checked as the pages
// check it. On any problem the image is left as it was and every problem is
// listed.
std::vector<TextProblem> ImportJson(const std::string& text, CRadioImage& image);

// One setting that differs: its name and its value on each side ("(none)"
// where the side lacks the setting, "bytes 0A FF" where its bytes hold no
// shown value). Bytes that no setting owns are named "unowned[first..last]"
// with their hex bytes.
struct Difference {
    std::string name;
    std::string before;
    std::string after;
};

// What to compare. Empty areas: all; unowned bytes only when
// unownedBytes is true, if given unownedOffset accepts their offset, and
// with areas, the bytes lie in one of them (the channel records, the group
// table, else the area of the settings around them).
struct CompareFilter {
    std::set<SettingArea> areas;
    bool unownedBytes = true;
    std::function<bool(int offset)> unownedOffset;
};

// "groups[0].channels[2].rx: 146.52000 -> 146.53000", as k900 diff prints it.
std::string DescribeDifference(const Difference& difference);

std::vector<Difference> Compare(const CRadioImage& before, const CRadioImage& after, const CompareFilter& filter = {});

}  // namespace k900
