// What the three selective-call pages share: the actions of a received code,
// the value lists of their choosers and a few number formats. Plain C++, so
// that the report can use it without a window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace k900 {

class CRadioImage;

// The actions of a received code (DTMF, 2-tone and 5-tone RX lists): the
// settings' keys and labels and the bits of the Actions byte (3, 6 and 7 are
// unused). The catalogue's rows are made from these.
constexpr int kActionCount = 5;
constexpr const char* kActionKeys[kActionCount] = {"led", "icon", "alert", "stun", "revive"};
constexpr const char* kActionLabels[kActionCount] = {"LED", "Icon", "Alert", "Stun", "Revive"};
constexpr std::uint8_t kActionBits[kActionCount] = {0x01, 0x02, 0x04, 0x10, 0x20};

// The five flag cells of a received code (DTMF, 2-tone and 5-tone RX lists):
// LED, Icon, Alert, Stun, Revive, each "ON", "OFF", or empty while the row
// holds no code. In the image they are the bits of the Actions byte.
constexpr int kFlagCount = kActionCount;
using FlagCells = std::array<std::string, kFlagCount>;
enum FlagColumn { kFlagLed, kFlagIcon, kFlagAlert, kFlagStun, kFlagRevive };

// "ON"/"OFF" from bits 0, 1, 2, 4, 5.
FlagCells FlagTexts(std::uint8_t actions);
// The Actions byte: a bit for each cell that reads "ON"; bits 3, 6, 7 are 0.
std::uint8_t ActionsByte(const FlagCells& flags);
// The cells of the code whose settings start with entry ("dtmf.rx_codes[2].").
FlagCells ReadFlagCells(const CRadioImage& image, const std::string& entry);
// Writes the whole Actions byte of the code, as ActionsByte makes it.
void WriteFlagCells(CRadioImage& image, const std::string& entry, const FlagCells& flags);
// All five "OFF".
FlagCells FlagsOff();
// Toggles one cell between "OFF" and "ON"; an empty cell stays empty. Stun
// and Revive exclude each other.
void ToggleFlag(FlagCells& flags, int which);

std::string OnOffText(bool on);

// The lists of the signaling pages, as the settings catalogue has them.
std::vector<std::string> OffOnList();                // "OFF", "ON"
std::vector<std::string> SignalingOperationList();   // "ANI", "Selcall"
std::vector<std::string> FirstToneDelayList();       // "OFF", 0.05 .. 1.00
std::vector<std::string> SecondsList();              // "OFF", 1 .. 255: Auto Reset, Remind

// One decimal, as the cells and lists show numbers ("%0.1f").
std::string OneDecimal(double value);

// value x 10 rounded to an integer, an exact tie going away from zero. The
// exact double value decides: 0.25 gives 3, 0.15 (a little below) gives 1.
int RoundToTenths(double value);

// The text to number conversion of the cells: leading number, 0 when none.
double CellNumber(const std::string& text);

}  // namespace k900
