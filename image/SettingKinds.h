// The factories that make the rows of the settings catalogue, one per way a
// page stores a value, and the value lists the pages show.
#pragma once

#include "Settings.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace k900 {

// --- value lists -------------------------------------------------------------

// "first", "first + step", ... "last" as "%d".
std::vector<std::string> NumberList(int first, int last, int step = 1);
// n x step for n = first..last, each formatted with format ("%0.2f").
std::vector<std::string> StepTexts(int first, int last, double step, const char* format);
// "OFF" followed by the texts.
std::vector<std::string> WithOff(std::vector<std::string> texts);
const std::vector<std::string>& OffOn();
// Every sub-audio tone text, in code order: "OFF", the CTCSS tones ("67.0"),
// the DCS codes normal and inverted ("D023N", "D023I"), "USER-C1".."USER-C30",
// "USER-D1".."USER-D30".
const std::vector<std::string>& ToneTexts();

// --- rows ----------------------------------------------------------------------

// Where a list index or a number sits: bits shift .. shift + width - 1 of a
// byte.
struct BitField {
    int offset = 0;
    int shift = 0;
    int width = 8;
};

struct Names {
    std::string name;
    std::string label;
    SettingArea area = SettingArea::Header;
};

// A row whose reader and writer the caller gives: names, kind, the values in
// words and the bits it owns.
Setting Custom(Names names, SettingKind kind, std::string domain, std::vector<OwnedBits> owned);
// Every byte of the ranges (offset, count).
std::vector<OwnedBits> Bytes(std::initializer_list<std::pair<int, int>> ranges);

// A list setting stored as its list index (or, with codes, as the code of
// each entry). The list may depend on the model.
Setting Choice(Names names, BitField at, std::vector<std::string> texts, std::string fallback = {});
Setting CodedChoice(Names names, BitField at, std::vector<std::string> texts, std::vector<int> codes,
                    std::string fallback = {});
// The choices of the row are those of model.
Setting ModelChoice(Names names, BitField at, int model, std::function<std::vector<std::string>(int model)> texts,
                    std::function<std::string(int model)> fallback);
// "OFF"/"ON" in one bit (set = "ON", or "OFF" when inverted).
Setting Flag(Names names, int offset, std::uint8_t mask, bool fallbackOn = false, bool inverted = false);
// A whole number in a bit field, low..high.
Setting Number(Names names, BitField at, int low, int high);
// Text of width bytes, zero-padded, of at most maxLength characters that
// allowed accepts.
Setting Text(Names names, int offset, int width, int maxLength, std::function<bool(char)> allowed,
             std::string domain, std::string fallback = {});
// DTMF digits, one per byte, FF-filled: "0"-"9", "A"-"D", "*", "#".
Setting DtmfDigits(Names names, int offset, int width, int maxLength);
// Packed digits, two per byte, F-ended and FF-filled, of the characters
// allowed accepts (upper case hexadecimal digits); lengths minLength..maxLength
// or empty.
Setting PackedDigits(Names names, int offset, int width, int minLength, int maxLength,
                     std::function<bool(char)> allowed, std::string domain);

// Printable ASCII, as a name or a label may hold.
bool IsPrintable(char c);
bool IsDecimalDigit(char c);
bool IsDtmfDigit(char c);

// Whether bits of the setting own a bit of this byte.
std::uint8_t OwnedMask(const Setting& setting, int offset);

}  // namespace k900
