/*
 * Supplies the fixed reference tables of the standard five-tone formats and small helpers for the
 * user format's boxes. BoxNumber is the one reader of box text, so FirstToneOutOfRange and
 * ClampBox both see an unreadable or empty box as 0. The tolerance chooser comes from the settings
 * catalogue rather than from code here.
 */
#include "UserTones.h"

#include "SignalingCodes.h"
#include "RadioImage.h"
#include "Settings.h"

#include <charconv>

namespace k900 {

const std::array<StandardToneTable, kStandardFormatCount>& StandardToneTables()
{
    // Built once on first call; the returned reference stays valid for the whole run, and "-"
    // marks a value the format does not have.
    static const std::array<StandardToneTable, kStandardFormatCount> tables = {{
        {"ZVEI1", {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200", "2800", "810", "970", "885", "2600"}, "70", "140", "4.5"},
        {"PZVEI", {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200", "970", "810", "2800", "885", "2600"}, "70", "140", "4.5"},
        {"DZVEI", {"2200", "970", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "825", "740", "2600", "885", "2400"}, "70", "140", "4.5"},
        {"DDZVEI", {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200", "885", "810", "740", "680", "970"}, "70", "140", "4.5"},
        {"PDZVEI", {"2200", "970", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "825", "886", "2600", "856", "2400"}, "70", "140", "4.5"},
        {"CCIR1", {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "2400", "930", "2247", "991", "2110"}, "100", "290", "3.0"},
        {"CCIR2", {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "2400", "930", "2247", "991", "2110"}, "70", "290", "3.0"},
        {"PCCIR", {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "1050", "930", "2400", "991", "2110"}, "100", "290", "3.0"},
        {"EEA", {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "1050", "930", "2400", "991", "2110"}, "40", "100", "3.0"},
        {"Eurosignal", {"979.8", "903.1", "832.5", "767.4", "707.4", "652.0", "601.0", "554.0", "510.7", "470.8", "-", "-", "-", "-", "1062.9"}, "100", "-", "-"},
        {"NATEL", {"1633", "631", "697", "770", "852", "941", "1040", "1209", "1336", "1477", "1995", "571", "2205", "2437", "1805"}, "70", "-", "-"},
    }};
    return tables;
}

int BoxNumber(const std::string& text)
{
    unsigned value = 0;
    // On any failure from_chars leaves value at 0, so "", "-" and "abc" read as 0, while "12a"
    // stops at the first non-digit and reads 12.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<int>(value);
}

std::optional<ToneCorrection> FirstToneOutOfRange(const std::array<std::string, kFiveToneDigitCount>& tones)
{
    // Tones are checked in order and only the first bad one is reported; an empty box reads 0, so
    // it is corrected to the minimum.
    for (int t = 0; t < kFiveToneDigitCount; ++t) {
        const int hz = BoxNumber(tones[t]);
        if (hz < kUserToneMinHz) return ToneCorrection{t, std::to_string(kUserToneMinHz)};
        if (hz > kUserToneMaxHz) return ToneCorrection{t, std::to_string(kUserToneMaxHz)};
    }
    return std::nullopt;
}

std::string ClampBox(const std::string& text, int limit)
{
    // The text itself is returned when within the limit, not a reformatted number: with limit 255,
    // "300" becomes "255" but "007" stays "007".
    return BoxNumber(text) > limit ? std::to_string(limit) : text;
}

std::vector<std::string> UserToleranceList()
{
    return SettingChoices("user_tones.five_tone.tolerance");
}

}  // namespace k900
