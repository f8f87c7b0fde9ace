// What the Alignment Window shows and edits of the 128-byte alignment block,
// by model: its fields, the block byte each one shows, the spin ranges, the
// radio information texts, and Apply adjustments. Plain C++.
#pragma once

#include "image/RadioImage.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace k900 {

using AlignmentBlock = std::array<std::uint8_t, kAlignmentSize>;

enum class AlignmentGroup { ToneDevN, ToneDevS, MaxDevN, MaxDevS, TxPowerHigh, TxPowerMiddle, TxPowerLow };

struct AlignmentField {
    AlignmentGroup group;
    const char* label;       // "CTCSS 100.0 Hz", "LOW BAND", ...
    int valueId;             // value field
    int spinId;
    int referenceId;
    int band;                // 0 LOW, 1 MIDDLE, 2 HIGH; -1 for a tone deviation value
    int toneIndex;           // block index of a tone deviation value
};

// Every adjustable field, groups in the order of the window.
const std::vector<AlignmentField>& AlignmentFields();

// Rows of the block (16 bytes each).
constexpr int kRowStatic = 0;
constexpr int kRowModS = 1;
constexpr int kRowModN = 2;
constexpr int kRowTxHigh = 3;
constexpr int kRowTxMiddle = 4;
constexpr int kRowTxLow = 5;

// The row a band field moves on this model; -1 when the field is not used
// ("TX POWER(MIDDLE)" off the three-power models).
int AlignmentRow(const AlignmentField& field, int model);
// The block byte the field shows: the tone value's byte, or the band's
// representative point (0, 8, 15); -1 when not used.
int AlignmentIndex(const AlignmentField& field, int model);

struct SpinRange {
    int low;
    int high;
};
SpinRange AlignmentRange(const AlignmentField& field, int model);

// Radio information: "MODEL" and the three band texts; empty for an unknown model.
struct RadioInformation {
    std::string model, lowBand, middleBand, highBand;
};
RadioInformation AlignmentRadioInformation(int model);
// "1.19" for 0x19.
std::string FirmwareText(std::uint8_t firmware);

// Values of the value fields by valueId. Tone deviation values are stored
// as they are; a band value moves its whole band, modulo 256, so that its
// representative point gets the value.
void ApplyAdjustments(AlignmentBlock& block, int model, const std::map<int, int>& values);

}  // namespace k900
