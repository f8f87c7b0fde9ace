// The 5-tone settings and code lists: the block 7320..7844 and the single
// bytes 7909 (TX 5-Tone Auto Open) and 8578 (First Tone Time).
#pragma once

#include "DtmfCodes.h"
#include "SignalingCodes.h"
#include "SignalingLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace k900 {

class CRadioImage;


struct FiveToneSettings {
    bool selcall = true;          // Signaling Operation: false "ANI", true "Selcall"
    bool displayText = false;     // Code List Display Type: false "Code", true "Text"
    SelcallAction action;
    int firstToneTime = 0;        // list indexes
    int firstToneDelay = 0;
    int autoReset = 0;
    int remind = 0;
    int autoOpen = 2;
    friend bool operator==(const FiveToneSettings&, const FiveToneSettings&) = default;
};

FiveToneSettings ReadFiveToneSettings(const CRadioImage& image);
void WriteFiveToneSettings(CRadioImage& image, const FiveToneSettings& settings);

// One row as its cells show it: TX rows carry the Editable Digit cell ("O"
// for an editable position, "X" for a fixed one), RX rows the flags.
struct FiveToneCode {
    std::string code;   // empty: no code
    std::string text;
    std::string editable;
    FlagCells flags;
    friend bool operator==(const FiveToneCode&, const FiveToneCode&) = default;
};

int FiveToneEntryOffset(bool rx, int index);
// The editable-digit mask of TX row 1..16: bit 0 for the first digit.
void WriteFiveToneMask(CRadioImage& image, int txRow, std::uint8_t mask);

FiveToneCode ReadFiveToneCode(const CRadioImage& image, bool rx, int index);
// Code, text and, in the RX list, the actions. The TX mask is not touched:
// it changes only through the Editable Digit Setting dialog and Delete.
void WriteFiveToneCode(CRadioImage& image, bool rx, int index, const FiveToneCode& code);

// The O/X text of the mask of TX row 1..16 for a code of that many digits.
std::string EditableDigitText(const CRadioImage& image, int txRow, std::size_t digits);

// Characters a 5-tone code can hold; lower-case a-e count as A-E.
bool IsFiveToneCodeChar(char c);

// An edited code committed to its row (1-based). A new code in a
// row without a label names it "5TONE <row>" and, in the RX list, puts the
// flags to "OFF"; a TX row's Editable Digit cell follows the mask for the
// code's length. An empty text changes nothing.
void CommitFiveToneCode(FiveToneCode& row, const std::string& code, bool rx, int rowNumber,
                        const CRadioImage& image);

std::vector<std::string> FiveToneFirstToneTimeList();  // "OFF", 50 .. 1000
std::vector<std::string> FiveToneDisplayTypeList();    // "Code", "Text"
std::vector<std::string> FiveToneAutoOpenList();       // "OFF", 5 .. 60

}  // namespace k900
