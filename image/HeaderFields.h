// The fields of the image's header that the program itself keeps: which
// signaling types the channels may use, the slots a write sends, the marks a
// radio leaves that a write clears. Their bytes are written in
// CatalogueHeader.cpp only.
#pragma once

#include <cstdint>

namespace k900 {

class CRadioImage;

constexpr int kSignalingTypesByte = 147;   // bits 0..2: DTMF, 2-Tone, 5-Tone in use

// The signaling types the channels may use (0 DTMF, 1 2-Tone, 2 5-Tone).
bool SignalingTypeOn(const CRadioImage& image, int type);
void SetSignalingType(CRadioImage& image, int type, bool on);

// The channel slots a write sends, in the byte the radio reads them from.
int WrittenSlots(const CRadioImage& image);
void SetWrittenSlots(CRadioImage& image, int count);

void SetFirmwareCode(CRadioImage& image, std::uint8_t code);

// Clears the marks a radio leaves in its image, which a write must not send back set.
void ClearWriteMarks(CRadioImage& image);
// Clears the flag that asks the radio to refresh its header: a loaded
// configuration never carries it.
void ClearHeaderRefresh(CRadioImage& image);

}  // namespace k900
