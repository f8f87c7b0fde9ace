// What a channel record means to the channel page: the frequency check, the
// texts of a row, the power levels per model and the status line. Plain
// functions on the image, so that they can be tested without a window.
#pragma once

#include "image/ChannelFields.h"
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

// The columns the page shows as the catalogue reads them, each with the key
// of its setting in the slot ("groups[g].channels[c].<key>"). The tones, the
// power and the signaling type the page shows in its own words ("CTCSS: 67.0";
// the level of any bits; "5-Tone" whatever the format), from the record's
// fields (image/ChannelFields.h).
struct ColumnSetting {
    int column;
    const char* key;
};
constexpr ColumnSetting kColumnSettings[] = {
    {kColRxFreq, "rx"}, {kColTxFreq, "tx"}, {kColSpace, "space"},  {kColScan, "sl"}, {kColLookback, "lb"},
    {kColName, "name"}, {kColBclo, "bclo"}, {kColMIdle, "m_idle"}, {kColScr, "scr"},
};
// The key of a column's setting; nullptr for a column the page shows in its own words.
const char* ColumnSettingKey(int column);

// The texts of a row (column 0 excluded); all empty for an empty slot.
// Group and channel index 0-based.
using ChannelCells = std::array<std::string, kChannelColumns>;
ChannelCells DecodeChannel(const CRadioImage& image, int groupIndex, int channelIndex);

// Flags byte A after one step of the power cycle from the shown text:
// H, M, L, H on QV30DB/QU30DB, H, L, H on the others.
std::uint8_t NextPower(int model, const std::string& shown, std::uint8_t flagsA);
// Flags byte A with the model bit as the model wants it.
std::uint8_t NormaliseModelBit(int model, std::uint8_t flagsA);
// The record's model bit made as the model wants it (NormaliseModelBit).
void NormaliseModelBitOf(CRadioImage& image, int groupIndex, int channelIndex);
// A slot's OFF/ON setting of that key ("bclo", "two_tone_group"), read and
// stored through the catalogue; the slot must hold a channel.
bool ChannelFlagOn(const CRadioImage& image, int groupIndex, int channelIndex, const char* key);
void SetChannelFlagOn(CRadioImage& image, int groupIndex, int channelIndex, const char* key, bool on);
// "None", "DTMF", "2-Tone" or "5-Tone" for a signaling value.
std::string SignalingText(int value);

// The status line of a row, from its "Signaling" cell and its record.
std::string ChannelStatusText(const CRadioImage& image, int groupIndex, int channelIndex,
                              const std::string& signalingCell);

}  // namespace k900
