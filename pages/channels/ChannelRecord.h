// What a channel record means to the channel page: the frequency check, the
// texts of a row, the power levels per model and the status line. Plain
// functions on the image, so that they can be tested without a window.
#pragma once

#include "image/ChannelValues.h"

#include <array>
#include <cstdint>
#include <string>

namespace k900 {

class CRadioImage;

// Columns of the channel grid.
enum ChannelColumn : int {
    kColLabel = 0, kColRxFreq, kColRxTone, kColTxFreq, kColTxTone, kColSpace, kColPower, kColScan,
    kColLookback, kColName, kColSignaling, kColBclo, kColMIdle, kColScr, kChannelColumns
};

// Bits of record byte 11 (flags A) and byte 12 (flags B).
constexpr std::uint8_t kRxInvertedBit = 0x40;
constexpr std::uint8_t kTxInvertedBit = 0x20;
constexpr std::uint8_t kLookbackBit = 0x10;
constexpr std::uint8_t kBcloBit = 0x04;
constexpr std::uint8_t kMIdleBit = 0x02;
constexpr std::uint8_t kScrBit = 0x01;
constexpr std::uint8_t kNarrowBit = 0x08;     // byte 12
constexpr std::uint8_t kSuperGroupBit = 0x04; // byte 12
constexpr std::uint8_t kGroupBit = 0x02;      // byte 12
constexpr std::uint8_t kIndividualBit = 0x01; // byte 12
constexpr int kChannelIdDigits = 8;

// The texts of a row (column 0 excluded); all empty for an empty slot.
// Group and channel index 0-based.
using ChannelCells = std::array<std::string, kChannelColumns>;
ChannelCells DecodeChannel(const CRadioImage& image, int groupIndex, int channelIndex);

// Flags byte A after one step of the power cycle from the shown text:
// H, M, L, H on QV30DB/QU30DB, H, L, H on the others.
std::uint8_t NextPower(int model, const std::string& shown, std::uint8_t flagsA);
// Flags byte A with the model bit as the model wants it.
std::uint8_t NormaliseModelBit(int model, std::uint8_t flagsA);
// "None", "DTMF", "2-Tone" or "5-Tone" for a signaling value.
std::string SignalingText(int value);

// The channel ID of a record as shown: packed digits, "" when empty.
std::string ReadChannelId(const CRadioImage& image, int groupIndex, int channelIndex);
void WriteChannelId(CRadioImage& image, int groupIndex, int channelIndex, const std::string& id);

// The status line of a row, from its "Signaling" cell and its record.
std::string ChannelStatusText(const CRadioImage& image, int groupIndex, int channelIndex,
                              const std::string& signalingCell);

}  // namespace k900
