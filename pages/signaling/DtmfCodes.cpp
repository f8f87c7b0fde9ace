/*
 * Maps the DTMF settings and code entries onto the radio image and applies the rules for a newly
 * typed code. The settings live in a packed flags byte, a Selcall Action byte and seven timing
 * bytes. TX and RX code entries sit in two tables with their own bases and entry sizes, and only
 * RX entries carry an actions byte.
 */
#include "DtmfCodes.h"

#include "image/RadioImage.h"
#include "image/Settings.h"

namespace k900 {

namespace {

// In the flags byte, bits 0 to 2 are the switches below and bits 3 to 7 the Channel Scan No. For
// example, side tone on with scan number 5 is 0x01 | 5 << 3 = 0x29.
constexpr std::uint8_t kSideTone = 0x01;
constexpr std::uint8_t kTransponder = 0x02;
constexpr std::uint8_t kSelcall = 0x04;
constexpr int kScanNoShift = 3;

}  // namespace

SelcallAction SelcallAction::FromByte(std::uint8_t b)
{
    // Bits 0 to 3 are LED, Icon, Alert and Code Squelch, and ToByte writes the higher bits as
    // zero.
    return {(b & 0x01) != 0, (b & 0x02) != 0, (b & 0x04) != 0, (b & 0x08) != 0};
}

std::uint8_t SelcallAction::ToByte() const
{
    return static_cast<std::uint8_t>((led ? 0x01 : 0) | (icon ? 0x02 : 0) | (alert ? 0x04 : 0) |
                                     (codeSquelch ? 0x08 : 0));
}

DtmfSettings ReadDtmfSettings(const CRadioImage& image)
{
    DtmfSettings s;
    const std::uint8_t flags = image.ReadByte(kDtmfFlags);
    s.sideTone = flags & kSideTone;
    s.transponder = flags & kTransponder;
    s.selcall = flags & kSelcall;
    s.channelScanNo = flags >> kScanNoShift;
    s.action = SelcallAction::FromByte(image.ReadByte(kDtmfSelcallAction));
    for (int i = 0; i < 7; ++i) s.times[i] = image.ReadByte(kDtmfTimes + i);
    return s;
}

void WriteDtmfSettings(CRadioImage& image, const DtmfSettings& s)
{
    // The scan number keeps only its low five bits, so 33 is stored as 1.
    image.WriteByte(kDtmfFlags, static_cast<std::uint8_t>((s.sideTone ? kSideTone : 0) |
                                                          (s.transponder ? kTransponder : 0) |
                                                          (s.selcall ? kSelcall : 0) |
                                                          ((s.channelScanNo & 0x1F) << kScanNoShift)));
    image.WriteByte(kDtmfSelcallAction, s.action.ToByte());
    for (int i = 0; i < 7; ++i) image.WriteByte(kDtmfTimes + i, static_cast<std::uint8_t>(s.times[i]));
}

int DtmfEntryOffset(bool rx, int index)
{
    return rx ? kDtmfRxCodes + kDtmfRxEntrySize * index : kDtmfTxCodes + kDtmfTxEntrySize * index;
}

DtmfCode ReadDtmfCode(const CRadioImage& image, bool rx, int index)
{
    const int at = DtmfEntryOffset(rx, index);
    DtmfCode c;
    c.code = image.ReadDtmfDigits(at, kDtmfCodeWidth);
    // An empty code marks an unused entry, so its text and flags are not read and stay empty.
    if (c.code.empty()) return c;
    c.text = image.ReadText(at + kDtmfTextOffset, kDtmfTextWidth);
    if (rx) c.flags = FlagTexts(image.ReadByte(at + kDtmfActionsOffset));
    return c;
}

void WriteDtmfCode(CRadioImage& image, bool rx, int index, const DtmfCode& c)
{
    const int at = DtmfEntryOffset(rx, index);
    // The code and text are written even when empty, which blanks an unused entry.
    image.WriteDtmfDigits(at, c.code, kDtmfCodeWidth);
    image.WriteText(at + kDtmfTextOffset, c.text, kDtmfTextWidth);
    if (rx) image.WriteByte(at + kDtmfActionsOffset, ActionsByte(c.flags));
}

std::vector<std::string> DtmfFirstToneTimeList()
{
    return SettingChoices("dtmf.first_tone_time");
}

std::vector<std::string> DtmfTxHoldList()
{
    return SettingChoices("dtmf.tx_hold_time");
}

std::vector<std::string> DtmfMarkSpaceList()
{
    return SettingChoices("dtmf.mark_time");
}

bool IsDtmfCodeChar(char c)
{
    return (c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd');
}

void CommitDtmfCode(DtmfCode& row, const std::string& code, bool rx, int rowNumber)
{
    // The first code typed into a blank row gets the default text "DTMF n" and, on RX, all flags
    // OFF. A row that already has text keeps its text and flags.
    if (code.empty()) return;
    if (row.text.empty()) {
        row.text = "DTMF " + std::to_string(rowNumber);
        if (rx) row.flags = FlagsOff();
    }
    row.code = code;
}

}  // namespace k900
