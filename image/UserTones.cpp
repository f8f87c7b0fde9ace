#include "UserTones.h"

#include "SignalingCodes.h"
#include "RadioImage.h"
#include "SettingFields.h"
#include "ToneTables.h"

#include <charconv>

namespace k900 {

namespace {

constexpr int kToneBoxDigits = 4;

}  // namespace

const std::array<StandardToneTable, kStandardFormatCount>& StandardToneTables()
{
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
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<int>(value);
}

namespace {

std::string ToneName(int t)
{
    return std::string("user_tones.five_tone.tone_") + "0123456789ABCDE"[t];
}

// A number of milliseconds kept as a high and a low byte apart, as the
// catalogue row owns them: high first.
int ReadSplitWord(const CRadioImage& image, const std::string& name)
{
    const std::vector<OwnedBits>& bits = SettingBits(name);
    return image.ReadByte(bits[0].offset) * 256 + image.ReadByte(bits[1].offset);
}

void WriteSplitWord(CRadioImage& image, const std::string& name, int value)
{
    const std::vector<OwnedBits>& bits = SettingBits(name);
    image.WriteByte(bits[0].offset, static_cast<std::uint8_t>(value >> 8));
    image.WriteByte(bits[1].offset, static_cast<std::uint8_t>(value));
}

}  // namespace

UserToneFormat ReadUserToneFormat(const CRadioImage& image)
{
    UserToneFormat f;
    for (int t = 0; t < kFiveToneDigitCount; ++t) f.tones[t] = image.ReadBcdWord(SettingOffset(ToneName(t)));
    f.tonePeriod = ReadSplitWord(image, "user_tones.five_tone.tone_period");
    f.betweenSeq = ReadSplitWord(image, "user_tones.five_tone.between_seq");
    f.tolerance = ReadSettingField(image, "user_tones.five_tone.tolerance");
    return f;
}

void WriteUserToneFormat(CRadioImage& image, const UserToneFormat& f)
{
    for (int t = 0; t < kFiveToneDigitCount; ++t) {
        // The tone owns its two BCD bytes and then its tone period.
        const std::vector<OwnedBits>& bits = SettingBits(ToneName(t));
        image.WritePackedDigits(bits.front().offset, f.tones[t], kToneBoxDigits, true);
        image.WriteWord(bits.back().offset - 1, TonePeriod(BoxNumber(f.tones[t])));
    }
    WriteSplitWord(image, "user_tones.five_tone.tone_period", f.tonePeriod);
    WriteSplitWord(image, "user_tones.five_tone.between_seq", f.betweenSeq);
    WriteSettingField(image, "user_tones.five_tone.tolerance", f.tolerance);
}

std::optional<ToneCorrection> FirstToneOutOfRange(const std::array<std::string, kFiveToneDigitCount>& tones)
{
    for (int t = 0; t < kFiveToneDigitCount; ++t) {
        const int hz = BoxNumber(tones[t]);
        if (hz < kUserToneMinHz) return ToneCorrection{t, std::to_string(kUserToneMinHz)};
        if (hz > kUserToneMaxHz) return ToneCorrection{t, std::to_string(kUserToneMaxHz)};
    }
    return std::nullopt;
}

std::string ClampBox(const std::string& text, int limit)
{
    return BoxNumber(text) > limit ? std::to_string(limit) : text;
}

std::vector<std::string> UserToleranceList()
{
    return SettingChoices("user_tones.five_tone.tolerance");
}

}  // namespace k900
