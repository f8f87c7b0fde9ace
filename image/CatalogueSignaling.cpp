// The DTMF, 2-Tone and 5-Tone pages and the user tones in the catalogue.
#include "CatalogueParts.h"
#include "Printf.h"
#include "RadioImage.h"
#include "SettingKinds.h"
#include "SignalingCodes.h"
#include "SignalingLayout.h"
#include "ToneTables.h"

#include <algorithm>

namespace k900 {

namespace {


// Every DTMF setting's key begins with "dtmf." and shows on the DTMF page, so keys and page cannot
// drift apart.
Names Dtmf(const std::string& key, const std::string& label)
{
    return {"dtmf." + key, label, SettingArea::Dtmf};
}

// The five actions of a received code: LED, Icon, Alert, Stun, Revive.
void AddActions(const std::string& prefix, SettingArea area, int offset, std::vector<Setting>& out)
{
    // One flag per action, each a bit of the same byte at `offset`; the keys are appended to the
    // prefix in table order.
    for (int i = 0; i < kActionCount; ++i)
        out.push_back(Flag({prefix + kActionKeys[i], kActionLabels[i], area}, offset, kActionBits[i]));
}

// The fifteen symbols of a five-tone code: 0-9 and A-E. Anything from F upward is refused.
bool IsFiveToneDigit(char c)
{
    return IsDecimalDigit(c) || (c >= 'A' && c <= 'E');
}

// std::all_of is true on an empty range, so the explicit check makes an empty text fail too: "."
// has no integer digits.
bool AllOf(const std::string& text, bool (*allowed)(char))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), allowed);
}

// A 2-tone frequency, "1000.0" in 288.5~3106.0 Hz or empty, packed in three
// bytes; in the RX list with its tone period beside it.
Setting TwoToneFrequency(Names names, int at, int periodAt)
{
    // TX rows pass periodAt -1 and own only the three frequency bytes. RX rows own two more bytes
    // for the tone period.
    Setting s = Custom(std::move(names), SettingKind::Text, "288.5~3106.0 Hz, one decimal, or empty",
                       periodAt < 0 ? Bytes({{at, 3}}) : Bytes({{at, 3}, {periodAt, 2}}));
    s.read = [at](const CRadioImage& image) -> std::optional<std::string> { return image.ReadPackedDigits(at, kTwoToneFrequencyDigits, true); };
    // An empty text skips the checks with hz 0, so the frequency is written empty and an RX row's
    // period gets TonePeriod(0).
    s.write = [at, periodAt](CRadioImage& image, const std::string& text) -> std::string {
        double hz = 0;
        if (!text.empty()) {
            const auto dot = text.find('.');
            // The text must be 1 to 4 digits, a dot, then exactly one digit. "1000.0" passes (dot
            // 4, size 6). "288.50" fails, as does "1000".
            const bool shape = dot != std::string::npos && dot >= 1 && dot <= 4 && dot + 2 == text.size() &&
                               AllOf(text.substr(0, dot), IsDecimalDigit) && IsDecimalDigit(text.back());
            // stod runs only on a text of the checked shape, so it never sees text it cannot
            // parse.
            hz = shape ? std::stod(text) : 0;
            if (!shape || hz < kTwoToneMinHz || hz > kTwoToneMaxHz) return "\"" + text + "\" is not a frequency of 288.5~3106.0 Hz";
        }
        // The frequency is written before its period, and the period is taken from the same parsed
        // hertz value.
        image.WritePackedDigits(at, text, kTwoToneFrequencyDigits, true);
        if (periodAt >= 0) image.WriteWord(periodAt, TonePeriod(hz));
        return {};
    };
    // The page stores an empty row's frequencies as FF, whatever the new image held.
    s.fallback = [](const CRadioImage&) { return std::string(); };
    return s;
}

Setting FiveToneCode(Names names, int at)
{
    // A code of 1 up to kFiveToneCodeDigits symbols from IsFiveToneDigit, stored as packed digits.
    // Its fallback, like the frequency's, writes it empty.
    Setting s = PackedDigits(std::move(names), at, kFiveToneCodeDigits, 1, kFiveToneCodeDigits, IsFiveToneDigit, "0-9, A-E");
    s.fallback = [](const CRadioImage&) { return std::string(); };
    return s;
}

// The O/X text of a TX code's editable digits, one letter per bit from bit 0.
Setting EditableDigits(Names names, int at)
{
    Setting s = Custom(std::move(names), SettingKind::Text, "8 letters O (editable) or X (fixed), first digit first",
                       Bytes({{at, 1}}));
    s.read = [at](const CRadioImage& image) -> std::optional<std::string> {
        std::string text;
        // Bit 0 gives the first letter: byte 0x05 reads as "OXOXXXXX".
        for (int bit = 0; bit < 8; ++bit) text.push_back((image.ReadByte(at) >> bit) & 1 ? 'O' : 'X');
        return text;
    };
    s.write = [at](CRadioImage& image, const std::string& text) -> std::string {
        // Exactly eight letters, each O or X. Lower case and any other length are refused.
        if (text.size() != 8 || text.find_first_not_of("OX") != std::string::npos)
            return "\"" + text + "\" is not 8 letters O or X";
        int byte = 0;
        // Letter i sets bit i, so "OXOXXXXX" writes 0x05, the reverse of the read above.
        for (int bit = 0; bit < 8; ++bit) byte |= (text[static_cast<std::size_t>(bit)] == 'O') << bit;
        image.WriteByte(at, static_cast<std::uint8_t>(byte));
        return {};
    };
    return s;
}

// A whole number of hertz, 300~3000, as 4 BCD digits with its tone period.
Setting FiveToneUserTone(Names names, int at, int periodAt)
{
    // Two bytes hold the tone in BCD and two more its period; both are written together so they
    // stay in step.
    Setting s = Custom(std::move(names), SettingKind::Text, "300~3000 Hz", Bytes({{at, 2}, {periodAt, 2}}));
    s.read = [at](const CRadioImage& image) -> std::optional<std::string> { return image.ReadBcdWord(at); };
    s.write = [at, periodAt](CRadioImage& image, const std::string& text) -> std::string {
        // At most four digits, so stoi cannot overflow. Any other text becomes 0, which the range
        // check then refuses.
        const int hz = text.size() <= 4 && AllOf(text, IsDecimalDigit) ? std::stoi(text) : 0;
        if (hz < kUserToneMinHz || hz > kUserToneMaxHz) return "\"" + text + "\" is not a tone of 300~3000 Hz";
        // The tone is stored as BCD digits, so 1000 Hz is written as the digits 1, 0, 0, 0.
        image.WriteWord(at, BinaryToBcd(hz));
        image.WriteWord(periodAt, TonePeriod(hz));
        return {};
    };
    return s;
}

// A number of milliseconds kept as a high and a low byte apart.
Setting SplitWord(Names names, int highAt, int lowAt, int limit)
{
    Setting s = Custom(std::move(names), SettingKind::Number, "0.." + std::to_string(limit) + " ms",
                       Bytes({{highAt, 1}, {lowAt, 1}}));
    // low and high give the value's bounds in the setting itself, besides the checks in read and
    // write.
    s.low = 0;
    s.high = limit;
    s.read = [=](const CRadioImage& image) -> std::optional<std::string> {
        // High byte first: bytes 0x01 and 0x2C read as 300.
        const int value = image.ReadByte(highAt) * 256 + image.ReadByte(lowAt);
        // A stored value above the limit reads as no value, so it is shown as unreadable rather
        // than clamped.
        if (value > limit) return std::nullopt;
        return std::to_string(value);
    };
    s.write = [=](CRadioImage& image, const std::string& text) -> std::string {
        // At most four digits, else -1; together with the check below, this refuses signs, spaces
        // and decimals.
        const int value = text.size() <= 4 && AllOf(text, IsDecimalDigit) ? std::stoi(text) : -1;
        if (value < 0 || value > limit) return text + " is outside 0.." + std::to_string(limit);
        // 300 writes 0x01 to the high byte and 0x2C to the low one, matching the read above.
        image.WriteByte(highAt, static_cast<std::uint8_t>(value >> 8));
        image.WriteByte(lowAt, static_cast<std::uint8_t>(value));
        return {};
    };
    return s;
}

// User CTCSS slot: "67.0" in 30.0~270.0 Hz, with its period.
Setting UserCtcss(Names names, int slot)
{
    // slot counts from 0. Each slot takes two bytes in the tone table and two in the period table.
    const int at = kUserCtcssTones + 2 * slot;
    const int periodAt = kUserCtcssPeriods + 2 * slot;
    Setting s = Custom(std::move(names), SettingKind::Text, "30.0~270.0 Hz, one decimal", Bytes({{at, 2}, {periodAt, 2}}));
    // UserCtcssText and WriteUserCtcss count slots from 1, so both the read and the write pass
    // slot + 1.
    const int number = slot + 1;
    s.read = [slot](const CRadioImage& image) -> std::optional<std::string> { return UserCtcssText(image, slot + 1); };
    s.write = [number](CRadioImage& image, const std::string& text) -> std::string {
        const auto dot = text.find('.');
        // The text must be 1 to 3 digits, a dot, then one digit: "67.0" has its dot at 2, size 4.
        const bool shape = dot != std::string::npos && dot >= 1 && dot <= 3 && dot + 2 == text.size() &&
                           AllOf(text.substr(0, dot), IsDecimalDigit) && IsDecimalDigit(text.back());
        // "67.0" gives 670 tenths and "254.1" gives 2541. A text of any other shape gives 0, which
        // the range check refuses.
        const int tenths = shape ? std::stoi(text.substr(0, dot)) * 10 + (text.back() - '0') : 0;
        if (tenths < kLowestUserCtcssTenths || tenths > kHighestUserCtcssTenths)
            return "\"" + text + "\" is not a tone of 30.0~270.0 Hz";
        WriteUserCtcss(image, number, tenths);
        return {};
    };
    return s;
}

// User DCS slot: three octal digits.
Setting UserDcs(Names names, int slot)
{
    const int at = kUserDcsCodes + 2 * slot;
    Setting s = Custom(std::move(names), SettingKind::Text, "three digits 0-7", Bytes({{at, 2}}));
    s.read = [slot](const CRadioImage& image) -> std::optional<std::string> { return UserDcsText(image, slot + 1); };
    s.write = [slot](CRadioImage& image, const std::string& text) -> std::string {
        // Exactly three octal digits. "8" and "9" are refused, since each digit fills three bits.
        if (text.size() != 3 || text.find_first_not_of("01234567") != std::string::npos)
            return "\"" + text + "\" is not three digits 0-7";
        // "023" is 0*64 + 2*8 + 3 = 19, the binary value UserDcsText splits back into three
        // digits.
        WriteUserDcs(image, slot + 1, (text[0] - '0') * 64 + (text[1] - '0') * 8 + (text[2] - '0'));
        return {};
    };
    return s;
}

}  // namespace

// The user tone tables, as the USER-C and USER-D channel tones name them.
std::string UserCtcssText(const CRadioImage& image, int slot)
{
    // slot counts from 1. Slot 1 is the first two bytes of the tone table.
    const int offset = kUserCtcssTones + 2 * (slot - 1);
    // The two BCD bytes printed in hex give their four digits: 0x06 0x70 gives "0670".
    std::string digits = Printf("%02x%02x", image.ReadByte(offset), image.ReadByte(offset + 1));
    // The dot goes before the last digit, since the digits count tenths: "0670" becomes "067.0".
    digits.insert(digits.size() - 1, ".");
    // One leading zero is dropped: "067.0" becomes "67.0", while "254.1" stays as it is.
    if (digits[0] == '0') digits.erase(0, 1);
    return digits;
}

void WriteUserCtcss(CRadioImage& image, int slot, int tenths)
{
    image.WriteWord(kUserCtcssTones + 2 * (slot - 1), BinaryToBcd(tenths));
    // The tone is stored as BCD tenths, and the period from the tone in hertz: 670 tenths gives
    // 67.0 Hz.
    image.WriteWord(kUserCtcssPeriods + 2 * (slot - 1), TonePeriod(tenths / 10.0));
}

void WriteUserDcs(CRadioImage& image, int slot, int code)
{
    // The code is stored as its binary value, not as BCD: "023" is stored as 19.
    image.WriteWord(kUserDcsCodes + 2 * (slot - 1), code);
}

std::string UserDcsText(const CRadioImage& image, int slot)
{
    const int v = image.ReadWord(kUserDcsCodes + 2 * (slot - 1));
    // Three bits per digit from the high end: 19 gives "023".
    return Printf("%d%d%d", (v >> 6) & 7, (v >> 3) & 7, v & 7);
}

// The image is not read: the DTMF page has a fixed layout. The order of the pushes is the
// catalogue's order for these settings.
void AddDtmfSettings(const CRadioImage&, std::vector<Setting>& out)
{
    // Signaling Operation shares the kDtmfFlags byte with Side Tone (0x01) and Transponder (0x02).
    out.push_back(Choice(Dtmf("signaling_operation", "Signaling Operation"), {kDtmfFlags, 2, 1}, {"ANI", "Selcall"},
                         "Selcall"));
    out.push_back(Flag(Dtmf("side_tone", "Side Tone"), kDtmfFlags, 0x01));
    out.push_back(Flag(Dtmf("transponder", "Transponder"), kDtmfFlags, 0x02));
    // The four received-code options are bits 0x01 to 0x08 of one action byte.
    out.push_back(Flag(Dtmf("led_blinking", "LED Blinking"), kDtmfSelcallAction, 0x01));
    out.push_back(Flag(Dtmf("icon_blinking", "ICON Blinking"), kDtmfSelcallAction, 0x02));
    out.push_back(Flag(Dtmf("alert_tone", "Alert Tone"), kDtmfSelcallAction, 0x04));
    out.push_back(Flag(Dtmf("code_squelch", "DTMF Code Squelch"), kDtmfSelcallAction, 0x08, true));
    // One list serves both first-tone choices; WithOff adds an "OFF" choice, their default.
    const auto tenths = StepTexts(1, 20, 0.05, "%0.2f");
    out.push_back(Choice(Dtmf("first_tone_delay", "First Tone Delay Time (s)"), {kDtmfTimes, 0, 8}, WithOff(tenths), "OFF"));
    out.push_back(Choice(Dtmf("first_tone_time", "First Tone Time (s)"), {kDtmfTimes + 1, 0, 8}, WithOff(tenths), "OFF"));
    out.push_back(Choice(Dtmf("tx_hold_time", "TX Hold Time (s)"), {kDtmfTimes + 2, 0, 8}, StepTexts(5, 30, 0.1, "%0.1f"), "0.5"));
    out.push_back(Choice(Dtmf("mark_time", "Mark Time (s)"), {kDtmfTimes + 3, 0, 8}, StepTexts(5, 30, 0.01, "%0.2f"), "0.10"));
    out.push_back(Choice(Dtmf("space_time", "Space Time (s)"), {kDtmfTimes + 4, 0, 8}, StepTexts(5, 30, 0.01, "%0.2f"), "0.10"));
    out.push_back(Choice(Dtmf("auto_reset_time", "Auto Reset Time (s)"), {kDtmfTimes + 5, 0, 8}, WithOff(NumberList(1, 255)), "OFF"));
    out.push_back(Choice(Dtmf("remind_time", "Remind Time (s)"), {kDtmfTimes + 6, 0, 8}, WithOff(NumberList(1, 255)), "OFF"));
    // All TX entries come before any RX entry, and the keys count from 0: "dtmf.tx_codes[0].code".
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        const std::string tx = "tx_codes[" + std::to_string(k) + "].";
        out.push_back(DtmfDigits(Dtmf(tx + "code", "TX Code"), kDtmfTxCodes + kDtmfTxEntrySize * k, kDtmfCodeWidth, kDtmfCodeWidth));
        out.push_back(Text(Dtmf(tx + "text", "TX Text"), kDtmfTxCodes + kDtmfTxEntrySize * k + kDtmfTextOffset, kDtmfTextWidth, kDtmfTextWidth, IsPrintable, "ASCII"));
    }
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        const std::string rx = "rx_codes[" + std::to_string(k) + "].";
        out.push_back(DtmfDigits(Dtmf(rx + "code", "RX Code"), kDtmfRxCodes + kDtmfRxEntrySize * k, kDtmfCodeWidth, kDtmfCodeWidth));
        out.push_back(Text(Dtmf(rx + "text", "RX Text"), kDtmfRxCodes + kDtmfRxEntrySize * k + kDtmfTextOffset, kDtmfTextWidth, kDtmfTextWidth, IsPrintable, "ASCII"));
        // Only RX entries also carry the five actions, at kDtmfActionsOffset within the entry.
        AddActions("dtmf." + rx, SettingArea::Dtmf, kDtmfRxCodes + kDtmfRxEntrySize * k + kDtmfActionsOffset, out);
    }
}

// The image is not read. The keys start with "two_tone." and show on the 2-Tone page.
void AddTwoToneSettings(const CRadioImage&, std::vector<Setting>& out)
{
    const auto two = [](const std::string& key, const std::string& label) {
        return Names{"two_tone." + key, label, SettingArea::TwoTone};
    };
    out.push_back(Flag(two("code_squelch", "2-Tone Code Squelch Option"), kTwoToneSquelchByte, 0x80, true));
    out.push_back(Choice(two("first_tone_delay", "First Tone Delay Time (s)"), {kTwoToneFirstToneDelay, 0, 8},
                         WithOff(StepTexts(1, 20, 0.05, "%0.2f")), "OFF"));
    out.push_back(Choice(two("auto_reset_time", "Auto Reset Time (s)"), {kTwoToneAutoReset, 0, 8},
                         WithOff(NumberList(1, 255)), "OFF"));
    out.push_back(Choice(two("remind_time", "Remind Time (s)"), {kTwoToneRemind, 0, 8},
                         WithOff(NumberList(1, 255)), "OFF"));
    // One duration list serves both tones of every TX and RX entry; gaps use their own list.
    const auto durations = StepTexts(1, 100, 0.1, "%0.1f");
    const auto gaps = StepTexts(0, 10, 0.1, "%0.1f");
    for (int k = 0; k < kTwoToneTxCount; ++k) {
        const std::string tx = "tx_codes[" + std::to_string(k) + "].";
        const int at = kTwoToneTxCodes + kTwoToneTxEntrySize * k;
        // TX frequencies pass -1, so no tone period is stored beside them.
        out.push_back(TwoToneFrequency(two(tx + "freq1", "Freq. 1 (Hz)"), at + kTwoTxFreq1, -1));
        out.push_back(TwoToneFrequency(two(tx + "freq2", "Freq. 2 (Hz)"), at + kTwoTxFreq2, -1));
        out.push_back(Choice(two(tx + "dur1", "Dur. 1 (s)"), {at + kTwoTxDur1, 0, 8}, durations));
        out.push_back(Choice(two(tx + "dur2", "Dur. 2 (s)"), {at + kTwoTxDur2, 0, 8}, durations));
        out.push_back(Choice(two(tx + "gap", "Gap (s)"), {at + kTwoTxGap, 0, 8}, gaps));
        out.push_back(Text(two(tx + "text", "Text"), at + kTwoTxText, kTwoToneTextWidth, kTwoToneTextWidth, IsPrintable, "ASCII"));
    }
    // The tolerance list starts with an empty text, so the stepped texts begin at the second
    // choice.
    std::vector<std::string> tolerances{""};
    for (const std::string& t : StepTexts(1, 20, 0.5, "%0.1f")) tolerances.push_back(t);
    const char* labels[] = {"s", "g", "i"};
    for (int k = 0; k < kTwoToneRxCount; ++k) {
        // RX entries take letters and not indexes: "two_tone.rx_codes.s.freq1".
        const std::string rx = "rx_codes." + std::string(labels[k]) + ".";
        const int at = kTwoToneRxCodes + kTwoToneRxEntrySize * k;
        // RX frequencies get their period bytes, written whenever the frequency is.
        out.push_back(TwoToneFrequency(two(rx + "freq1", "Freq. 1 (Hz)"), at + kTwoRxFreq1, at + kTwoRxPeriod1));
        out.push_back(TwoToneFrequency(two(rx + "freq2", "Freq. 2 (Hz)"), at + kTwoRxFreq2, at + kTwoRxPeriod2));
        out.push_back(Choice(two(rx + "dur1", "Dur. 1 (s)"), {at + kTwoRxDur1, 0, 8}, durations));
        out.push_back(Choice(two(rx + "dur2", "Dur. 2 (s)"), {at + kTwoRxDur2, 0, 8}, durations));
        out.push_back(Choice(two(rx + "gap", "Gap (s)"), {at + kTwoRxGap, 0, 8}, gaps));
        out.push_back(Choice(two(rx + "tolerance", "Tolerance (%)"), {at + kTwoRxTolerance, 0, 8}, tolerances));
        out.push_back(Text(two(rx + "text", "Text"), at + kTwoRxText, kTwoToneTextWidth, kTwoToneTextWidth, IsPrintable, "ASCII"));
        AddActions("two_tone." + rx, SettingArea::TwoTone, at + kTwoRxActions, out);
        // The three single-tone flags share one byte: entry 0 uses 0x04, entry 1 uses 0x02, entry
        // 2 uses 0x01.
        out.push_back(Flag(two(rx + "single_tone", "Single tone"), kTwoToneSingleFlags, static_cast<std::uint8_t>(0x04 >> k)));
    }
}

// The image is not read. The keys start with "five_tone." and show on the 5-Tone page.
void AddFiveToneSettings(const CRadioImage&, std::vector<Setting>& out)
{
    const auto five = [](const std::string& key, const std::string& label) {
        return Names{"five_tone." + key, label, SettingArea::FiveTone};
    };
    // Signaling Operation and Code List Display Type are two fields of the kFiveToneFlags byte.
    // The action bits lie in the byte after it.
    out.push_back(Choice(five("signaling_operation", "Signaling Operation"), {kFiveToneFlags, 0, 1}, {"ANI", "Selcall"},
                         "Selcall"));
    out.push_back(Flag(five("led_blinking", "LED Blinking"), kFiveToneFlags + 1, 0x01));
    out.push_back(Flag(five("icon_blinking", "ICON Blinking"), kFiveToneFlags + 1, 0x02));
    out.push_back(Flag(five("alert_tone", "Alert Tone"), kFiveToneFlags + 1, 0x04));
    out.push_back(Flag(five("code_squelch", "5-Tone Code Squelch"), kFiveToneFlags + 1, 0x08, true));
    out.push_back(Choice(five("first_tone_time", "First Tone Time (ms)"), {kFiveToneFirstToneTime, 0, 8},
                         WithOff(StepTexts(1, 20, 50.0, "%0.0f")), "OFF"));
    out.push_back(Choice(five("first_tone_delay", "First Tone Delay Time (s)"), {kFiveToneFirstToneDelay, 0, 8},
                         WithOff(StepTexts(1, 20, 0.05, "%0.2f")), "OFF"));
    out.push_back(Choice(five("auto_reset_time", "Auto Reset Time (s)"), {kFiveToneAutoReset, 0, 8},
                         WithOff(NumberList(1, 255)), "OFF"));
    out.push_back(Choice(five("remind_time", "Remind Time (s)"), {kFiveToneRemind, 0, 8}, WithOff(NumberList(1, 255)),
                         "OFF"));
    out.push_back(Choice(five("display_type", "Code List Display Type"), {kFiveToneFlags, 1, 1}, {"Code", "Text"}, "Code"));
    // Auto Open defaults to "10", a choice in the stepped list, not "OFF".
    out.push_back(Choice(five("auto_open", "TX 5-Tone Auto Open (s)"), {kFiveToneAutoOpen, 0, 8},
                         WithOff(StepTexts(1, 12, 5.0, "%0.0f")), "10"));
    for (int k = 0; k < kFiveToneTxCount; ++k) {
        const std::string tx = "tx_codes[" + std::to_string(k) + "].";
        const int at = kFiveToneTxCodes + kFiveToneEntrySize * k;
        out.push_back(FiveToneCode(five(tx + "code", "TX Code"), at));
        out.push_back(Text(five(tx + "text", "Text"), at + kFiveToneTextOffset, kFiveToneTextWidth, kFiveToneTextWidth, IsPrintable, "ASCII"));
        // The last byte of a TX entry holds the editable-digit mask; the same byte of an RX entry
        // holds its actions.
        out.push_back(EditableDigits(five(tx + "editable_digits", "Editable Digit"), at + kFiveToneLastByte));
    }
    for (int k = 0; k < kFiveToneRxCount; ++k) {
        const std::string rx = "rx_codes[" + std::to_string(k) + "].";
        const int at = kFiveToneRxCodes + kFiveToneEntrySize * k;
        out.push_back(FiveToneCode(five(rx + "code", "RX Code"), at));
        out.push_back(Text(five(rx + "text", "Text"), at + kFiveToneTextOffset, kFiveToneTextWidth, kFiveToneTextWidth, IsPrintable, "ASCII"));
        AddActions("five_tone." + rx, SettingArea::FiveTone, at + kFiveToneLastByte, out);
    }
}

void AddUserToneSettings(const CRadioImage&, std::vector<Setting>& out)
{
    const auto user = [](const std::string& key, const std::string& label) {
        return Names{"user_tones." + key, label, SettingArea::UserTones};
    };
    // The fifteen symbols of IsFiveToneDigit, in order, name each tone:
    // "user_tones.five_tone.tone_A".
    const char* digits = "0123456789ABCDE";
    for (int t = 0; t < kFiveToneDigitCount; ++t)
        out.push_back(FiveToneUserTone(user(std::string("five_tone.tone_") + digits[t], std::string("Tone ") + digits[t]),
                                       kUserToneFrequencies + 2 * t, kUserTonePeriods + 2 * t));
    out.push_back(SplitWord(user("five_tone.tone_period", "Tone Period (ms)"), kUserTonePeriodHigh, kUserTonePeriodLow, kMaxTonePeriodMs));
    out.push_back(SplitWord(user("five_tone.between_seq", "Between Seq (ms)"), kUserBetweenSeqHigh, kUserBetweenSeqLow, kMaxBetweenSeqMs));
    out.push_back(Choice(user("five_tone.tolerance", "Tolerance (%)"), {kUserTolerance, 0, 8}, StepTexts(1, 10, 0.5, "%0.1f")));
    // Keys count from 0 and labels from 1: ctcss[0] is USER-C1.
    for (int s = 0; s < kUserToneSlots; ++s)
        out.push_back(UserCtcss(user("ctcss[" + std::to_string(s) + "]", "USER-C" + std::to_string(s + 1)), s));
    for (int s = 0; s < kUserToneSlots; ++s)
        out.push_back(UserDcs(user("dcs[" + std::to_string(s) + "]", "USER-D" + std::to_string(s + 1)), s));
}

}  // namespace k900
