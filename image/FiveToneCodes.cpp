/*
 * Maps the 5-tone page onto catalogue settings: the general settings as one struct, and each TX or
 * RX code row by its 0-based index. Codes are packed digits, two per stored byte. TX rows also
 * have an editable-digit mask, shown as an O/X text as long as the code. Row writes leave the mask
 * alone, and WriteFiveToneMask sets it. The mask functions take 1-based row numbers, so the row
 * functions pass index + 1.
 */
#include "FiveToneCodes.h"

#include "RadioImage.h"
#include "SettingFields.h"

namespace k900 {

namespace {

std::string Entry(bool rx, int index)
{
    return std::string(rx ? "five_tone.rx_codes[" : "five_tone.tx_codes[") + std::to_string(index) + "].";
}

}  // namespace

FiveToneSettings ReadFiveToneSettings(const CRadioImage& image)
{
    FiveToneSettings s;
    s.selcall = ReadSettingField(image, "five_tone.signaling_operation");
    s.displayText = ReadSettingField(image, "five_tone.display_type");
    s.action = ReadSelcallAction(image, "five_tone");
    s.firstToneTime = ReadSettingField(image, "five_tone.first_tone_time");
    s.firstToneDelay = ReadSettingField(image, "five_tone.first_tone_delay");
    s.autoReset = ReadSettingField(image, "five_tone.auto_reset_time");
    s.remind = ReadSettingField(image, "five_tone.remind_time");
    s.autoOpen = ReadSettingField(image, "five_tone.auto_open");
    return s;
}

void WriteFiveToneSettings(CRadioImage& image, const FiveToneSettings& s)
{
    // The flags byte holds these two alone: its other bits are cleared.
    image.WriteByte(SettingOffset("five_tone.signaling_operation"), 0);
    WriteSettingField(image, "five_tone.signaling_operation", s.selcall);
    WriteSettingField(image, "five_tone.display_type", s.displayText);
    // The action byte goes through the helper shared with the DTMF page, which clears its own
    // byte.
    WriteSelcallAction(image, "five_tone", s.action);
    WriteSettingField(image, "five_tone.first_tone_time", s.firstToneTime);
    WriteSettingField(image, "five_tone.first_tone_delay", s.firstToneDelay);
    WriteSettingField(image, "five_tone.auto_reset_time", s.autoReset);
    WriteSettingField(image, "five_tone.remind_time", s.remind);
    WriteSettingField(image, "five_tone.auto_open", s.autoOpen);
}

int FiveToneEntryOffset(bool rx, int index)
{
    return SettingOffset(Entry(rx, index) + "code");
}

void WriteFiveToneMask(CRadioImage& image, int txRow, std::uint8_t mask)
{
    // txRow is 1-based: row 1 is tx_codes[0].
    WriteSettingField(image, Entry(false, txRow - 1) + "editable_digits", mask);
}

std::string EditableDigitText(const CRadioImage& image, int txRow, std::size_t digits)
{
    const int mask = ReadSettingField(image, Entry(false, txRow - 1) + "editable_digits");
    std::string text;
    // Bit 0 is the first digit, and at most 8 digits are shown: mask 0x05 with 5 digits gives
    // "OXOXX".
    for (std::size_t bit = 0; bit < digits && bit < 8; ++bit) text.push_back((mask >> bit) & 1 ? 'O' : 'X');
    return text;
}

FiveToneCode ReadFiveToneCode(const CRadioImage& image, bool rx, int index)
{
    const std::string entry = Entry(rx, index);
    FiveToneCode c;
    // The width is in bytes; twice it is the most digits the field holds.
    c.code = image.ReadPackedDigits(SettingOffset(entry + "code"), 2 * SettingWidth(entry + "code"), false);
    // No code means an empty row: text, flags and the editable text are not read.
    if (c.code.empty()) return c;
    c.text = image.ReadText(SettingOffset(entry + "text"), SettingWidth(entry + "text"));
    if (rx) c.flags = ReadFlagCells(image, entry);
    else c.editable = EditableDigitText(image, index + 1, c.code.size());
    return c;
}

void WriteFiveToneCode(CRadioImage& image, bool rx, int index, const FiveToneCode& c)
{
    const std::string entry = Entry(rx, index);
    image.WritePackedDigits(SettingOffset(entry + "code"), c.code, 2 * SettingWidth(entry + "code"), false);
    image.WriteText(SettingOffset(entry + "text"), c.text, SettingWidth(entry + "text"));
    // The TX mask is not written: only WriteFiveToneMask changes it.
    if (rx) WriteFlagCells(image, entry, c.flags);
}

bool IsFiveToneCodeChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'E') || (c >= 'a' && c <= 'e');
}

void CommitFiveToneCode(FiveToneCode& row, const std::string& code, bool rx, int rowNumber,
                        const CRadioImage& image)
{
    // An empty code changes nothing, not even the label.
    if (code.empty()) return;
    // Only an unlabeled row gets the default: row 4 becomes "5TONE 4", and in the RX list its
    // flags are set to off.
    if (row.text.empty()) {
        row.text = "5TONE " + std::to_string(rowNumber);
        if (rx) row.flags = FlagsOff();
    }
    // Recomputed for every TX commit, since the code's length may change. It follows the mask
    // stored in the image for this row.
    if (!rx) row.editable = EditableDigitText(image, rowNumber, code.size());
    row.code = code;
}

std::vector<std::string> FiveToneFirstToneTimeList()
{
    return SettingChoices("five_tone.first_tone_time");
}

std::vector<std::string> FiveToneDisplayTypeList()
{
    return SettingChoices("five_tone.display_type");
}

std::vector<std::string> FiveToneAutoOpenList()
{
    return SettingChoices("five_tone.auto_open");
}

}  // namespace k900
