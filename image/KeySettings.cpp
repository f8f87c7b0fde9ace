#include "KeySettings.h"

#include "RadioImage.h"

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

KeySettings DecodeKeySettings(const CRadioImage& image)
{
    KeySettings keys;
    const std::uint8_t general = image.ReadByte(kKeyGeneralByte);
    keys.rotary = general & 0x03;
    keys.keypad = (general >> 2) & 0x07;
    keys.monitor = general & 0x20;
    for (int k = 0; k < kProgrammableKeyCount; ++k) {
        keys.shortCodes[k] = image.ReadByte(kKeyCodeBytes + 2 * k);
        keys.longCodes[k] = image.ReadByte(kKeyCodeBytes + 2 * k + 1);
    }
    return keys;
}

void EncodeKeySettings(const KeySettings& keys, CRadioImage& image)
{
    image.WriteByte(kKeyGeneralByte, static_cast<std::uint8_t>((keys.rotary & 0x03) | (keys.keypad & 0x07) << 2 |
                                                               (keys.monitor ? 0x20 : 0)));
    for (int k = 0; k < kProgrammableKeyCount; ++k) {
        image.WriteByte(kKeyCodeBytes + 2 * k, keys.shortCodes[k]);
        image.WriteByte(kKeyCodeBytes + 2 * k + 1, keys.longCodes[k]);
    }
}

}  // namespace k900
