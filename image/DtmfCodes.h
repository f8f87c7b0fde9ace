// The DTMF block of the image (6711..7111): the 8 TX and 8 RX codes; the
// settings are the catalogue's "dtmf" rows.
#pragma once

#include "SignalingCodes.h"
#include "SignalingLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace k900 {

class CRadioImage;


// The Selcall Action byte, shared in layout by the DTMF (6712) and 5-tone
// (7321) pages: LED, ICON, Alert Tone, Code Squelch as bits 0..3.
struct SelcallAction {
    bool led = false;
    bool icon = false;
    bool alert = false;
    bool codeSquelch = true;

    static SelcallAction FromByte(std::uint8_t b);
    std::uint8_t ToByte() const;
    friend bool operator==(const SelcallAction&, const SelcallAction&) = default;
};

// The action byte of a page ("dtmf", "five_tone") by its four settings.
SelcallAction ReadSelcallAction(const CRadioImage& image, const std::string& page);
void WriteSelcallAction(CRadioImage& image, const std::string& page, const SelcallAction& action);

// One row of either code list, as its cells show it. The flags belong to the
// RX list only.
struct DtmfCode {
    std::string code;   // empty: no code
    std::string text;
    FlagCells flags;

    friend bool operator==(const DtmfCode&, const DtmfCode&) = default;
};

int DtmfEntryOffset(bool rx, int index);
DtmfCode ReadDtmfCode(const CRadioImage& image, bool rx, int index);
void WriteDtmfCode(CRadioImage& image, bool rx, int index, const DtmfCode& code);

// The value lists of the DTMF page's timing choosers.
std::vector<std::string> DtmfFirstToneTimeList();  // "OFF", 0.05 .. 1.00
std::vector<std::string> DtmfTxHoldList();         // 0.5 .. 3.0
std::vector<std::string> DtmfMarkSpaceList();      // 0.05 .. 0.30

// Characters a DTMF code can hold; lower-case a-d count as A-D.
bool IsDtmfCodeChar(char c);

// An edited code committed to its row (row number 1..8). A new code
// in a row without a label names it "DTMF <row>" and, in the RX list, puts the
// flags to "OFF". An empty text changes nothing.
void CommitDtmfCode(DtmfCode& row, const std::string& code, bool rx, int rowNumber);

}  // namespace k900
