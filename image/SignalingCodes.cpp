/*
 * Converts the actions of a received code between the Actions byte and five "ON"/"OFF" cells,
 * supplies the signaling pages' lists, and formats and parses numbers without the C library's
 * locale. FlagTexts and ActionsByte map each cell to its bit in kActionBits. ReadFlagCells reads
 * each action as its own setting field, while WriteFlagCells writes the whole byte at once. The
 * list functions ask SettingChoices for a fixed setting name, so they follow whatever the
 * catalogue holds. RoundToTenths rounds from a double's exact binary value using integer
 * arithmetic.
 */
#include "SignalingCodes.h"

#include "RadioImage.h"
#include "SettingKinds.h"
#include "SettingFields.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace k900 {

namespace {

// "%0.Nf" without the C library's locale: the program may run with a
// decimal comma in its environment, the radio's texts never do.
std::string Fixed(double value, int decimals)
{
    char buf[64];
    // to_chars writes no terminator, so the text is taken from the buffer up to result.ptr.
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, result.ptr);
}

}  // namespace

FlagCells FlagTexts(std::uint8_t actions)
{
    FlagCells flags;
    // Bits 3, 6 and 7 are not looked at: actions 0x11 gives LED and Stun "ON", the other three
    // "OFF".
    for (int i = 0; i < kFlagCount; ++i) flags[i] = OnOffText(actions & kActionBits[i]);
    return flags;
}

std::uint8_t ActionsByte(const FlagCells& flags)
{
    std::uint8_t b = 0;
    for (int i = 0; i < kFlagCount; ++i)
        if (flags[i] == "ON") b |= kActionBits[i];
    return b;
}

FlagCells ReadFlagCells(const CRadioImage& image, const std::string& entry)
{
    FlagCells flags;
    // Each action is read as its own field by name, for example "dtmf.rx_codes[2].stun"; any
    // nonzero value reads "ON".
    for (int i = 0; i < kFlagCount; ++i) flags[i] = OnOffText(ReadSettingField(image, entry + kActionKeys[i]) != 0);
    return flags;
}

void WriteFlagCells(CRadioImage& image, const std::string& entry, const FlagCells& flags)
{
    // The byte goes to the offset of the "led" field, and bits 3, 6 and 7 are written as 0 there.
    image.WriteByte(SettingOffset(entry + kActionKeys[0]), ActionsByte(flags));
}

FlagCells FlagsOff()
{
    return FlagTexts(0);
}

void ToggleFlag(FlagCells& flags, int which)
{
    // An index outside the five cells leaves every cell unchanged.
    if (which < 0 || which >= kFlagCount) return;
    std::string& cell = flags[which];
    if (cell == "OFF") cell = "ON";
    else if (cell == "ON") cell = "OFF";
    else return;
    // Only switching one of them on clears the other; switching Stun or Revive off touches nothing
    // else.
    if (cell == "ON" && which == kFlagStun) flags[kFlagRevive] = "OFF";
    if (cell == "ON" && which == kFlagRevive) flags[kFlagStun] = "OFF";
}

std::string OnOffText(bool on)
{
    return on ? "ON" : "OFF";
}

std::vector<std::string> OffOnList()
{
    return OffOn();
}

std::vector<std::string> SignalingOperationList()
{
    // If the catalogue has no list setting of this name, SettingChoices gives an empty list.
    return SettingChoices("dtmf.signaling_operation");
}

std::vector<std::string> FirstToneDelayList()
{
    return SettingChoices("dtmf.first_tone_delay");
}

std::vector<std::string> SecondsList()
{
    return SettingChoices("dtmf.auto_reset_time");
}

std::string OneDecimal(double value)
{
    // Always uses a point as the decimal mark, for example 1.5 gives "1.5".
    return Fixed(value, 1);
}

int RoundToTenths(double value)
{
    // value = m x 2^e exactly; value x 10 = 10m x 2^e, rounded in integers.
    if (value == 0.0 || !std::isfinite(value)) return 0;
    const bool negative = value < 0;
    int e = 0;
    // frexp gives a fraction in [0.5, 1) and e with |value| = fraction x 2^e; scaling the fraction
    // by 2^53 makes m a whole number.
    const double fraction = std::frexp(std::fabs(value), &e);
    const auto m = static_cast<unsigned long long>(std::ldexp(fraction, 53));
    e -= 53;
    const unsigned long long tenM = 10ULL * m;  // below 2^57
    long long tenths = 0;
    if (e >= 0) {
        tenths = static_cast<long long>(std::ldexp(static_cast<double>(tenM), e));
    } else if (-e < 63) {
        const int shift = -e;
        const unsigned long long whole = tenM >> shift;
        const unsigned long long rest = tenM - (whole << shift);
        // Rounds up when the remainder is at least half, so ties go away from zero. For 0.25: m =
        // 2^52, shift 54, whole 2, rest equals half, giving 3.
        const unsigned long long half = 1ULL << (shift - 1);
        tenths = static_cast<long long>(whole + (rest >= half ? 1 : 0));
    }
    return static_cast<int>(negative ? -tenths : tenths);
}

double CellNumber(const std::string& text)
{
    double value = 0.0;
    const char* begin = text.data();
    // from_chars stops at the first character that cannot continue the number ("1.5 s" gives 1.5).
    // A leading space or '+' is not accepted, so the value stays 0.
    std::from_chars(begin, begin + text.size(), value);
    return value;
}

}  // namespace k900
