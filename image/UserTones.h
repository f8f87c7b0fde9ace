// The 5-tone tone tables: the eleven standard formats, shown for reference
// only, and the user format kept in the image.
#pragma once

#include "SignalingLayout.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace k900 {

class CRadioImage;

constexpr int kStandardFormatCount = 11;    // "ZVEI1" .. "NATEL"

// A standard format as the dialog shows it: texts, "-" where it has no value.
struct StandardToneTable {
    const char* name;
    std::array<const char*, kFiveToneDigitCount> tones;
    const char* tonePeriod;
    const char* betweenSeq;
    const char* tolerance;
};
const std::array<StandardToneTable, kStandardFormatCount>& StandardToneTables();

// The number a digits-only box holds; an empty box is 0.
int BoxNumber(const std::string& text);

// The first tone outside 300 ~ 3000 Hz, with the value it is corrected to.
struct ToneCorrection {
    int tone = 0;
    std::string corrected;
};
std::optional<ToneCorrection> FirstToneOutOfRange(const std::array<std::string, kFiveToneDigitCount>& tones);

// A box value above its limit becomes the limit; anything else stays.
std::string ClampBox(const std::string& text, int limit);

std::vector<std::string> UserToleranceList();  // 0.5 .. 5.0

}  // namespace k900
