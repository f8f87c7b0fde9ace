#include "SystemOptions.h"

#include "Printf.h"
#include "RadioImage.h"
#include "SettingFields.h"

#include <cstdlib>

namespace k900 {

namespace {

// Reading and storing a setting's number (a list index, a flag) by its name.
int Get(const CRadioImage& image, const std::string& name)
{
    return ReadSettingField(image, name);
}

void Put(CRadioImage& image, const std::string& name, int value)
{
    WriteSettingField(image, name, value);
}

// A byte that these settings fill alone: its other bits are cleared.
void Clear(CRadioImage& image, const std::string& name)
{
    image.WriteByte(SettingOffset(name), 0);
}

std::string Digits(const CRadioImage& image, const std::string& name)
{
    const std::vector<OwnedBits>& bits = SettingBits(name);
    return image.ReadDtmfDigits(bits.front().offset, static_cast<int>(bits.size()));
}

void PutDigits(CRadioImage& image, const std::string& name, const std::string& digits)
{
    const std::vector<OwnedBits>& bits = SettingBits(name);
    image.WriteDtmfDigits(bits.front().offset, digits, static_cast<int>(bits.size()));
}

std::string TextOf(const CRadioImage& image, const std::string& name)
{
    const std::vector<OwnedBits>& bits = SettingBits(name);
    return image.ReadText(bits.front().offset, static_cast<int>(bits.size()));
}

constexpr const char* kUserSetItems[kUserSetItemCount] = {"beep",    "backlight", "vox",       "tot",
                                                          "squelch", "mic_sense", "compander", "ptt_id"};

}  // namespace

// --- Option1 -----------------------------------------------------------------

Option1Settings DecodeOption1(const CRadioImage& image)
{
    Option1Settings s;
    s.password = TextOf(image, "option1.password");
    s.startLogo = TextOf(image, "option1.start_logo");
    s.passwordOn = Get(image, "option1.password_on");
    s.powerOnScan = Get(image, "option1.power_on_scan");

    s.priorityGlobal = Get(image, "option1.priority_channel");
    s.emergencyGlobal = Get(image, "option1.emergency_channel");

    s.emergencyEffect = Get(image, "option1.emergency_effect");
    s.emergencyType = Get(image, "option1.emergency_type");
    s.alertBeeps = Get(image, "option1.alert_beeps");
    s.cycle = Get(image, "option1.cycle");
    s.rxTime = Get(image, "option1.rx_time");
    s.txTime = Get(image, "option1.tx_time");
    s.emergencyId = Digits(image, "option1.emergency_id");
    s.loneWorkerId = Digits(image, "option1.lone_worker_id");

    s.beepOn = Get(image, "option1.beep");
    s.backlight = Get(image, "option1.backlight");
    s.vox = Get(image, "option1.vox");
    s.totOn = Get(image, "option1.tot");
    s.compander = Get(image, "option1.compander");
    s.totWarning = Get(image, "option1.tot_warning");
    s.penaltyTimer = Get(image, "option1.penalty_timer");
    s.micSense = Get(image, "option1.mic_sense");
    s.squelch = Get(image, "option1.squelch");
    s.backlightDuration = Get(image, "option1.backlight_duration");
    s.voxLevel = Get(image, "option1.vox_level");
    s.voxDelay = Get(image, "option1.vox_delay");
    s.totTime = Get(image, "option1.tot_time");
    s.penaltyTime = Get(image, "option1.penalty_time");
    // The bit is set while the PTT ID is off.
    s.pttIdOn = !Get(image, "option1.ptt_id");

    s.scanSpeed = Get(image, "option1.scan_speed");
    s.scanDelay = Get(image, "option1.scan_delay");
    s.lookback = Get(image, "option1.lookback_time");
    s.scanRange = Get(image, "option1.scan_range");
    s.txChannelP = Get(image, "option1.tx_channel_p");
    s.txChannelN = Get(image, "option1.tx_channel_n");
    s.channelScanNo = Get(image, "option1.channel_scan_no");

    for (int i = 0; i < kUserSetItemCount; ++i)
        if (Get(image, std::string("option1.user_set_mode.") + kUserSetItems[i])) s.userSetItems |= 1 << i;
    return s;
}

void EncodeOption1(const Option1Settings& s, CRadioImage& image)
{
    const std::vector<OwnedBits>& logo = SettingBits("option1.start_logo");
    image.WriteText(logo.front().offset, s.startLogo, static_cast<int>(logo.size()));
    image.SetFlag(kOptionByte2, 0x20, !s.startLogo.empty());
    image.WriteHeaderText(s.password);
    Put(image, "option1.password_on", s.passwordOn);
    Put(image, "option1.power_on_scan", s.powerOnScan);

    Put(image, "option1.beep", s.beepOn);
    Put(image, "option1.vox", s.vox);
    Put(image, "option1.tot", s.totOn);
    Put(image, "option1.backlight", s.backlight);
    Put(image, "option1.compander", s.compander);
    Put(image, "option1.penalty_timer", s.penaltyTimer);
    Put(image, "option1.tot_warning", s.totWarning);

    Put(image, "option1.vox_delay", s.voxDelay);
    Put(image, "option1.vox_level", s.voxLevel);
    Put(image, "option1.tot_time", s.totTime);
    Put(image, "option1.penalty_time", s.penaltyTime);
    Put(image, "option1.backlight_duration", s.backlightDuration);
    Put(image, "option1.squelch", s.squelch);
    Put(image, "option1.mic_sense", s.micSense);
    Put(image, "option1.ptt_id", !s.pttIdOn);

    Put(image, "option1.emergency_channel", s.emergencyGlobal);
    Clear(image, "option1.emergency_effect");
    Put(image, "option1.emergency_effect", s.emergencyEffect);
    Put(image, "option1.emergency_type", s.emergencyType);
    Put(image, "option1.alert_beeps", s.alertBeeps);
    Put(image, "option1.cycle", s.cycle);
    Put(image, "option1.rx_time", s.rxTime);
    Put(image, "option1.tx_time", s.txTime);
    PutDigits(image, "option1.emergency_id", s.emergencyId);
    PutDigits(image, "option1.lone_worker_id", s.loneWorkerId);

    Put(image, "option1.priority_channel", s.priorityGlobal);
    Put(image, "option1.scan_speed", s.scanSpeed);
    Put(image, "option1.scan_delay", s.scanDelay);
    Put(image, "option1.lookback_time", s.lookback);
    // The scan byte is written whole: the priority-group bit is cleared.
    Clear(image, "option1.scan_range");
    Put(image, "option1.scan_range", s.scanRange);
    Put(image, "option1.tx_channel_p", s.txChannelP);
    Put(image, "option1.tx_channel_n", s.txChannelN);

    for (int i = 0; i < kUserSetItemCount; ++i)
        Put(image, std::string("option1.user_set_mode.") + kUserSetItems[i], (s.userSetItems >> i) & 1);
    // Channel Scan No lives in the DTMF flags byte, beside the DTMF page's
    // own bits, which stay as they are.
    Put(image, "option1.channel_scan_no", s.channelScanNo);
}

// --- Option2 -----------------------------------------------------------------

int PttIdTypeIndex(int code)
{
    return code > 2 ? code - 2 : 0;
}

int PttIdCode(int typeIndex)
{
    return typeIndex <= 0 ? 1 : typeIndex + 2;
}

bool IsFiveTonePttId(int code)
{
    return code >= 3 && code <= 14;
}

std::string TurnOffFrequencyText(std::uint8_t high, std::uint8_t low)
{
    std::string text = Printf("%02x%02x", high, low);
    text.insert(text.size() - 1, ".");
    if (text[0] == '0') text.erase(0, 1);
    return text;
}

int TurnOffPeriod(const std::string& frequencyText)
{
    const double hertz = std::atof(frequencyText.c_str());
    if (!(hertz > 0)) return 0;
    return static_cast<int>(1.0 / hertz / 2e-6 + 0.5);
}

bool HasLongCheckInterval(int model)
{
    return model == kQV30DB || model == kQU30DB;
}

int CheckIntervalSeconds(int model, int index)
{
    return HasLongCheckInterval(model) ? index * 30 + 30 : index * 5 + 5;
}

namespace {

// "134.4" as the four BCD digits 1344; "99.9" as 0999.
void WriteTurnOffFrequency(CRadioImage& image, int at, const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != '.') digits.push_back(c);
    if (digits.size() == 3) digits.insert(0, "0");
    auto digit = [&](std::size_t i) { return i < digits.size() && digits[i] >= '0' && digits[i] <= '9' ? digits[i] - '0' : 0; };
    image.WriteByte(at, static_cast<std::uint8_t>(digit(0) << 4 | digit(1)));
    image.WriteByte(at + 1, static_cast<std::uint8_t>(digit(2) << 4 | digit(3)));
}

constexpr const char* kBeeps[4] = {"option2.power_on_beep", "option2.key_event_beep", "option2.warning_beep",
                                   "option2.error_beep"};

std::string MemoryChannel(int row)
{
    return "option2.memory_channels[" + std::to_string(row) + "]";
}

// The turn-off code's two bits: byte 3 bit 4 "134.4 Hz", byte 10 bit 5 "User".
const OwnedBits& TurnOffBit(bool user)
{
    return SettingBits("option2.turn_off_code")[user ? 1 : 0];
}

}  // namespace

Option2Settings DecodeOption2(const CRadioImage& image)
{
    Option2Settings s;
    s.powerSave = Get(image, "option2.power_save");
    s.loneWorker = Get(image, "option2.lone_worker");
    s.pttIdEot = Get(image, "option2.ptt_id_position");
    s.txDelay = Get(image, "option2.tx_delay");
    s.rogerBeep = Get(image, "option2.roger_beep");
    s.clearToTalk = Get(image, "option2.clear_to_talk");

    const OwnedBits& tone = TurnOffBit(false);
    const OwnedBits& user = TurnOffBit(true);
    s.turnOffCode = (image.ReadByte(user.offset) & user.mask) ? kUserTone
                    : (image.ReadByte(tone.offset) & tone.mask) ? kTone1344
                                                                  : kNoTone;
    const int frequency = SettingOffset("option2.turn_off_frequency");
    s.turnOffFrequency = TurnOffFrequencyText(image.ReadByte(frequency), image.ReadByte(frequency + 1));
    s.channelDisplay = Get(image, "option2.channel_display");
    s.groupNameLength = Get(image, "option2.group_name_length");

    s.pttIdCode = Get(image, "option2.ptt_id_type");
    const std::vector<OwnedBits>& id = SettingBits("option2.ptt_id");
    const int width = static_cast<int>(id.size());
    s.pttIdDigits = IsFiveTonePttId(s.pttIdCode) ? image.ReadPackedDigits(id.front().offset, width, false)
                                                 : image.ReadDtmfDigits(id.front().offset, width);

    for (int i = 0; i < 4; ++i)
        if (Get(image, kBeeps[i])) s.beeps |= 1 << i;
    s.clearTime = Get(image, "option2.clear_time");
    s.checkInterval = Get(image, "option2.check_interval");
    s.warningDuration = Get(image, "option2.warning_duration");
    s.saveOn = Get(image, "option2.save_on_time");
    s.saveOff = Get(image, "option2.save_off_time");
    s.saveDelay = Get(image, "option2.save_delay_time");
    for (int r = 0; r < kMemoryChannelCount; ++r) s.memoryGlobal[r] = Get(image, MemoryChannel(r));
    return s;
}

void EncodeOption2(const Option2Settings& s, CRadioImage& image)
{
    Put(image, "option2.power_save", s.powerSave);
    Put(image, "option2.lone_worker", s.loneWorker);
    Put(image, "option2.clear_to_talk", s.clearToTalk);
    Put(image, "option2.roger_beep", s.rogerBeep);
    Put(image, "option2.tx_delay", s.txDelay);
    Put(image, "option2.ptt_id_position", s.pttIdEot);
    const OwnedBits& tone = TurnOffBit(false);
    if (s.turnOffCode == kNoTone || s.turnOffCode == kTone1344)
        image.SetFlag(tone.offset, tone.mask, s.turnOffCode == kTone1344);

    // The frequency's two BCD bytes, then the two of its period.
    const std::vector<OwnedBits>& frequency = SettingBits("option2.turn_off_frequency");
    WriteTurnOffFrequency(image, frequency[0].offset, s.turnOffFrequency);
    image.WriteWord(frequency[2].offset, TurnOffPeriod(s.turnOffFrequency));

    Put(image, "option2.ptt_id_type", s.pttIdCode);
    // The beep byte holds the four beeps alone: its other bits are cleared.
    Clear(image, kBeeps[0]);
    for (int i = 0; i < 4; ++i) Put(image, kBeeps[i], (s.beeps >> i) & 1);
    // The display byte is written whole, with the "User" turn-off bit.
    Clear(image, "option2.channel_display");
    Put(image, "option2.channel_display", s.channelDisplay);
    Put(image, "option2.group_name_length", s.groupNameLength);
    const OwnedBits& user = TurnOffBit(true);
    image.SetFlag(user.offset, user.mask, s.turnOffCode == kUserTone);

    const std::vector<OwnedBits>& id = SettingBits("option2.ptt_id");
    const int width = static_cast<int>(id.size());
    if (IsFiveTonePttId(s.pttIdCode)) image.WritePackedDigits(id.front().offset, s.pttIdDigits, width, false);
    else image.WriteDtmfDigits(id.front().offset, s.pttIdDigits, width);

    Put(image, "option2.clear_time", s.clearTime);
    Put(image, "option2.save_on_time", s.saveOn);
    Put(image, "option2.save_off_time", s.saveOff);
    Put(image, "option2.save_delay_time", s.saveDelay);
    Put(image, "option2.check_interval", s.checkInterval);
    Put(image, "option2.warning_duration", s.warningDuration);
    for (int r = 0; r < kMemoryChannelCount; ++r) Put(image, MemoryChannel(r), s.memoryGlobal[r]);
}

}  // namespace k900
