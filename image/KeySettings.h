// The programmable keys: the table of key functions with the codes the radio
// stores, and where the key bytes sit. The catalogue, the Key Setting page
// and the report share them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace k900 {

class CRadioImage;

constexpr int kKeyGeneralByte = 122;   // rotary bits 0-1, keypad bits 2-4, monitor bit 5
constexpr int kKeyCodeBytes = 123;     // 12 codes: P0 short, P0 long, P1 short, ... DOWN long
constexpr int kProgrammableKeyCount = 6;

struct KeyFunction {
    const char* name;
    std::uint8_t code;
};

constexpr int kKeyFunctionCount = 39;
// In list order. The separator is an ordinary entry.
constexpr std::array<KeyFunction, kKeyFunctionCount> kKeyFunctions{{
    {"None", 0},
    {"Backlight", 1},
    {"Beep", 2},
    {"Call", 3},
    {"Channel Down", 4},
    {"Channel Up", 5},
    {"Compander", 6},
    {"Group Down", 7},
    {"Group Up", 8},
    {"Key Lock", 9},
    {"Lone Worker", 10},
    {"Lookback Channel Setting", 11},
    {"Man Down", 12},
    {"Memory Channel 1", 13},
    {"Memory Channel 2", 14},
    {"Memory Channel 3", 15},
    {"Memory Channel 4", 16},
    {"Priority Channel Setting", 17},
    {"Redial", 18},
    {"Scan List Setting", 19},
    {"Scan", 20},
    {"Scrambler", 21},
    {"Talk Around", 22},
    {"TX Code Select & Enter", 23},
    {"TX Power", 24},
    {"Tone Squelch1", 25},
    {"Tone Squelch2", 26},
    {"Transceiver Lock", 27},
    {"User Set Mode", 28},
    {"VOX ON/OFF", 29},
    {"SUB TONE CODE LIST", 30},
    {"5TONE SEND", 31},
    {"-------ALIGNMENT-------", 32},
    {"MAX DEV. UP", 52},
    {"MAX DEV. DOWN", 53},
    {"TONE DEV. UP", 56},
    {"TONE DEV. DOWN", 57},
    {"TX_POWER UP", 66},
    {"TX_POWER DOWN", 67},
}};

// Codes the page's rules name.
enum KeyCode : std::uint8_t {
    kKeyNone = 0,
    kKeyChannelDown = 4,
    kKeyChannelUp = 5,
    kKeyGroupDown = 7,
    kKeyGroupUp = 8,
    kKeyScan = 20,
    kKeySubToneCodeList = 30,
};

// Table index of a code, -1 when the table lacks it.
int KeyFunctionIndex(int code);
// Name of a code; empty when the table lacks it.
std::string KeyFunctionName(int code);
// Code of a name; 0 for a name the table lacks.
std::uint8_t KeyFunctionCode(const std::string& name);
// The up/down functions that a long press cannot take and that clash with the
// rotary selector.
inline bool IsChannelStepKey(int code) { return code == kKeyChannelUp || code == kKeyChannelDown; }
inline bool IsGroupStepKey(int code) { return code == kKeyGroupUp || code == kKeyGroupDown; }

enum RotarySelector : int { kRotaryNone = 0, kRotaryGroup = 1, kRotaryChannel = 2 };

// Whether a key's short press would step what the rotary selector steps: the
// radio takes only one of them. The Key Setting page, the key settings and
// the configuration's rules all ask this.
inline bool ClashesWithRotary(int rotary, int shortCode)
{
    return (IsChannelStepKey(shortCode) && rotary == kRotaryChannel) || (IsGroupStepKey(shortCode) && rotary == kRotaryGroup);
}

// The keys' names in the settings ("keys.up.short"), in key order.
constexpr std::array<const char*, kProgrammableKeyCount> kProgrammableKeyNames{"p0", "p1", "p2", "p3", "up", "down"};

}  // namespace k900
