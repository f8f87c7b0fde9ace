#include "KeySettings.h"

#include "RadioImage.h"
#include "SettingFields.h"

namespace k900 {

int KeyFunctionIndex(int code)
{
    for (int i = 0; i < kKeyFunctionCount; ++i)
        if (kKeyFunctions[i].code == code) return i;
    return -1;
}

std::string KeyFunctionName(int code)
{
    const int index = KeyFunctionIndex(code);
    return index < 0 ? std::string() : kKeyFunctions[index].name;
}

std::uint8_t KeyFunctionCode(const std::string& name)
{
    for (const KeyFunction& f : kKeyFunctions)
        if (name == f.name) return f.code;
    return kKeyNone;
}

namespace {

constexpr const char* kKeyNames[kProgrammableKeyCount] = {"p0", "p1", "p2", "p3", "up", "down"};

std::string Press(int k, bool longPress)
{
    return std::string("keys.") + kKeyNames[k] + (longPress ? ".long" : ".short");
}

}  // namespace

KeySettings DecodeKeySettings(const CRadioImage& image)
{
    KeySettings keys;
    keys.rotary = ReadSettingField(image, "keys.rotary_selector");
    keys.keypad = ReadSettingField(image, "keys.keypad");
    keys.monitor = ReadSettingField(image, "keys.monitor");
    for (int k = 0; k < kProgrammableKeyCount; ++k) {
        keys.shortCodes[k] = static_cast<std::uint8_t>(ReadSettingField(image, Press(k, false)));
        keys.longCodes[k] = static_cast<std::uint8_t>(ReadSettingField(image, Press(k, true)));
    }
    return keys;
}

void EncodeKeySettings(const KeySettings& keys, CRadioImage& image)
{
    // The general byte holds these three alone: its other bits are cleared.
    image.WriteByte(SettingOffset("keys.rotary_selector"), 0);
    WriteSettingField(image, "keys.rotary_selector", keys.rotary);
    WriteSettingField(image, "keys.keypad", keys.keypad);
    WriteSettingField(image, "keys.monitor", keys.monitor);
    for (int k = 0; k < kProgrammableKeyCount; ++k) {
        WriteSettingField(image, Press(k, false), keys.shortCodes[k]);
        WriteSettingField(image, Press(k, true), keys.longCodes[k]);
    }
}

}  // namespace k900
