/*
 * Maps the 5-Tone settings and code entries onto the radio image. The settings are single bytes
 * plus a flags byte holding Selcall in bit 0 and Display Text in bit 1. TX and RX entries share
 * one entry size. On RX an entry's last byte holds the actions, while TX rows carry an
 * editable-digit string that is read per row and refreshed whenever a TX code is read or
 * committed.
 */
#include "FiveToneCodes.h"

#include "image/RadioImage.h"
#include "image/Settings.h"

namespace k900 {

namespace {

constexpr std::uint8_t kSelcall = 0x01;
constexpr std::uint8_t kDisplayText = 0x02;

}  // namespace

FiveToneSettings ReadFiveToneSettings(const CRadioImage& image)
{
    FiveToneSettings s;
    const std::uint8_t flags = image.ReadByte(kFiveToneFlags);
    s.selcall = flags & kSelcall;
    s.displayText = flags & kDisplayText;
    s.action = SelcallAction::FromByte(image.ReadByte(kFiveToneSelcallAction));
    s.firstToneTime = image.ReadByte(kFiveToneFirstToneTime);
    s.firstToneDelay = image.ReadByte(kFiveToneFirstToneDelay);
    s.autoReset = image.ReadByte(kFiveToneAutoReset);
    s.remind = image.ReadByte(kFiveToneRemind);
    s.autoOpen = image.ReadByte(kFiveToneAutoOpen);
    return s;
}

void WriteFiveToneSettings(CRadioImage& image, const FiveToneSettings& s)
{
    image.WriteByte(kFiveToneFlags, static_cast<std::uint8_t>((s.selcall ? kSelcall : 0) |
                                                              (s.displayText ? kDisplayText : 0)));
    image.WriteByte(kFiveToneSelcallAction, s.action.ToByte());
    image.WriteByte(kFiveToneFirstToneTime, static_cast<std::uint8_t>(s.firstToneTime));
    image.WriteByte(kFiveToneFirstToneDelay, static_cast<std::uint8_t>(s.firstToneDelay));
    image.WriteByte(kFiveToneAutoReset, static_cast<std::uint8_t>(s.autoReset));
    image.WriteByte(kFiveToneRemind, static_cast<std::uint8_t>(s.remind));
    image.WriteByte(kFiveToneAutoOpen, static_cast<std::uint8_t>(s.autoOpen));
}

int FiveToneEntryOffset(bool rx, int index)
{
    // index is 0-based, while FiveToneMaskOffset takes a 1-based TX row, so row 1 points at the
    // last byte of entry 0.
    return (rx ? kFiveToneRxCodes : kFiveToneTxCodes) + kFiveToneEntrySize * index;
}

int FiveToneMaskOffset(int txRow)
{
    return FiveToneEntryOffset(false, txRow - 1) + kFiveToneLastByte;
}

// Reads as many characters as the code has digits, keyed by the 1-based TX row.
std::string EditableDigitText(const CRadioImage& image, int txRow, std::size_t digits)
{
    return image.ReadBitString(txRow, static_cast<int>(digits));
}

FiveToneCode ReadFiveToneCode(const CRadioImage& image, bool rx, int index)
{
    const int at = FiveToneEntryOffset(rx, index);
    FiveToneCode c;
    c.code = image.ReadPackedDigits(at, kFiveToneCodeDigits, false);
    // An empty code marks an unused entry, and its other fields are left empty.
    if (c.code.empty()) return c;
    c.text = image.ReadText(at + kFiveToneTextOffset, kFiveToneTextWidth);
    if (rx) c.flags = FlagTexts(image.ReadByte(at + kFiveToneLastByte));
    else c.editable = EditableDigitText(image, index + 1, c.code.size());
    return c;
}

void WriteFiveToneCode(CRadioImage& image, bool rx, int index, const FiveToneCode& c)
{
    const int at = FiveToneEntryOffset(rx, index);
    image.WritePackedDigits(at, c.code, kFiveToneCodeDigits, false);
    image.WriteText(at + kFiveToneTextOffset, c.text, kFiveToneTextWidth);
    // A TX entry's last byte is not touched here.
    if (rx) image.WriteByte(at + kFiveToneLastByte, ActionsByte(c.flags));
}

bool IsFiveToneCodeChar(char c)
{
    // Five-tone digits are 0 to 9 and A to E, in either case.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'E') || (c >= 'a' && c <= 'e');
}

void CommitFiveToneCode(FiveToneCode& row, const std::string& code, bool rx, int rowNumber,
                        const CRadioImage& image)
{
    // An empty code changes nothing. A blank row gets the text "5TONE n" and, on RX, all flags
    // OFF. A TX row's editable string is re-read for the new code length on every commit, even
    // when the row already had text.
    if (code.empty()) return;
    if (row.text.empty()) {
        row.text = "5TONE " + std::to_string(rowNumber);
        if (rx) row.flags = FlagsOff();
    }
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
