// Where the system options sit in the image (scan, emergency, user set mode,
// common options, power save, lone worker, beeps, memory channels), for the
// settings catalogue's rows, and the few rules of their values that the
// catalogue, the pages and the report share.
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

constexpr std::uint8_t kStartLogoBit = 0x20;            // byte 2: a start logo is present
constexpr std::uint8_t kPriorityGroupChosenBit = 0x08;  // byte 50
constexpr std::uint8_t kSeveralGroupsBit = 0x02;        // byte 2

constexpr int kMemoryChannelCount = 4;
constexpr int kUserSetItemCount = 8;

// --- rules of the values ------------------------------------------------------

// Byte 50 bit 3: the Option1 page sets it when a priority group is chosen and
// clears it when the group goes back to none. The radio reads it; no setting
// of the catalogue shows it.
void SetPriorityGroupChosen(CRadioImage& image, bool chosen);
// Byte 2 bit 1: more than one group has slots (UpdateSeveralGroupsFlag).
void SetSeveralGroups(CRadioImage& image, bool several);

// PTT ID signaling codes 3..14 are the twelve 5-tone formats; 1 is DTMF.
bool IsFiveTonePttId(int code);

// The turn-off frequency text of its two BCD bytes: 0x13 0x44 reads "134.4";
// and the text stored as those bytes at at ("99.9" as 0999).
void WriteTurnOffFrequency(CRadioImage& image, int at, const std::string& text);
std::string TurnOffFrequencyText(std::uint8_t high, std::uint8_t low);
// One period of the tone in units of 2 microseconds, rounded; 0 when the text
// holds no frequency above zero.
int TurnOffPeriod(const std::string& frequencyText);

// Models QV30DB and QU30DB check the lone worker every 30..1800 s, the others
// every 5..300 s.
bool HasLongCheckInterval(int model);
int CheckIntervalSeconds(int model, int index);

}  // namespace k900
