/*
 * Provides helpers shared by the signaling pages: ON/OFF flag cells and their actions byte,
 * drop-down lists built from numeric steps, and locale-independent number formatting, rounding and
 * parsing for grid cells.
 */
#include "SignalingCodes.h"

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
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, result.ptr);
}

int Decimals(const char* format)
{
    // Only the "%0.<n>f" formats of the lists are used.
    const char* dot = std::strchr(format, '.');
    // For "%0.2f" the character after the dot gives 2, and a format without a dot gives 0.
    return dot ? dot[1] - '0' : 0;
}

}  // namespace

namespace {

// Flag cell i maps to kFlagBits[i], so bit 0x08 is never read or set through these cells.
constexpr std::uint8_t kFlagBits[kFlagCount] = {0x01, 0x02, 0x04, 0x10, 0x20};

}  // namespace

FlagCells FlagTexts(std::uint8_t actions)
{
    FlagCells flags;
    for (int i = 0; i < kFlagCount; ++i) flags[i] = OnOffText(actions & kFlagBits[i]);
    return flags;
}

std::uint8_t ActionsByte(const FlagCells& flags)
{
    std::uint8_t b = 0;
    // Only the exact text "ON" sets a bit; any other cell, an empty one included, counts as off.
    for (int i = 0; i < kFlagCount; ++i)
        if (flags[i] == "ON") b |= kFlagBits[i];
    return b;
}

FlagCells FlagsOff()
{
    return FlagTexts(0);
}

void ToggleFlag(FlagCells& flags, int which)
{
    // Cells holding neither "OFF" nor "ON", such as those of an empty row, are not toggled. Stun
    // and Revive exclude each other, so switching one on switches the other off.
    if (which < 0 || which >= kFlagCount) return;
    std::string& cell = flags[which];
    if (cell == "OFF") cell = "ON";
    else if (cell == "ON") cell = "OFF";
    else return;
    if (cell == "ON" && which == kFlagStun) flags[kFlagRevive] = "OFF";
    if (cell == "ON" && which == kFlagRevive) flags[kFlagStun] = "OFF";
}

const char* OnOffText(bool on)
{
    return on ? "ON" : "OFF";
}

std::vector<std::string> StepList(bool offItem, int first, int last, double step, const char* format)
{
    std::vector<std::string> items;
    if (offItem) items.emplace_back("OFF");
    const int decimals = Decimals(format);
    // Each item is n times step, so FirstToneDelayList gives "OFF", "0.05", "0.10" and so on up to
    // "1.00".
    for (int n = first; n <= last; ++n) items.push_back(Fixed(n * step, decimals));
    return items;
}

std::vector<std::string> OffOnList()
{
    return {"OFF", "ON"};
}

std::vector<std::string> SignalingOperationList()
{
    return {"ANI", "Selcall"};
}

std::vector<std::string> FirstToneDelayList()
{
    return StepList(true, 1, 20, 0.05, "%0.2f");
}

std::vector<std::string> SecondsList()
{
    return StepList(true, 1, 255, 1.0, "%0.0f");
}

std::string OneDecimal(double value)
{
    return Fixed(value, 1);
}

int RoundToTenths(double value)
{
    // value = m x 2^e exactly; value x 10 = 10m x 2^e, rounded in integers.
    if (value == 0.0 || !std::isfinite(value)) return 0;
    const bool negative = value < 0;
    int e = 0;
    const double fraction = std::frexp(std::fabs(value), &e);
    const auto m = static_cast<unsigned long long>(std::ldexp(fraction, 53));
    e -= 53;
    const unsigned long long tenM = 10ULL * m;  // below 2^57
    long long tenths = 0;
    // Ties round away from zero. For example, 0.25 is exact in binary, so tenM >> 54 gives 2 with
    // a remainder equal to half, and the result is 3. Values small enough that the shift reaches
    // 63 give 0.
    if (e >= 0) {
        tenths = static_cast<long long>(std::ldexp(static_cast<double>(tenM), e));
    } else if (-e < 63) {
        const int shift = -e;
        const unsigned long long whole = tenM >> shift;
        const unsigned long long rest = tenM - (whole << shift);
        const unsigned long long half = 1ULL << (shift - 1);
        tenths = static_cast<long long>(whole + (rest >= half ? 1 : 0));
    }
    return static_cast<int>(negative ? -tenths : tenths);
}

double CellNumber(const std::string& text)
{
    double value = 0.0;
    const char* begin = text.data();
    // When parsing fails, from_chars leaves value at 0.0, so empty or non-numeric text reads as 0.
    // Text after the number is ignored.
    std::from_chars(begin, begin + text.size(), value);
    return value;
}

}  // namespace k900
