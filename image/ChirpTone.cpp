/*
 * Converts one side's sub-audio tone between CHIRP-style values (tenths of a hertz, or DCS digits
 * with a polarity) and the catalogue's tone texts. ToneTextOf checks a tone against the radio's
 * CTCSS and DCS tables first and then the image's user tone slots; ChirpToneOf goes the other way,
 * reading a user slot's stored text to recover its tone. The parse helpers turn cells into tenths
 * or DCS codes and give -1 for a cell that does not fit.
 */
#include "ChirpTone.h"

#include "ToneTables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace k900 {

namespace {

constexpr int kOurOddTone = 694;     // 69.4 Hz in our table is the 69.3 Hz of CHIRP's
constexpr int kChirpOddTone = 693;
// The table's tones lie more than 2 Hz apart: a tenth either way is the same tone.
constexpr int kToneSlack = 1;

int TableTenths(int code)
{
    // Rounding rather than truncating keeps a value such as 88.4999 at 885 tenths.
    return static_cast<int>(std::lround(CtcssTone(code) * 10));
}

std::string TenthsText(int tenths)
{
    char buf[16];
    // 885 tenths gives "88.5"; the division only reads right for non-negative tenths.
    std::snprintf(buf, sizeof buf, "%d.%d", tenths / 10, tenths % 10);
    return buf;
}

std::string CodeText(int code)
{
    char buf[16];
    // Pads to three digits, so code 23 prints as "023".
    std::snprintf(buf, sizeof buf, "%03d", code);
    return buf;
}

}  // namespace

std::string ChirpToneHz(int tenths)
{
    // Only the one tone that the two tables name differently is renamed: 694 gives "69.3", 885
    // gives "88.5".
    return TenthsText(tenths == kOurOddTone ? kChirpOddTone : tenths);
}

int ParseToneTenths(const std::string& text)
{
    if (text.empty() || text.size() > 12) return -1;
    char* end = nullptr;
    const double hz = std::strtod(text.c_str(), &end);
    // strtod would accept leading spaces, signs and "inf", so the first character must be a digit;
    // !(hz > 0.0) also rejects NaN. "100" gives 1000.
    if (end != text.c_str() + text.size() || !(hz > 0.0) || hz >= 1000.0 || text[0] < '0' || text[0] > '9') return -1;
    return static_cast<int>(std::lround(hz * 10));
}

int ParseDcsCode(const std::string& text)
{
    if (text.empty() || text.size() > 3) return -1;
    int code = 0;
    for (char c : text) {
        // Each digit must be octal: "023" and "23" both give 23, while "8" gives -1.
        if (c < '0' || c > '7') return -1;
        code = code * 10 + (c - '0');
    }
    return code;
}

std::string ToneTextOf(const CRadioImage& image, const ChirpTone& tone, std::string& reason)
{
    switch (tone.kind) {
    case ChirpTone::None: return "OFF";
    case ChirpTone::Ctcss: {
        int near = 0;
        // An exact table tone returns at once; a tone within one tenth is only remembered, so that
        // user slots get the next chance.
        for (int code = 1; code <= kCtcssCodeCount; ++code) {
            const int tenths = TableTenths(code);
            if (tenths == tone.tenths || (tenths == kOurOddTone && tone.tenths == kChirpOddTone)) return TenthsText(tenths);
            if (std::abs(tenths - tone.tenths) <= kToneSlack) near = code;
        }
        // Slots are matched as text, so a slot matches only when its text reads exactly like
        // TenthsText's, such as "88.5".
        for (int slot = 1; slot <= kUserToneSlots; ++slot)
            if (UserCtcssText(image, slot) == TenthsText(tone.tenths)) return "USER-C" + std::to_string(slot);
        // A near table tone is used only when no slot holds the exact tone: 88.4 becomes "88.5".
        if (near) return TenthsText(TableTenths(near));
        reason = TenthsText(tone.tenths) + " Hz is no CTCSS tone of this radio: give it a user tone slot first";
        return {};
    }
    case ChirpTone::Dcs:
        for (int number = 1; number <= kDcsCodeCount; ++number)
            if (DcsCode(number) == tone.code) return "D" + CodeText(tone.code) + (tone.inverted ? "I" : "N");
        for (int slot = 1; slot <= kUserToneSlots; ++slot) {
            if (UserDcsText(image, slot) != CodeText(tone.code)) continue;
            // The first slot holding the code decides; an inverted tone there is refused rather
            // than searched for further.
            if (!tone.inverted) return "USER-D" + std::to_string(slot);
            reason = "DCS " + CodeText(tone.code) + " is a user tone, which this radio sends with polarity N only";
            return {};
        }
        reason = "DCS " + CodeText(tone.code) + " is no DCS code of this radio: give it a user tone slot first";
        return {};
    }
    return {};
}

ChirpTone ChirpToneOf(const CRadioImage& image, const std::string& text)
{
    ChirpTone tone;
    // An empty text and "OFF" both give a tone of kind None.
    if (text == "OFF" || text.empty()) return tone;
    // "D023I" gives code 23, inverted; any character other than 'I' in fifth place means normal
    // polarity.
    if (text.size() == 5 && text[0] == 'D') {
        tone.kind = ChirpTone::Dcs;
        tone.code = std::atoi(text.substr(1, 3).c_str());
        tone.inverted = text[4] == 'I';
        return tone;
    }
    if (text.rfind("USER-D", 0) == 0) {
        tone.kind = ChirpTone::Dcs;
        // "USER-D3" reads slot 3's text; polarity stays normal, as user DCS tones are sent N only.
        tone.code = std::atoi(UserDcsText(image, std::atoi(text.c_str() + 6)).c_str());
        return tone;
    }
    tone.kind = ChirpTone::Ctcss;
    // Any other text is read as CTCSS; a text that does not parse gives tenths of -1.
    tone.tenths = ParseToneTenths(text.rfind("USER-C", 0) == 0 ? UserCtcssText(image, std::atoi(text.c_str() + 6)) : text);
    return tone;
}

}  // namespace k900
