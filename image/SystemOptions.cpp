/*
 * Converts stored system-option values: the turn-off code frequency's two BCD bytes to and from
 * text, that tone's period, and the lone-worker check interval in seconds, which depends on the
 * model.
 */
#include "SystemOptions.h"

#include "Printf.h"
#include "RadioImage.h"

#include <cstdlib>

namespace k900 {

bool IsFiveTonePttId(int code)
{
    return code >= 3 && code <= 14;
}

std::string TurnOffFrequencyText(std::uint8_t high, std::uint8_t low)
{
    // The four hex digits get a point before the last digit, and one leading zero is dropped: 0x09
    // 0x99 gives "099.9", then "99.9".
    std::string text = Printf("%02x%02x", high, low);
    text.insert(text.size() - 1, ".");
    if (text[0] == '0') text.erase(0, 1);
    return text;
}

int TurnOffPeriod(const std::string& frequencyText)
{
    const double hertz = std::atof(frequencyText.c_str());
    if (!(hertz > 0)) return 0;
    // For 134.4 Hz: 1 / 134.4 / 2e-6 = 3720.24, which truncates to 3720 after adding 0.5.
    return static_cast<int>(1.0 / hertz / 2e-6 + 0.5);
}

bool HasLongCheckInterval(int model)
{
    return model == kQV30DB || model == kQU30DB;
}

int CheckIntervalSeconds(int model, int index)
{
    // Index 0 is 30 s on the long models and 5 s on the others; each further index adds the same
    // step.
    return HasLongCheckInterval(model) ? index * 30 + 30 : index * 5 + 5;
}

void WriteTurnOffFrequency(CRadioImage& image, int at, const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != '.') digits.push_back(c);
    // "99.9" leaves three digits and gets a leading zero, giving 0999; a character that is not a
    // digit is stored as 0.
    if (digits.size() == 3) digits.insert(0, "0");
    auto digit = [&](std::size_t i) { return i < digits.size() && digits[i] >= '0' && digits[i] <= '9' ? digits[i] - '0' : 0; };
    image.WriteByte(at, static_cast<std::uint8_t>(digit(0) << 4 | digit(1)));
    image.WriteByte(at + 1, static_cast<std::uint8_t>(digit(2) << 4 | digit(3)));
}

}  // namespace k900
