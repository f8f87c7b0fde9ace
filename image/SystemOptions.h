// The system option bytes of the image (scan, emergency, user set mode,
// common options, power save, lone worker, beeps, memory channels) as plain
// values: the Option1 and Option2 pages move them into their controls and
// back, the report prints them.
//
// List settings are kept as the index of the page's list; an index the list
// does not have simply shows nothing there.
#pragma once

#include "ChannelRef.h"
#include "SignalingLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace k900 {

class CRadioImage;

// --- byte map ----------------------------------------------------------------

constexpr int kOptionByte2 = 2;
constexpr int kOptionByte3 = 3;
constexpr int kOptionByte4 = 4;
constexpr int kMicSenseByte = 5;
constexpr int kSquelchByte = 6;
constexpr int kBacklightDurationByte = 7;
constexpr int kVoxLevelByte = 8;
constexpr int kVoxDelayByte = 9;
constexpr int kDisplayByte = 10;
constexpr int kStartLogoText = 15;       // 8 bytes
constexpr int kStartLogoWidth = 8;
constexpr int kPasswordWidth = 4;
constexpr int kSaveOnByte = 23;
constexpr int kSaveOffByte = 24;
constexpr int kSaveDelayByte = 25;
constexpr int kTotTimeByte = 26;
constexpr int kPenaltyTimeByte = 27;
constexpr int kClearTimeByte = 28;
constexpr int kEmergencyChannelByte = 29;
constexpr int kEmergencyByte = 30;
constexpr int kCycleByte = 31;
constexpr int kEmergencyTimesByte = 32;
constexpr int kEmergencyIdDigits = 33;   // 16 DTMF digits
constexpr int kPriorityChannelByte = 49;
constexpr int kScanByte = 50;
constexpr int kScanSpeedByte = 51;
constexpr int kScanDelayByte = 52;
constexpr int kLookbackByte = 53;
constexpr int kCheckIntervalByte = 54;
constexpr int kWarningDurationByte = 55;
constexpr int kPttIdOffByte = 89;
constexpr int kPttIdDigits = 106;        // 16 DTMF digits or 16 packed 5-tone digits
constexpr int kMemoryChannelBytes = 135; // 4 bytes
constexpr int kUserSetModeByte = 145;
constexpr int kBeepControlByte = 146;
constexpr int kPttIdCodeByte = 147;      // bits 3-7; bits 0-2 belong to the header
constexpr int kLoneWorkerIdDigits = 7910;
constexpr int kTurnOffFrequencyBytes = 8508;  // 4 BCD digits of tenths of a hertz
constexpr int kTurnOffPeriodBytes = 8570;     // big-endian, units of 2 us
constexpr int kIdDigitsWidth = 16;
constexpr int kFiveTonePttIdDigits = 8;       // a 5-tone PTT ID, packed two a byte
constexpr int kLowestTurnOffTenths = 1000;    // Turn Off Code Frequency 100.0 ~ 250.0 Hz
constexpr int kHighestTurnOffTenths = 2500;

constexpr std::uint8_t kPriorityGroupChosenBit = 0x08;  // byte 50

constexpr int kMemoryChannelCount = 4;
constexpr int kUserSetItemCount = 8;

// --- Option1 -----------------------------------------------------------------

struct Option1Settings {
    std::string startLogo;
    bool passwordOn = false;
    std::string password;
    bool powerOnScan = false;

    int priorityGlobal = 0;      // global channel number, 0 = none
    int channelScanNo = 0;       // 0 "OFF", 1..16
    int scanSpeed = 0;           // (index + 1) x 0.05 s
    int scanDelay = 0;           // (index + 1) x 0.5 s
    int lookback = 0;            // (index + 1) x 0.5 s
    int txChannelP = 0;          // 0 "Priority Scan TX", 1 "Priority only TX"
    int txChannelN = 0;          // 0 "Normal Scan TX", 1 "RX only TX"
    int scanRange = 0;           // 0 "All Group Scan", 1 "Current Group Scan"

    int emergencyType = 0;       // 0 "Fixed Channel", 1 "Current Channel"
    int emergencyGlobal = 0;
    int cycle = 0;               // index + 1 cycles
    int rxTime = 0;              // index x 5 + 5 s
    int txTime = 0;
    std::string emergencyId;
    std::string loneWorkerId;
    bool emergencyEffect = false;
    int alertBeeps = 0;          // index + 1 beeps

    bool beepOn = false;
    int backlight = 0;           // 0 "OFF", 1 "ON", 2 "AUTO" (3: none of them)
    int backlightDuration = 0;   // index + 1 s
    int voxLevel = 0;            // index + 1
    int vox = 0;                 // 0 "OFF", 1 "Internal VOX", 2 "External VOX"
    int voxDelay = 0;            // index + 1 s
    bool totOn = false;
    int totTime = 0;             // index x 5 + 5 s
    bool totWarning = false;
    bool penaltyTimer = false;
    int penaltyTime = 0;         // index x 5 + 5 s
    int squelch = 0;             // index + 1
    int micSense = 0;            // index + 1
    bool compander = false;
    bool pttIdOn = false;
    std::uint8_t userSetItems = 0;  // bit 0 Beep .. bit 7 PTT ID
};

// Reads every Option1 field, the Channel Scan No from byte 6711 included.
Option1Settings DecodeOption1(const CRadioImage& image);
// Writes every Option1 field except the Channel Scan No, which the DTMF page
// writes with byte 6711. Bits of shared bytes that belong to others are kept;
// byte 50 is written whole (the priority-group bit cleared).
void EncodeOption1(const Option1Settings& settings, CRadioImage& image);

// --- Option2 -----------------------------------------------------------------

enum TurnOffCode : int { kNoTone = 0, kTone1344 = 1, kUserTone = 2 };

struct Option2Settings {
    int channelDisplay = 0;      // 0..3
    int groupNameLength = 0;     // index + 1 characters
    bool rogerBeep = false;
    bool clearToTalk = false;
    int clearTime = 0;           // (index + 1) x 0.1 s
    bool txDelay = false;
    int turnOffCode = kNoTone;
    std::string turnOffFrequency;  // "134.4"; empty for none
    int pttIdCode = 0;           // 1 DTMF, 3..14 5-tone formats
    std::string pttIdDigits;
    bool pttIdEot = false;
    bool powerSave = false;
    int saveOn = 0;              // index x 0.01 + 0.05 s
    int saveOff = 0;
    int saveDelay = 0;           // (index + 1) x 0.1 s
    bool loneWorker = false;
    int checkInterval = 0;       // see CheckIntervalSeconds
    int warningDuration = 0;     // index + 1 s
    std::uint8_t beeps = 0;      // bit 0 Power-on, 1 Key Event, 2 Warning, 3 Error
    std::array<int, kMemoryChannelCount> memoryGlobal{};  // 0 = empty row
};

Option2Settings DecodeOption2(const CRadioImage& image);
// Byte 3 bit 4 is left alone for the "User" turn-off code; an empty (or zero)
// turn-off frequency writes a period of 0.
void EncodeOption2(const Option2Settings& settings, CRadioImage& image);

// PTT ID signaling code <-> index of the page's type list ("DTMF", then the
// twelve 5-tone formats). Codes 0 and 2 show "DTMF"; an unknown code gives an
// index past the list.
int PttIdTypeIndex(int code);
int PttIdCode(int typeIndex);
bool IsFiveTonePttId(int code);

// The turn-off frequency text of its two BCD bytes: 0x13 0x44 reads "134.4".
std::string TurnOffFrequencyText(std::uint8_t high, std::uint8_t low);
// One period of the tone in units of 2 microseconds, rounded; 0 when the text
// holds no frequency above zero.
int TurnOffPeriod(const std::string& frequencyText);

// Models QV30DB and QU30DB check the lone worker every 30..1800 s, the others
// every 5..300 s.
bool HasLongCheckInterval(int model);
int CheckIntervalSeconds(int model, int index);

}  // namespace k900
