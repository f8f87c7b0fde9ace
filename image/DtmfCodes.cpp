/*
 * Reads and writes the DTMF code rows and the Selcall Action byte through named catalogue
 * settings. A row's setting names come from its list side and 0-based index, and its offsets and
 * widths come from the catalogue. A read stops at an empty code, and a commit fills a new row's
 * label before the row is written back.
 */
#include "DtmfCodes.h"

#include "RadioImage.h"
#include "SettingFields.h"

namespace k900 {

namespace {

std::string Entry(bool rx, int index)
{
    return std::string(rx ? "dtmf.rx_codes[" : "dtmf.tx_codes[") + std::to_string(index) + "].";
}

}  // namespace

SelcallAction SelcallAction::FromByte(std::uint8_t b)
{
    // Bits 0..3 in order: 0x0B gives LED, ICON and Code Squelch, with no alert tone.
    return {(b & 0x01) != 0, (b & 0x02) != 0, (b & 0x04) != 0, (b & 0x08) != 0};
}

std::uint8_t SelcallAction::ToByte() const
{
    return static_cast<std::uint8_t>((led ? 0x01 : 0) | (icon ? 0x02 : 0) | (alert ? 0x04 : 0) |
                                     (codeSquelch ? 0x08 : 0));
}

SelcallAction ReadSelcallAction(const CRadioImage& image, const std::string& page)
{
    return {ReadSettingField(image, page + ".led_blinking") != 0, ReadSettingField(image, page + ".icon_blinking") != 0,
            ReadSettingField(image, page + ".alert_tone") != 0, ReadSettingField(image, page + ".code_squelch") != 0};
}

void WriteSelcallAction(CRadioImage& image, const std::string& page, const SelcallAction& action)
{
    // The byte holds these four alone: its other bits are cleared.
    image.WriteByte(SettingOffset(page + ".led_blinking"), 0);
    // The four fields are then each written onto the zeroed byte.
    WriteSettingField(image, page + ".led_blinking", action.led);
    WriteSettingField(image, page + ".icon_blinking", action.icon);
    WriteSettingField(image, page + ".alert_tone", action.alert);
    WriteSettingField(image, page + ".code_squelch", action.codeSquelch);
}

int DtmfEntryOffset(bool rx, int index)
{
    return SettingOffset(Entry(rx, index) + "code");
}

DtmfCode ReadDtmfCode(const CRadioImage& image, bool rx, int index)
{
    const std::string entry = Entry(rx, index);
    DtmfCode c;
    c.code = image.ReadDtmfDigits(SettingOffset(entry + "code"), SettingWidth(entry + "code"));
    // An empty code is an empty row: text and flags keep their defaults whatever their bytes hold.
    if (c.code.empty()) return c;
    c.text = image.ReadText(SettingOffset(entry + "text"), SettingWidth(entry + "text"));
    if (rx) c.flags = ReadFlagCells(image, entry);
    return c;
}

void WriteDtmfCode(CRadioImage& image, bool rx, int index, const DtmfCode& c)
{
    const std::string entry = Entry(rx, index);
    // Code and text are written even when the code is empty.
    image.WriteDtmfDigits(SettingOffset(entry + "code"), c.code, SettingWidth(entry + "code"));
    image.WriteText(SettingOffset(entry + "text"), c.text, SettingWidth(entry + "text"));
    // TX rows have no flag cells, so their flags are ignored.
    if (rx) WriteFlagCells(image, entry, c.flags);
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
    if (code.empty()) return;
    // Only an unlabeled row gets the default: row 3 becomes "DTMF 3". A labeled RX row keeps its
    // flags.
    if (row.text.empty()) {
        row.text = "DTMF " + std::to_string(rowNumber);
        if (rx) row.flags = FlagsOff();
    }
    row.code = code;
}

}  // namespace k900
