#include "SystemOptions.h"

#include "RadioImage.h"

#include <cstdio>
#include <cstdlib>

namespace k900 {

namespace {

std::uint8_t Field(int value, int shift, int mask)
{
    return static_cast<std::uint8_t>((value & mask) << shift);
}

int Bits(std::uint8_t byte, int shift, int mask)
{
    return (byte >> shift) & mask;
}

// Stores value in the bits of mask (mask given at bit 0) at shift, keeping
// the other bits of the byte.
void WriteField(CRadioImage& image, int offset, int value, int shift, int mask)
{
    const std::uint8_t keep = image.ReadByte(offset) & static_cast<std::uint8_t>(~(mask << shift));
    image.WriteByte(offset, keep | Field(value, shift, mask));
}

std::uint8_t Index(int index)
{
    return static_cast<std::uint8_t>(index);
}

}  // namespace

// --- Option1 -----------------------------------------------------------------

Option1Settings DecodeOption1(const CRadioImage& image)
{
    Option1Settings s;
    const std::uint8_t b2 = image.ReadByte(kOptionByte2);
    const std::uint8_t b3 = image.ReadByte(kOptionByte3);
    const std::uint8_t b4 = image.ReadByte(kOptionByte4);

    s.password = image.ReadText(kPasswordText, kPasswordWidth);
    s.startLogo = image.ReadText(kStartLogoText, kStartLogoWidth);
    s.passwordOn = b2 & 0x10;
    s.powerOnScan = b2 & 0x08;

    s.priorityGlobal = image.ReadByte(kPriorityChannelByte);
    s.emergencyGlobal = image.ReadByte(kEmergencyChannelByte);

    const std::uint8_t emergency = image.ReadByte(kEmergencyByte);
    s.emergencyEffect = emergency & 0x01;
    s.emergencyType = Bits(emergency, 1, 1);
    s.alertBeeps = Bits(emergency, 2, 7);
    s.cycle = image.ReadByte(kCycleByte);
    const std::uint8_t times = image.ReadByte(kEmergencyTimesByte);
    s.rxTime = Bits(times, 4, 0x0F);
    s.txTime = Bits(times, 0, 0x0F);
    s.emergencyId = image.ReadDtmfDigits(kEmergencyIdDigits, kIdDigitsWidth);
    s.loneWorkerId = image.ReadDtmfDigits(kLoneWorkerIdDigits, kIdDigitsWidth);

    s.beepOn = b4 & 0x01;
    s.backlight = Bits(b4, 1, 3);
    s.vox = Bits(b4, 3, 3);
    s.totOn = b4 & 0x20;
    s.compander = b4 & 0x40;
    s.totWarning = b3 & 0x01;
    s.penaltyTimer = b3 & 0x02;
    s.micSense = image.ReadByte(kMicSenseByte);
    s.squelch = image.ReadByte(kSquelchByte);
    s.backlightDuration = image.ReadByte(kBacklightDurationByte);
    s.voxLevel = image.ReadByte(kVoxLevelByte);
    s.voxDelay = image.ReadByte(kVoxDelayByte);
    s.totTime = image.ReadByte(kTotTimeByte);
    s.penaltyTime = image.ReadByte(kPenaltyTimeByte);
    s.pttIdOn = !(image.ReadByte(kPttIdOffByte) & 0x02);

    s.scanSpeed = image.ReadByte(kScanSpeedByte);
    s.scanDelay = image.ReadByte(kScanDelayByte);
    s.lookback = image.ReadByte(kLookbackByte);
    const std::uint8_t scan = image.ReadByte(kScanByte);
    s.scanRange = Bits(scan, 0, 1);
    s.txChannelP = Bits(scan, 1, 1);
    s.txChannelN = Bits(scan, 2, 1);
    s.channelScanNo = Bits(image.ReadByte(kDtmfFlags), 3, 0x1F);

    s.userSetItems = image.ReadByte(kUserSetModeByte);
    return s;
}

void EncodeOption1(const Option1Settings& s, CRadioImage& image)
{
    image.WriteText(kStartLogoText, s.startLogo, kStartLogoWidth);
    image.SetFlag(kOptionByte2, 0x20, !s.startLogo.empty());
    image.WriteHeaderText(s.password);
    image.SetFlag(kOptionByte2, 0x10, s.passwordOn);
    image.SetFlag(kOptionByte2, 0x08, s.powerOnScan);

    image.SetFlag(kOptionByte4, 0x01, s.beepOn);
    WriteField(image, kOptionByte4, s.vox, 3, 3);
    image.SetFlag(kOptionByte4, 0x20, s.totOn);
    WriteField(image, kOptionByte4, s.backlight, 1, 3);
    image.SetFlag(kOptionByte4, 0x40, s.compander);
    image.SetFlag(kOptionByte3, 0x02, s.penaltyTimer);
    image.SetFlag(kOptionByte3, 0x01, s.totWarning);

    image.WriteByte(kVoxDelayByte, Index(s.voxDelay));
    image.WriteByte(kVoxLevelByte, Index(s.voxLevel));
    image.WriteByte(kTotTimeByte, Index(s.totTime));
    image.WriteByte(kPenaltyTimeByte, Index(s.penaltyTime));
    image.WriteByte(kBacklightDurationByte, Index(s.backlightDuration));
    image.WriteByte(kSquelchByte, Index(s.squelch));
    image.WriteByte(kMicSenseByte, Index(s.micSense));
    image.SetFlag(kPttIdOffByte, 0x02, !s.pttIdOn);

    image.WriteByte(kEmergencyChannelByte, Index(s.emergencyGlobal));
    image.WriteByte(kEmergencyByte, Field(s.emergencyEffect, 0, 1) | Field(s.emergencyType, 1, 1) |
                                        Field(s.alertBeeps, 2, 7));
    image.WriteByte(kCycleByte, Index(s.cycle));
    image.WriteByte(kEmergencyTimesByte, Field(s.rxTime, 4, 0x0F) | Field(s.txTime, 0, 0x0F));
    image.WriteDtmfDigits(kEmergencyIdDigits, s.emergencyId, kIdDigitsWidth);
    image.WriteDtmfDigits(kLoneWorkerIdDigits, s.loneWorkerId, kIdDigitsWidth);

    image.WriteByte(kPriorityChannelByte, Index(s.priorityGlobal));
    image.WriteByte(kScanSpeedByte, Index(s.scanSpeed));
    image.WriteByte(kScanDelayByte, Index(s.scanDelay));
    image.WriteByte(kLookbackByte, Index(s.lookback));
    image.WriteByte(kScanByte, Field(s.scanRange, 0, 1) | Field(s.txChannelP, 1, 1) | Field(s.txChannelN, 2, 1));

    image.WriteByte(kUserSetModeByte, s.userSetItems);
    // Channel Scan No lives in the DTMF flags byte, beside the DTMF page's
    // own bits, which stay as they are.
    WriteField(image, kDtmfFlags, s.channelScanNo, 3, 0x1F);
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
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x", high, low);
    std::string text = buf;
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
void WriteTurnOffFrequency(CRadioImage& image, const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != '.') digits.push_back(c);
    if (digits.size() == 3) digits.insert(0, "0");
    auto digit = [&](std::size_t i) { return i < digits.size() && digits[i] >= '0' && digits[i] <= '9' ? digits[i] - '0' : 0; };
    image.WriteByte(kTurnOffFrequencyBytes, static_cast<std::uint8_t>(digit(0) << 4 | digit(1)));
    image.WriteByte(kTurnOffFrequencyBytes + 1, static_cast<std::uint8_t>(digit(2) << 4 | digit(3)));
}

}  // namespace

Option2Settings DecodeOption2(const CRadioImage& image)
{
    Option2Settings s;
    const std::uint8_t b3 = image.ReadByte(kOptionByte3);
    s.powerSave = image.ReadByte(kOptionByte2) & 0x04;
    s.loneWorker = b3 & 0x04;
    s.pttIdEot = b3 & 0x08;
    s.txDelay = b3 & 0x20;
    s.rogerBeep = b3 & 0x40;
    s.clearToTalk = b3 & 0x80;

    const std::uint8_t display = image.ReadByte(kDisplayByte);
    s.turnOffCode = (display & 0x20) ? kUserTone : Bits(b3, 4, 1);
    s.turnOffFrequency = TurnOffFrequencyText(image.ReadByte(kTurnOffFrequencyBytes),
                                              image.ReadByte(kTurnOffFrequencyBytes + 1));
    s.channelDisplay = Bits(display, 0, 3);
    s.groupNameLength = Bits(display, 2, 7);

    s.pttIdCode = Bits(image.ReadByte(kPttIdCodeByte), 3, 0x1F);
    s.pttIdDigits = IsFiveTonePttId(s.pttIdCode) ? image.ReadPackedDigits(kPttIdDigits, kIdDigitsWidth, false)
                                                 : image.ReadDtmfDigits(kPttIdDigits, kIdDigitsWidth);

    s.beeps = image.ReadByte(kBeepControlByte) & 0x0F;
    s.clearTime = image.ReadByte(kClearTimeByte);
    s.checkInterval = image.ReadByte(kCheckIntervalByte);
    s.warningDuration = image.ReadByte(kWarningDurationByte);
    s.saveOn = image.ReadByte(kSaveOnByte);
    s.saveOff = image.ReadByte(kSaveOffByte);
    s.saveDelay = image.ReadByte(kSaveDelayByte);
    for (int r = 0; r < kMemoryChannelCount; ++r) s.memoryGlobal[r] = image.ReadByte(kMemoryChannelBytes + r);
    return s;
}

void EncodeOption2(const Option2Settings& s, CRadioImage& image)
{
    image.SetFlag(kOptionByte2, 0x04, s.powerSave);
    image.SetFlag(kOptionByte3, 0x04, s.loneWorker);
    image.SetFlag(kOptionByte3, 0x80, s.clearToTalk);
    image.SetFlag(kOptionByte3, 0x40, s.rogerBeep);
    image.SetFlag(kOptionByte3, 0x20, s.txDelay);
    image.SetFlag(kOptionByte3, 0x08, s.pttIdEot);
    if (s.turnOffCode == kNoTone || s.turnOffCode == kTone1344)
        image.SetFlag(kOptionByte3, 0x10, s.turnOffCode == kTone1344);

    WriteTurnOffFrequency(image, s.turnOffFrequency);
    image.WriteWord(kTurnOffPeriodBytes, TurnOffPeriod(s.turnOffFrequency));

    WriteField(image, kPttIdCodeByte, s.pttIdCode, 3, 0x1F);
    image.WriteByte(kBeepControlByte, s.beeps & 0x0F);
    image.WriteByte(kDisplayByte, Field(s.channelDisplay, 0, 3) | Field(s.groupNameLength, 2, 7) |
                                      (s.turnOffCode == kUserTone ? 0x20 : 0));

    if (IsFiveTonePttId(s.pttIdCode)) image.WritePackedDigits(kPttIdDigits, s.pttIdDigits, kIdDigitsWidth, false);
    else image.WriteDtmfDigits(kPttIdDigits, s.pttIdDigits, kIdDigitsWidth);

    image.WriteByte(kClearTimeByte, Index(s.clearTime));
    image.WriteByte(kSaveOnByte, Index(s.saveOn));
    image.WriteByte(kSaveOffByte, Index(s.saveOff));
    image.WriteByte(kSaveDelayByte, Index(s.saveDelay));
    image.WriteByte(kCheckIntervalByte, Index(s.checkInterval));
    image.WriteByte(kWarningDurationByte, Index(s.warningDuration));
    for (int r = 0; r < kMemoryChannelCount; ++r) image.WriteByte(kMemoryChannelBytes + r, Index(s.memoryGlobal[r]));
}

}  // namespace k900
