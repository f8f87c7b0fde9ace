// The 2-tone code lists: the block 7115..7319 and the RX single-tone flags at
// 8240; the settings are the catalogue's "two_tone" rows. Rows are kept as the texts their cells
// show ("1000.0", "0.5"), which is also what the report prints.
#pragma once

#include "SignalingCodes.h"
#include "SignalingLayout.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace k900 {

class CRadioImage;


// Grid columns; the TX list has the first six.
enum TwoToneColumn {
    kTwoFreq1 = 1, kTwoFreq2, kTwoDur1, kTwoDur2, kTwoGap, kTwoText, kTwoTolerance,
    kTwoFirstFlag  // Led, Icon, Alert, Stun, Revive follow
};
constexpr int kTwoToneTxColumns = 7;   // with the row header
constexpr int kTwoToneRxColumns = 13;

// One row as its cells show it. Tolerance and the flags belong to the RX list.
struct TwoToneCode {
    std::string freq1, freq2, dur1, dur2, gap, text, tolerance;
    FlagCells flags;

    // The cell of a grid column (1..12); empty for column 0 and beyond.
    std::string Cell(int column) const;
    void SetCell(int column, const std::string& value);
    friend bool operator==(const TwoToneCode&, const TwoToneCode&) = default;
};

// RX row labels "S", "G", "I".
const char* TwoToneRxLabel(int index);

TwoToneCode ReadTwoToneTx(const CRadioImage& image, int index);
void WriteTwoToneTx(CRadioImage& image, int index, const TwoToneCode& code);
// Reads a row with its single-tone flag from 8240: a single tone shows its
// two saved halves as one duration again.
TwoToneCode ReadTwoToneRx(const CRadioImage& image, int index);
// Writes the three RX rows and the single-tone flags. Each tone gets its
// period; a row with one tone is stored with Freq. 1 twice and its duration
// split into two halves. The rows themselves stay as they are.
void WriteTwoToneRxList(CRadioImage& image, const std::array<TwoToneCode, kTwoToneRxCount>& rows);

// The packed frequency field: "1000.0" <-> 10 00 0F, empty <-> FF FF FF.
std::string ReadTwoToneFrequency(const CRadioImage& image, int offset);
void WriteTwoToneFrequency(CRadioImage& image, int offset, const std::string& text);

// A duration halved for a single tone: the second half rounded to tenths,
// the first half what is left. In tenths of a second: 5 -> {2, 3}, 1 -> {0, 1}.
struct DurationSplit {
    int first = 0;
    int second = 0;
};
DurationSplit SplitDuration(double seconds);

// A typed frequency as its cell shows it ("%0.1f"), or nothing when it lies
// outside 288.5 ~ 3106.0 Hz.
std::optional<std::string> TwoToneFrequencyText(const std::string& typed);

// Whether a double-click or Enter opens this cell of the row.
bool TwoToneCellOpens(const TwoToneCode& row, int column, bool rx);

// A new frequency (already formatted and checked) committed to Freq. 1 or
// Freq. 2 of a row (row number 1..8, or 1..3 in the RX list). A tone that
// was not there before gets its defaults.
void CommitTwoToneFrequency(TwoToneCode& row, int column, const std::string& text, bool rx, int rowNumber);

// Chooser lists of the cells.
std::vector<std::string> TwoToneDurationList();   // 0.1 .. 10.0
std::vector<std::string> TwoToneGapList();        // 0.0 .. 1.0
std::vector<std::string> TwoToneToleranceList();  // 0.5 .. 10.0

}  // namespace k900
