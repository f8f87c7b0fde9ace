// Rows of the channel grid as text, for copy and paste: tab-separated cells in
// the order of the column heads (RX Freq. to SCR), one line a channel. A row
// pasted is checked as a typed one would be; what is refused says why.
#pragma once

#include "ChannelRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace k900 {

class CRadioImage;

// The cells of the columns RX Freq. .. SCR, in image text.
using RowCells = std::array<std::string, kChannelColumns - 1>;

// One line of cells (empty for an empty slot); "\t" between cells.
std::string ChannelRowLine(const CRadioImage& image, int groupIndex, int channelIndex);
// The cells of a line; missing cells are empty, surrounding blanks dropped.
RowCells SplitRowLine(const std::string& line);
// True for the line of column heads that a spreadsheet may bring along.
bool IsHeadLine(const RowCells& cells);

// A row as it will be stored, or why it cannot be.
struct ChannelRowValues {
    std::string refusal;   // empty when the row can be stored
    std::string rx, tx;    // "%3.5lf"
    int rxStep = 0, txStep = 0;
    std::uint8_t rxTone = 0, txTone = 0;
    bool rxInverted = false, txInverted = false;
    bool narrow = false;
    std::string power;     // "H", "M" or "L"
    bool scan = true, lookback = false, bclo = false, mIdle = false, scr = false;
    std::string name;      // empty: "CH n" as for a typed channel
    int signalingType = -1;  // None; else the header's type: 0 DTMF, 1 2-Tone, 2 5-Tone
};

// Checks a row for the image's model: frequencies in the band and on a step,
// tones the radio knows, the columns' own values. Empty cells take what a
// typed channel gets.
ChannelRowValues ParseChannelRow(const CRadioImage& image, const RowCells& cells);

// Writes the row's fields into a slot (scan-list bit included), as typing
// each cell would; the slot's other bytes stay. signalingValue: the value of
// the record's signaling nibble. The group's used count is left to the caller.
void StoreChannelRow(CRadioImage& image, int groupIndex, int channelIndex, const ChannelRowValues& row,
                     int signalingValue);

}  // namespace k900
