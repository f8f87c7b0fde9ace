/*
 * Looks key functions up in the fixed table by code or by name, with a linear search. An unknown
 * code gives -1 or an empty name, and an unknown name gives code 0.
 */
#include "KeySettings.h"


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

}  // namespace k900
