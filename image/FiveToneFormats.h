// The 5-tone formats, in the order in which their index is stored and shown.
#pragma once

#include <string>

namespace k900 {

constexpr int kFiveToneFormatCount = 12;
constexpr const char* kFiveToneFormats[kFiveToneFormatCount] = {
    "ZVEI1", "PZVEI", "DZVEI", "DDZVEI", "PDZVEI", "CCIR1", "CCIR2", "PCCIR", "EEA", "Eurosignal", "NATEL", "USER"};

// Signaling value of a channel (high nibble of record byte 12): 0 none,
// 1 DTMF, 2 2-tone, 3 + k 5-tone format k.
constexpr int kSignalingNone = 0;
constexpr int kSignalingDtmf = 1;
constexpr int kSignaling2Tone = 2;
constexpr int kSignalingFirst5Tone = 3;

// The format name of a channel's signaling value: "ZVEI1" for 3 .. "USER" for
// 14, "Unknown" for any other value.
inline std::string FiveToneFormatName(int signalingValue)
{
    const int k = signalingValue - kSignalingFirst5Tone;
    return k >= 0 && k < kFiveToneFormatCount ? kFiveToneFormats[k] : "Unknown";
}

}  // namespace k900
