/*
 * Looks up CTCSS tones and DCS codes by their 1-based numbers, turns tone frequencies into
 * periods, and converts four-digit numbers to and from BCD. ToneCodeText picks the text from the
 * range a channel side's tone code falls in: 0 is off, then come the CTCSS table, the DCS table,
 * the user CTCSS slots and the user DCS slots kept in the image, and any code above 214 gives
 * "Error".
 */
#include "ToneTables.h"

#include "ChannelFields.h"
#include "Printf.h"
#include "RadioImage.h"


namespace k900 {

namespace {

constexpr double kCtcss[kCtcssCodeCount] = {
    67.0,  71.9,  74.4,  77.0,  79.7,  82.5,  85.4,  88.5,  91.5,  94.8,
    97.4,  100.0, 103.5, 107.2, 110.9, 114.8, 118.8, 123.0, 127.3, 131.8,
    136.5, 141.3, 146.2, 151.4, 156.7, 162.2, 167.9, 173.8, 179.9, 186.2,
    192.8, 203.5, 210.7, 218.1, 225.7, 233.6, 241.8, 250.3, 69.4,  159.8,
    165.5, 171.3, 177.3, 183.5, 189.9, 196.6, 199.5, 206.5, 229.1, 254.1};

constexpr int kDcs[kDcsCodeCount] = {
    23,  25,  26,  31,  32,  36,  43,  47,  51,  53,  54,  65,  71,  72,  73,  74,  114, 115,
    116, 122, 125, 131, 132, 134, 143, 145, 152, 155, 156, 162, 165, 172, 174, 205, 212, 223,
    225, 226, 243, 244, 245, 246, 251, 252, 255, 261, 263, 265, 266, 271, 274, 306, 311, 315,
    325, 331, 332, 343, 346, 351, 356, 364, 365, 371, 411, 412, 413, 423, 431, 432, 445, 446,
    452, 454, 455, 462, 464, 465, 466, 503, 506, 516, 523, 526, 532, 546, 565, 606, 612, 624,
    627, 631, 632, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754};

}  // namespace

double CtcssTone(int code)
{
    // Code 1 is the first table entry.
    return code >= 1 && code <= kCtcssCodeCount ? kCtcss[code - 1] : 0.0;
}

int DcsCode(int number)
{
    return number >= 1 && number <= kDcsCodeCount ? kDcs[number - 1] : 0;
}

int TonePeriod(double hz)
{
    if (!(hz > 0.0)) return 0;
    // 500000 / hz, plus 0.5, truncated: 67.0 Hz gives 7462.69, which becomes 7463.
    return static_cast<int>(500000.0 / hz + 0.5);
}

int BinaryToBcd(int value)
{
    int bcd = 0;
    // Exactly four decimal digits are taken, so a fifth is lost: 12345 gives 0x2345.
    for (int shift = 0; shift < 16; shift += 4) {
        bcd |= (value % 10) << shift;
        value /= 10;
    }
    return bcd;
}

int BcdToBinary(int bcd)
{
    int value = 0;
    // Nibbles are read from high to low, each as a decimal digit: 0x00A0 gives 100.
    for (int shift = 12; shift >= 0; shift -= 4) value = value * 10 + ((bcd >> shift) & 0x0F);
    return value;
}

std::string ToneCodeText(const CRadioImage& image, std::uint8_t code, bool inverted)
{
    if (code == 0) return "OFF";
    if (code <= kCtcssCodeCount) return Printf("CTCSS: %3.1f", CtcssTone(code));
    if (code < kFirstUserCtcssCode)
        return Printf(inverted ? "IDCS: %03d" : "DCS: %03d", DcsCode(code - kCtcssCodeCount));
    // Code 155 is user CTCSS slot 1, and code 185 on the next line is user DCS slot 1.
    if (code < kFirstUserDcsCode) return "USER: " + UserCtcssText(image, code - kFirstUserCtcssCode + 1);
    if (code <= kLastToneCode) return "USER: " + UserDcsText(image, code - kFirstUserDcsCode + 1);
    return "Error";
}

std::string ToneCodeText(const CRadioImage& image, int groupIndex, int channelIndex, bool receive)
{
    // The tone code and the inverted flag are read from the same side of the channel record.
    const int code = ReadRecordBits(image, groupIndex, channelIndex, ToneBits(receive));
    return ToneCodeText(image, static_cast<std::uint8_t>(code),
                        ReadRecordBits(image, groupIndex, channelIndex, InvertedBits(receive)) != 0);
}

}  // namespace k900
