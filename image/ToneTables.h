// Sub-audio tone codes: the CTCSS and DCS tables, the user tones kept in the
// image, tone periods, and the text that the grid and the report show.
#pragma once

#include <cstdint>
#include <string>

namespace k900 {

class CRadioImage;

constexpr int kCtcssCodeCount = 50;       // codes 1..50
constexpr int kDcsCodeCount = 104;        // codes 51..154
constexpr int kFirstDcsCode = 51;
constexpr int kFirstUserCtcssCode = 155;  // 155..184
constexpr int kFirstUserDcsCode = 185;    // 185..214
constexpr int kLastToneCode = 214;
constexpr int kUserToneSlots = 30;

constexpr int kUserCtcssTones = 8448;     // 30 x 2 bytes, BCD tenths of a hertz
constexpr int kUserCtcssPeriods = 8510;   // 30 x 2 bytes, tone periods
constexpr int kUserDcsCodes = 8704;       // 30 x 2 bytes, 9-bit code

// Tone in Hz of CTCSS code 1..50; 0 outside.
double CtcssTone(int code);
// DCS code number 1..104 as the decimal number with the same digits as its
// octal code (023 is 23); 0 outside.
int DcsCode(int number);

// One period of a tone in units of 2 microseconds (500000 / hz), rounded
// half up. A tone of 0 Hz or less has no period: 0.
int TonePeriod(double hz);

// 2400 -> 0x2400: a number of up to four decimal digits as BCD.
int BinaryToBcd(int value);
// 0x2400 -> 2400. Nibbles above 9 are taken at face value.
int BcdToBinary(int bcd);

// Text of user CTCSS slot 1..30 ("67.0") and of user DCS slot 1..30 ("023").
std::string UserCtcssText(const CRadioImage& image, int slot);
std::string UserDcsText(const CRadioImage& image, int slot);
// Stores user CTCSS slot 1..30: tenths of a hertz as BCD digits, with the
// tone's period; and user DCS slot 1..30 as its 9-bit code (octal 023 is 19).
void WriteUserCtcss(CRadioImage& image, int slot, int tenths);
void WriteUserDcs(CRadioImage& image, int slot, int code);
constexpr int kLowestUserCtcssTenths = 300;    // 30.0 ~ 270.0 Hz
constexpr int kHighestUserCtcssTenths = 2700;

// The text of a tone code with the side's inverted bit.
std::string ToneCodeText(const CRadioImage& image, std::uint8_t code, bool inverted);
// The text of one side of a channel (group and channel index 0-based).
std::string ToneCodeText(const CRadioImage& image, int groupIndex, int channelIndex, bool receive);

}  // namespace k900
