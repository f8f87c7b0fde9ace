// Option1, Option2 and the Key Setting page in the catalogue.
#include "CatalogueParts.h"
#include "ChannelRef.h"
#include "FiveToneFormats.h"
#include "KeySettings.h"
#include "Models.h"
#include "RadioImage.h"
#include "SettingKinds.h"
#include "SystemOptions.h"

#include <algorithm>

namespace k900 {

namespace {

// Keys get an "option1." prefix and the Option1 area, so every row of this page shares both; N2
// does the same for Option2.
Names N1(const std::string& key, const std::string& label)
{
    return {"option1." + key, label, SettingArea::Option1};
}

Names N2(const std::string& key, const std::string& label)
{
    return {"option2." + key, label, SettingArea::Option2};
}

// A field that covers the whole byte at offset, starting at bit 0 and eight bits wide.
BitField Byte(int offset)
{
    return {offset, 0, 8};
}

// A channel chosen by its global number: "None" or "group/channel" of a
// programmed channel.
Setting ChannelChoice(Names names, int offset, bool refuseLookback)
{
    // The row owns all eight bits of the one byte at offset, which holds a global channel number.
    Setting s = Custom(std::move(names), SettingKind::Channel, "None, or group/channel of a programmed channel (1/3)",
                       {{offset, 0xFF}});
    // A stored 0 reads as "None". A nonzero number that ChannelOfGlobal cannot map to a channel
    // gives no value at all, rather than a made-up text.
    s.read = [offset](const CRadioImage& image) -> std::optional<std::string> {
        const int global = image.ReadByte(offset);
        if (global == 0) return std::string("None");
        const ChannelRef ref = ChannelOfGlobal(image, global);
        if (!ref.IsSet()) return std::nullopt;
        return std::to_string(ref.group) + "/" + std::to_string(ref.channel);
    };
    // Parses "group/channel", checks it against the image, and only then stores the channel's
    // global number. For example, "2/7" becomes ref{2,7}, and it is accepted only if 7 is among
    // group 2's programmed channels.
    s.write = [offset, refuseLookback](CRadioImage& image, const std::string& text) -> std::string {
        if (text == "None") {
            image.WriteByte(offset, 0);
            return {};
        }
        const auto slash = text.find('/');
        const std::string group = text.substr(0, slash);
        // With no slash, the whole text is taken as the group and the channel stays empty, so
        // number() gives 0 and the text is refused below.
        const std::string channel = slash == std::string::npos ? std::string() : text.substr(slash + 1);
        // Gives 0 for anything but one to three decimal digits. Because of the three-digit limit,
        // std::stoi never sees a value it could throw on.
        const auto number = [](const std::string& t) {
            return !t.empty() && t.size() <= 3 && std::all_of(t.begin(), t.end(), IsDecimalDigit) ? std::stoi(t) : 0;
        };
        const ChannelRef ref{number(group), number(channel)};
        // A group above kGroupCount is refused here, before ProgrammedChannels is asked about it.
        if (!ref.IsSet() || ref.group > kGroupCount)
            return "\"" + text + "\" is not None nor a group/channel such as 1/3";
        const std::vector<int> programmed = ProgrammedChannels(image, ref.group);
        if (std::find(programmed.begin(), programmed.end(), ref.channel) == programmed.end())
            return "group " + group + " has no programmed channel " + channel;
        // ChannelRecordOffset takes zero-based indices, so "2/7" reads the record at group index
        // 1, channel index 6.
        const int rec = image.ChannelRecordOffset(ref.group - 1, ref.channel - 1);
        // Bit 0x10 of the record's kRecFlagsA byte is what the message calls LB ON. It blocks the
        // choice only for rows built with refuseLookback, here the priority channel.
        if (refuseLookback && (image.ReadByte(rec + kRecFlagsA) & 0x10))
            return "channel " + text + " has LB ON and cannot be the priority channel";
        // The global number is stored in a single byte.
        image.WriteByte(offset, static_cast<std::uint8_t>(GlobalChannelOf(image, ref)));
        return {};
    };
    s.fallback = [](const CRadioImage&) { return std::string("None"); };
    return s;
}

Setting TurnOffCodeSetting()
{
    // Three choices are spread over two bits in different bytes: bit 0x10 of kOptionByte3 and bit
    // 0x20 of kDisplayByte.
    Setting s = Custom(N2("turn_off_code", "Turn Off Code"), SettingKind::Choice, "User on QV30NA and QU30NA only",
                       {{kOptionByte3, 0x10}, {kDisplayByte, 0x20}});
    s.choices = {"No Tone", "134.4 Hz", "User"};
    s.read = [](const CRadioImage& image) -> std::optional<std::string> {
        // The display bit wins: when it is set, the row reads "User" whatever bit 0x10 holds.
        if (image.ReadByte(kDisplayByte) & 0x20) return std::string("User");
        return std::string(image.ReadByte(kOptionByte3) & 0x10 ? "134.4 Hz" : "No Tone");
    };
    s.write = [](CRadioImage& image, const std::string& text) -> std::string {
        const bool user = text == "User";
        if (!user && text != "No Tone" && text != "134.4 Hz") return "\"" + text + "\" is not one of the values of the list";
        // Checked after the text is known to be valid, so an unknown text gets the list message
        // even on other models.
        if (user && !IsNarrowModel(image.ModelCode())) return "User is offered on QV30NA and QU30NA only";
        // "No Tone" clears both bits, "134.4 Hz" sets only 0x10 and "User" sets only 0x20, so the
        // two bits are never set together by this row.
        image.SetFlag(kOptionByte3, 0x10, text == "134.4 Hz");
        image.SetFlag(kDisplayByte, 0x20, user);
        return {};
    };
    s.fallback = [](const CRadioImage&) { return std::string("No Tone"); };
    return s;
}

Setting TurnOffFrequency()
{
    // Owns two 2-byte areas: the frequency and its period. Both are rewritten together so they
    // never disagree.
    Setting s = Custom(N2("turn_off_frequency", "Turn Off Code Frequency(Hz)"), SettingKind::Text,
                       "100.0~250.0 Hz, one decimal", Bytes({{kTurnOffFrequencyBytes, 2}, {kTurnOffPeriodBytes, 2}}));
    // The limits are in tenths of a hertz, which is why the write multiplies hertz by 10 before
    // comparing.
    s.low = kLowestTurnOffTenths;
    s.high = kHighestTurnOffTenths;
    s.read = [](const CRadioImage& image) -> std::optional<std::string> {
        const std::uint8_t high = image.ReadByte(kTurnOffFrequencyBytes);
        const std::uint8_t low = image.ReadByte(kTurnOffFrequencyBytes + 1);
        // Both frequency bytes zero means no frequency, shown as empty text.
        if (high == 0 && low == 0) return std::string();
        return TurnOffFrequencyText(high, low);
    };
    s.write = [](CRadioImage& image, const std::string& text) -> std::string {
        // Empty text skips the check and is passed as it is to WriteTurnOffFrequency and
        // TurnOffPeriod.
        if (!text.empty()) {
            const auto dot = text.find('.');
            // One to three digits, a dot, then exactly one digit. "123.4" has its dot at 3 and a
            // size of 5, so it passes; "123.45" and ".5" fail.
            const bool shape = dot != std::string::npos && dot >= 1 && dot <= 3 && dot + 2 == text.size() &&
                               std::all_of(text.begin(), text.begin() + dot, IsDecimalDigit) && IsDecimalDigit(text.back());
            const double hz = shape ? std::stod(text) : 0;
            // For example, "99.9" has the right shape but gives 999 tenths, below the lowest
            // limit, so it is refused.
            if (!shape || hz * 10 < kLowestTurnOffTenths || hz * 10 > kHighestTurnOffTenths) return "\"" + text + "\" is not a frequency of 100.0~250.0 Hz";
        }
        // The frequency's two BCD bytes, then the two of its period.
        WriteTurnOffFrequency(image, kTurnOffFrequencyBytes, text);
        image.WriteWord(kTurnOffPeriodBytes, TurnOffPeriod(text));
        return {};
    };
    s.fallback = [](const CRadioImage&) { return std::string("100.0"); };
    return s;
}

// Builds the texts in the same order as pttCodes in AddOption2Settings: DTMF pairs with code 1 and
// format k with code k+3, so code 2 is never offered.
std::vector<std::string> PttIdTypes()
{
    std::vector<std::string> texts{"DTMF"};
    for (const char* f : kFiveToneFormats) texts.push_back(std::string("5TONE-") + f);
    return texts;
}

// 5-tone digits are 0-9 and A-E, one letter more than DTMF's A-D.
bool IsFiveToneDigit(char c)
{
    return IsDecimalDigit(c) || (c >= 'A' && c <= 'E');
}

Setting PttIdDigits()
{
    Setting s = Custom(N2("ptt_id", "PTT ID"), SettingKind::Digits,
                       "DTMF: at most 16 of 0-9, A-D, *, #; 5-tone: at most 8 of 0-9, A-E", Bytes({{kPttIdDigits, kIdDigitsWidth}}));
    // The upper bound is the width in bytes, kIdDigitsWidth.
    s.high = kIdDigitsWidth;
    s.read = [](const CRadioImage& image) -> std::optional<std::string> {
        // DTMF digits one a byte, 5-tone digits packed two a byte; a code the
        // type list lacks is read as DTMF.
        if (IsFiveTonePttId(image.ReadByte(kPttIdCodeByte) >> 3))
            return image.ReadPackedDigits(kPttIdDigits, kIdDigitsWidth, false);
        return image.ReadDtmfDigits(kPttIdDigits, kIdDigitsWidth);
    };
    s.write = [](CRadioImage& image, const std::string& text) -> std::string {
        // The type stored in bits 3 and up of kPttIdCodeByte decides both the limit and the
        // alphabet. The digits are checked against whatever type is stored when this runs, and the
        // type row is added just before this one.
        const bool fiveTone = IsFiveTonePttId(image.ReadByte(kPttIdCodeByte) >> 3);
        // At most kFiveTonePttIdDigits digits for 5-tone, which the message gives as 8, and
        // kIdDigitsWidth digits for DTMF.
        const std::size_t limit = fiveTone ? kFiveTonePttIdDigits : kIdDigitsWidth;
        const auto allowed = fiveTone ? IsFiveToneDigit : IsDtmfDigit;
        if (text.size() > limit || !std::all_of(text.begin(), text.end(), allowed))
            return "\"" + text + "\" is not a PTT ID of " + (fiveTone ? "at most 8 of 0-9, A-E" : "at most 16 of 0-9, A-D, *, #");
        // Every byte is set to 0xFF, the empty digit, first, so a shorter ID leaves no digits of
        // an earlier, longer one behind.
        for (int i = 0; i < kIdDigitsWidth; ++i) image.WriteByte(kPttIdDigits + i, 0xFF);
        if (fiveTone) image.WritePackedDigits(kPttIdDigits, text, kIdDigitsWidth, false);
        else image.WriteDtmfDigits(kPttIdDigits, text, kIdDigitsWidth);
        return {};
    };
    return s;
}

// A programmable key's short or long press, with the Key Setting page's
// refusals. The rotary selector comes before the keys, and a key's short press
// before its long one, so each check looks only at what is already stored.
Setting Key(const std::string& key, const char* label, int k, bool longPress, const char* fallback)
{
    // A long press cannot step channels or groups, so those functions are left out of its list.
    // names and codes stay parallel by index.
    std::vector<std::string> names;
    std::vector<int> codes;
    for (const KeyFunction& f : kKeyFunctions) {
        if (longPress && (IsChannelStepKey(f.code) || IsGroupStepKey(f.code))) continue;
        names.push_back(f.name);
        codes.push_back(f.code);
    }
    // Each key has two adjacent bytes, short then long. For example, key 2's long press is at
    // kKeyCodeBytes + 5.
    const int offset = kKeyCodeBytes + 2 * k + (longPress ? 1 : 0);
    Setting s = CodedChoice({"keys." + key + (longPress ? ".long" : ".short"),
                             std::string(label) + (longPress ? " Long Key" : " Short Key"), SettingArea::Keys},
                            Byte(offset), names, codes, fallback);
    // Indices 4 and 5 are the UP and DOWN keys in AddKeySettings' labels.
    const bool upOrDown = k >= 4;
    // Wraps the CodedChoice write, captured as write, so each refusal is checked before the code
    // is stored.
    s.write = [write = s.write, k, longPress, upOrDown](CRadioImage& image, const std::string& text) -> std::string {
        const int code = KeyFunctionCode(text);
        // The rotary selector is the low two bits of kKeyGeneralByte, the same field as the Rotary
        // Selector row.
        const int rotary = image.ReadByte(kKeyGeneralByte) & 0x03;
        if (text == "SUB TONE CODE LIST" && !HasMediumPower(image.ModelCode()))
            return "SUB TONE CODE LIST is offered on QV30DB and QU30DB only";
        if (upOrDown && code == kKeyScan) return "Scan cannot be assigned to the UP and DOWN keys";
        // Only short presses are checked against the rotary selector.
        if (!longPress && ClashesWithRotary(rotary, code))
            return text + " clashes with the rotary selector: change the rotary selector first";
        // The short press is read from the image, not from the text being written, so the short
        // row has to be applied first.
        const int shortCode = image.ReadByte(kKeyCodeBytes + 2 * k);
        // None is still accepted for a long press whose short press steps channels or groups.
        if (longPress && code != kKeyNone && (IsChannelStepKey(shortCode) || IsGroupStepKey(shortCode)))
            return "the short press steps channels or groups, so the long press is None";
        return write(image, text);
    };
    return s;
}

}  // namespace

// The image is not used; this page's rows do not depend on the model.
void AddOption1Settings(const CRadioImage&, std::vector<Setting>& out)
{
    out.push_back(Text(N1("start_logo", "Start Logo"), kStartLogoText, kStartLogoWidth, kStartLogoWidth, IsPrintable,
                       "ASCII", "  KORVA "));
    out.push_back(Flag(N1("password_on", "Password"), kOptionByte2, 0x10));
    out.push_back(Text(N1("password", "Password digits"), kPasswordText, kPasswordWidth, kPasswordWidth,
                       IsDecimalDigit, "0-9"));
    // Only the priority channel refuses a channel with LB ON; the emergency and memory choices do
    // not.
    out.push_back(ChannelChoice(N1("priority_channel", "Priority Group/Ch"), kPriorityChannelByte, true));
    out.push_back(Choice(N1("channel_scan_no", "Channel Scan No"), {kDtmfFlags, 3, 5}, WithOff(NumberList(1, 16)), "OFF"));
    out.push_back(Choice(N1("scan_speed", "Scan Speed Time (s)"), Byte(kScanSpeedByte), StepTexts(1, 60, 0.05, "%0.2f"), "0.10"));
    out.push_back(Choice(N1("scan_delay", "Scan Delay Time (s)"), Byte(kScanDelayByte), StepTexts(1, 20, 0.5, "%0.1f"), "4.0"));
    out.push_back(Choice(N1("lookback_time", "Lookback Time (s)"), Byte(kLookbackByte), StepTexts(1, 10, 0.5, "%0.1f"), "3.0"));
    // Three single bits of kScanByte; SetPriorityGroupChosen sets another bit of the same byte.
    out.push_back(Choice(N1("tx_channel_p", "TX Channel(P)"), {kScanByte, 1, 1}, {"Priority Scan TX", "Priority only TX"},
                         "Priority Scan TX"));
    out.push_back(Choice(N1("tx_channel_n", "TX Channel(N)"), {kScanByte, 2, 1}, {"Normal Scan TX", "RX only TX"},
                         "Normal Scan TX"));
    out.push_back(Choice(N1("scan_range", "Scan range"), {kScanByte, 0, 1}, {"All Group Scan", "Current Group Scan"},
                         "All Group Scan"));
    out.push_back(Flag(N1("power_on_scan", "Power-on Scan"), kOptionByte2, 0x08));

    out.push_back(Choice(N1("emergency_type", "Emergency Ch. Type"), {kEmergencyByte, 1, 1},
                         {"Fixed Channel", "Current Channel"}, "Fixed Channel"));
    out.push_back(ChannelChoice(N1("emergency_channel", "Emergency Group/Ch"), kEmergencyChannelByte, false));
    out.push_back(Choice(N1("cycle", "Cycle"), Byte(kCycleByte), NumberList(1, 256), "1"));
    // RX Time and TX Time share one byte: RX Time in bits 4-7 and TX Time in bits 0-3.
    out.push_back(Choice(N1("rx_time", "RX Time (s)"), {kEmergencyTimesByte, 4, 4}, NumberList(5, 60, 5), "5"));
    out.push_back(Choice(N1("tx_time", "TX Time (s)"), {kEmergencyTimesByte, 0, 4}, NumberList(5, 60, 5), "5"));
    out.push_back(DtmfDigits(N1("emergency_id", "Emergency ID"), kEmergencyIdDigits, kIdDigitsWidth, kIdDigitsWidth));
    out.push_back(DtmfDigits(N1("lone_worker_id", "LoneWoker ID"), kLoneWorkerIdDigits, kIdDigitsWidth, kIdDigitsWidth));
    out.push_back(Flag(N1("emergency_effect", "Emergency Effect"), kEmergencyByte, 0x01, true));
    out.push_back(Choice(N1("alert_beeps", "The number of alert beep"), {kEmergencyByte, 2, 3}, NumberList(1, 8), "1"));

    const char* items[kUserSetItemCount] = {"beep", "backlight", "vox", "tot", "squelch", "mic_sense", "compander", "ptt_id"};
    const char* labels[kUserSetItemCount] = {"Beep",        "Backlight", "VOX Lv.",   "TOT",
                                             "Squelch Lv.", "MIC Sense", "Compander", "PTT ID"};
    // items and labels are parallel. Item i is bit i of kUserSetModeByte, so the eight items fill
    // the byte.
    for (int i = 0; i < kUserSetItemCount; ++i)
        out.push_back(Flag(N1(std::string("user_set_mode.") + items[i], std::string("User Set Mode ") + labels[i]),
                           kUserSetModeByte, static_cast<std::uint8_t>(1 << i), true));

    // kOptionByte4 is shared: beep in bit 0, backlight in bits 1-2, VOX in bits 3-4, TOT in 0x20
    // and compander in 0x40.
    out.push_back(Flag(N1("beep", "Beep"), kOptionByte4, 0x01, true));
    out.push_back(Choice(N1("backlight", "Backlight"), {kOptionByte4, 1, 2}, {"OFF", "ON", "AUTO"}, "AUTO"));
    out.push_back(Choice(N1("backlight_duration", "Duration (s)"), Byte(kBacklightDurationByte), NumberList(1, 60), "5"));
    out.push_back(Choice(N1("vox_level", "VOX Lv."), Byte(kVoxLevelByte), NumberList(1, 4), "1"));
    out.push_back(Choice(N1("vox", "VOX"), {kOptionByte4, 3, 2}, {"OFF", "Internal VOX", "External VOX"}, "OFF"));
    out.push_back(Choice(N1("vox_delay", "Delay Time (s)"), Byte(kVoxDelayByte), NumberList(1, 8), "1"));
    out.push_back(Flag(N1("tot", "TOT"), kOptionByte4, 0x20));
    out.push_back(Choice(N1("tot_time", "TOT Time (s)"), Byte(kTotTimeByte), NumberList(5, 300, 5), "5"));
    out.push_back(Flag(N1("tot_warning", "TOT Warning"), kOptionByte3, 0x01));
    out.push_back(Flag(N1("penalty_timer", "Penalty Timer (s)"), kOptionByte3, 0x02));
    out.push_back(Choice(N1("penalty_time", "Penalty Time (s)"), Byte(kPenaltyTimeByte), NumberList(5, 300, 5), "5"));
    out.push_back(Choice(N1("squelch", "Squelch Lv."), Byte(kSquelchByte), NumberList(1, 9), "2"));
    out.push_back(Choice(N1("mic_sense", "MIC Sense"), Byte(kMicSenseByte), NumberList(1, 4), "2"));
    out.push_back(Flag(N1("compander", "Compander"), kOptionByte4, 0x40));
    out.push_back(Flag(N1("ptt_id", "PTT ID"), kPttIdOffByte, 0x02, true, true));
}

void AddOption2Settings(const CRadioImage& image, std::vector<Setting>& out)
{
    // Bits 0-1 of kDisplayByte. Group name length takes bits 2-4, clear of bit 0x20, which the
    // Turn Off Code row uses.
    out.push_back(Choice(N2("channel_display", "Channel Display"), {kDisplayByte, 0, 2},
                         {"Group/Ch. No", "Group/Ch. Name", "Ch. Name", "Ch. No."}, "Group/Ch. No"));
    out.push_back(Choice(N2("group_name_length", "The Length of Group Name"), {kDisplayByte, 2, 3}, NumberList(1, 8), "4"));
    out.push_back(Flag(N2("roger_beep", "Roger Beep"), kOptionByte3, 0x40));
    out.push_back(Flag(N2("clear_to_talk", "Clear to Talk"), kOptionByte3, 0x80));
    out.push_back(Choice(N2("clear_time", "Clear Time"), Byte(kClearTimeByte), StepTexts(1, 20, 0.1, "%0.1f"), "0.3"));
    out.push_back(Flag(N2("tx_delay", "TX Delay"), kOptionByte3, 0x20));
    out.push_back(TurnOffCodeSetting());
    out.push_back(TurnOffFrequency());
    // Built in the same order as PttIdTypes, so the two lists pair up by index.
    std::vector<int> pttCodes{1};
    for (int k = 0; k < kFiveToneFormatCount; ++k) pttCodes.push_back(k + 3);
    out.push_back(CodedChoice(N2("ptt_id_type", "PTT ID"), {kPttIdCodeByte, 3, 5}, PttIdTypes(), pttCodes, "DTMF"));
    out.push_back(PttIdDigits());
    // Bit 3 (0x08) of kOptionByte3, which shares that byte with TOT warning, penalty timer, lone
    // worker, turn-off code, TX delay, roger beep and clear to talk.
    out.push_back(Choice(N2("ptt_id_position", "PTT ID Position"), {kOptionByte3, 3, 1}, {"BOT", "EOT"}, "BOT"));
    out.push_back(Flag(N2("power_save", "Power Save (s)"), kOptionByte2, 0x04, true));
    out.push_back(Choice(N2("save_on_time", "Save On Time (s)"), Byte(kSaveOnByte), StepTexts(5, 200, 0.01, "%0.2f"), "0.40"));
    out.push_back(Choice(N2("save_off_time", "Save Off Time (s)"), Byte(kSaveOffByte), StepTexts(5, 200, 0.01, "%0.2f"), "0.20"));
    out.push_back(Choice(N2("save_delay_time", "Save Delay Time (s)"), Byte(kSaveDelayByte), StepTexts(1, 100, 0.1, "%0.1f"), "5.0"));
    out.push_back(Flag(N2("lone_worker", "Lone Worker (s)"), kOptionByte3, 0x04));
    // The list and default are chosen by the image's model code when the catalogue is built.
    // Long-interval models get 30-1800 s with default 150, and other models get 5-300 s with
    // default 25.
    out.push_back(ModelChoice(
        N2("check_interval", "Check Interval (s)"), Byte(kCheckIntervalByte), image.ModelCode(),
        [](int model) { return HasLongCheckInterval(model) ? NumberList(30, 1800, 30) : NumberList(5, 300, 5); },
        [](int model) { return std::string(HasLongCheckInterval(model) ? "150" : "25"); }));
    out.push_back(Choice(N2("warning_duration", "Warning Duration (s)"), Byte(kWarningDurationByte), NumberList(1, 60), "3"));
    const char* beeps[] = {"power_on_beep", "key_event_beep", "warning_beep", "error_beep"};
    const char* beepLabels[] = {"Power-on Beep", "Key Event Beep", "Warning Beep", "Error Beep"};
    // The four beep flags are bits 0-3 of kBeepControlByte.
    for (int i = 0; i < 4; ++i)
        out.push_back(Flag(N2(beeps[i], beepLabels[i]), kBeepControlByte, static_cast<std::uint8_t>(1 << i), true));
    // Memory channels sit in consecutive bytes from kMemoryChannelBytes, with 1-based labels.
    for (int r = 0; r < kMemoryChannelCount; ++r)
        out.push_back(ChannelChoice(N2("memory_channels[" + std::to_string(r) + "]", "MEM " + std::to_string(r + 1)),
                                    kMemoryChannelBytes + r, false));
}

void AddKeySettings(const CRadioImage&, std::vector<Setting>& out)
{
    // These low two bits are what Key's write reads to refuse clashing short presses. The row is
    // added first so that it is set before any key.
    out.push_back(Choice({"keys.rotary_selector", "Rotary Selector", SettingArea::Keys}, {kKeyGeneralByte, 0, 2},
                         {"None", "Group Selection", "Channel Selection"}, "None"));
    out.push_back(Flag({"keys.monitor", "Monitor", SettingArea::Keys}, kKeyGeneralByte, 0x20, true));
    // Bits 2-4 of kKeyGeneralByte, holding seven choices.
    out.push_back(Choice({"keys.keypad", "Keypad", SettingArea::Keys}, {kKeyGeneralByte, 2, 3},
                         {"None", "DTMF(Keypad Auto TX)", "DTMF(Store & Send)", "Direct Ch.", "Direct Ch. & Memory Ch.",
                          "Memory Ch.", "Memory Call"},
                         "None"));
    const char* labels[kProgrammableKeyCount] = {"P0", "P1", "P2", "P3", "UP", "DOWN"};
    const char* shortDefaults[kProgrammableKeyCount] = {"Backlight", "Scan", "Scan List Setting", "User Set Mode",
                                                        "Channel Up", "Channel Down"};
    // For each key the short row is added before the long row, which the long press's check of the
    // stored short code depends on.
    for (int k = 0; k < kProgrammableKeyCount; ++k) {
        out.push_back(Key(kProgrammableKeyNames[k], labels[k], k, false, shortDefaults[k]));
        out.push_back(Key(kProgrammableKeyNames[k], labels[k], k, true, "None"));
    }
}

}  // namespace k900
