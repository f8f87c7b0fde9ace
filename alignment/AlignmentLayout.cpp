/*
 * Describes the alignment block as 16-byte rows of points for each radio model, and moves values
 * between that block and the Alignment Window's fields. AlignmentFields is the fixed table of
 * fields. AlignmentRow and AlignmentIndex map a field to the block byte it shows. AlignmentRange
 * picks its spin limits. ApplyAdjustments writes the entered values back. Tone deviation fields
 * address one block byte directly, while band fields address a representative point inside one of
 * three band spans of a row.
 */
#include "AlignmentLayout.h"

#include "image/Models.h"

#include <cstdio>

namespace k900 {

namespace {

constexpr int kPointsPerRow = 16;
struct BandPoints {
    int first, last, representative;
};
// Each band spans points first..last of a row, and the three spans cover points 0 to 15 once each.
// The representative point is the one the window shows and the one an entered value is matched
// against.
constexpr BandPoints kBands[3] = {{0, 4, 0}, {5, 10, 8}, {11, 15, 15}};

bool IsVhf(int model)
{
    return model == kQV30DA || model == kQV30DB || model == kQV30NA;
}

}  // namespace

const std::vector<AlignmentField>& AlignmentFields()
{
    using G = AlignmentGroup;
    // Built once, on the first call. Groups follow the window's order. Tone rows carry band -1 and
    // a toneIndex that is used directly as a block index. Band rows carry band 0, 1 or 2 and a
    // toneIndex of 0, which is never read for them.
    static const std::vector<AlignmentField> fields = {
        {G::ToneDevN, "CTCSS 100.0 Hz", 1362, 1374, 1375, -1, 13},
        {G::ToneDevN, "CTCSS 173.8 Hz", 1363, 1376, 1380, -1, 14},
        {G::ToneDevN, "CTCSS 225.7 Hz", 1364, 1377, 1381, -1, 15},
        {G::ToneDevN, "DCS 023", 1365, 1378, 1382, -1, 1},
        {G::ToneDevS, "VARIATION", 1361, 1379, 1383, -1, 2},
        {G::MaxDevN, "LOW BAND", 1389, 1401, 1413, 0, 0},
        {G::MaxDevN, "MIDDLE BAND", 1390, 1402, 1414, 1, 0},
        {G::MaxDevN, "HIGH BAND", 1391, 1403, 1415, 2, 0},
        {G::MaxDevS, "LOW BAND", 1392, 1404, 1416, 0, 0},
        {G::MaxDevS, "MIDDLE BAND", 1393, 1405, 1417, 1, 0},
        {G::MaxDevS, "HIGH BAND", 1394, 1406, 1418, 2, 0},
        {G::TxPowerHigh, "LOW BAND", 1398, 1410, 1422, 0, 0},
        {G::TxPowerHigh, "MIDDLE BAND", 1399, 1411, 1423, 1, 0},
        {G::TxPowerHigh, "HIGH BAND", 1400, 1412, 1424, 2, 0},
        {G::TxPowerMiddle, "LOW BAND", 1428, 1429, 1434, 0, 0},
        {G::TxPowerMiddle, "MIDDLE BAND", 1430, 1431, 1435, 1, 0},
        {G::TxPowerMiddle, "HIGH BAND", 1432, 1433, 1436, 2, 0},
        {G::TxPowerLow, "LOW BAND", 1395, 1407, 1419, 0, 0},
        {G::TxPowerLow, "MIDDLE BAND", 1396, 1408, 1420, 1, 0},
        {G::TxPowerLow, "HIGH BAND", 1397, 1409, 1421, 2, 0},
    };
    return fields;
}

int AlignmentRow(const AlignmentField& field, int model)
{
    switch (field.group) {
    case AlignmentGroup::ToneDevN:
    case AlignmentGroup::ToneDevS: return kRowStatic;
    case AlignmentGroup::MaxDevN: return kRowModN;
    case AlignmentGroup::MaxDevS: return kRowModS;
    case AlignmentGroup::TxPowerHigh: return kRowTxHigh;
    // A field without a row returns -1, and callers treat -1 as not used on this model. On narrow
    // models the low power values live in the middle power row.
    case AlignmentGroup::TxPowerMiddle: return HasMediumPower(model) ? kRowTxMiddle : -1;
    case AlignmentGroup::TxPowerLow: return IsNarrowModel(model) ? kRowTxMiddle : kRowTxLow;
    }
    return -1;
}

int AlignmentIndex(const AlignmentField& field, int model)
{
    if (field.band < 0) return field.toneIndex;
    const int row = AlignmentRow(field, model);
    // Example: the MIDDLE BAND field of MaxDevN sits on row kRowModN (2) with representative point
    // 8, so its index is 16 * 2 + 8 = 40.
    return row < 0 ? -1 : kPointsPerRow * row + kBands[field.band].representative;
}

SpinRange AlignmentRange(const AlignmentField& field, int model)
{
    const bool vhf = IsVhf(model);
    auto pick = [&](SpinRange v, SpinRange u) { return vhf ? v : u; };
    // The tone fields are told apart by their valueId from the table. The first pair is for VHF
    // models, the second for the others.
    switch (field.valueId) {
    case 1362: return pick({88, 148}, {77, 137});
    case 1363: return pick({78, 138}, {73, 133});
    case 1364: return pick({65, 125}, {105, 165});
    case 1365: return pick({85, 145}, {96, 156});
    case 1361: return pick({12, 52}, {17, 57});
    default: break;
    }
    static const SpinRange kMaxDevN[2][3] = {{{74, 114}, {55, 95}, {41, 81}}, {{83, 123}, {69, 109}, {55, 95}}};
    static const SpinRange kMaxDevS[2][3] = {{{169, 209}, {134, 174}, {100, 145}}, {{195, 235}, {167, 207}, {141, 181}}};
    static const SpinRange kTxHigh[2][3] = {{{9, 49}, {16, 56}, {22, 62}}, {{44, 84}, {28, 68}, {35, 75}}};
    static const SpinRange kTxLow[2][3] = {{{2, 22}, {4, 24}, {7, 27}}, {{5, 25}, {5, 25}, {13, 33}}};
    static const SpinRange kTxLowNarrow[2][3] = {{{10, 30}, {9, 29}, {21, 41}}, {{13, 33}, {14, 34}, {23, 43}}};
    const int column = vhf ? 0 : 1;
    // Tone fields are all caught by the switch above, so this clamp only keeps the table lookups
    // in bounds.
    const int band = field.band < 0 ? 0 : field.band;
    switch (field.group) {
    case AlignmentGroup::MaxDevN: return kMaxDevN[column][band];
    case AlignmentGroup::MaxDevS: return kMaxDevS[column][band];
    case AlignmentGroup::TxPowerHigh: return kTxHigh[column][band];
    case AlignmentGroup::TxPowerMiddle: return {0, 100};
    case AlignmentGroup::TxPowerLow:
        return model == kQV30NA || model == kQU30NA ? kTxLowNarrow[column][band] : kTxLow[column][band];
    default: return {0, 255};
    }
}

RadioInformation AlignmentRadioInformation(int model)
{
    RadioInformation info;
    info.model = ModelName(model);
    // An unknown model gives an empty name, and the band texts are left empty too.
    if (info.model.empty()) return info;
    if (IsVhf(model)) {
        info.lowBand = "136 ~ 146.25";
        info.middleBand = "146.25 ~ 161.25";
        info.highBand = "161.25 ~ 174";
    } else {
        info.lowBand = "400 ~ 422.5";
        info.middleBand = "422.5 ~ 452.5";
        info.highBand = "452.5 ~ 470";
    }
    return info;
}

std::string FirmwareText(std::uint8_t firmware)
{
    char text[16];
    // The byte is printed in hex after "1.", so 0x19 becomes "1.19". The longest result, "1.ff",
    // fits the buffer.
    std::snprintf(text, sizeof text, "1.%x", firmware);
    return text;
}

void ApplyAdjustments(AlignmentBlock& block, int model, const std::map<int, int>& values)
{
    const std::vector<AlignmentField>& fields = AlignmentFields();
    auto value = [&](int id, int& v) {
        const auto it = values.find(id);
        if (it == values.end()) return false;
        v = it->second;
        return true;
    };
    for (const AlignmentField& f : fields) {
        int v = 0;
        // Tone values are stored directly, truncated to a byte. Fields missing from the map are
        // left as they are.
        if (f.band < 0 && value(f.valueId, v)) block[static_cast<std::size_t>(f.toneIndex)] = static_cast<std::uint8_t>(v);
    }
    // Bands in the window's order: MAX DEV N, MAX DEV S, TX POWER(HIGH),
    // TX POWER(LOW), then TX POWER(MIDDLE).
    const AlignmentGroup order[] = {AlignmentGroup::MaxDevN, AlignmentGroup::MaxDevS, AlignmentGroup::TxPowerHigh,
                                    AlignmentGroup::TxPowerLow, AlignmentGroup::TxPowerMiddle};
    for (AlignmentGroup group : order) {
        for (const AlignmentField& f : fields) {
            int v = 0;
            const int row = AlignmentRow(f, model);
            // Tone groups are not in the order list, so every field reaching the next line has a
            // band of 0 to 2. Fields not used on this model, and fields without an entered value,
            // are skipped.
            if (f.group != group || row < 0 || !value(f.valueId, v)) continue;
            const BandPoints& b = kBands[f.band];
            const int base = kPointsPerRow * row;
            // The shift is measured against the representative byte as it is now. A group handled
            // earlier that moved the same row is therefore already included.
            const int shift = v - block[static_cast<std::size_t>(base + b.representative)];
            for (int p = b.first; p <= b.last; ++p) {
                std::uint8_t& byte = block[static_cast<std::size_t>(base + p)];
                // Example: representative 100 and value 105 give a shift of 5. A byte of 253 in
                // the same band becomes 258 & 0xFF = 2, and a shift of -5 turns 3 into 254.
                byte = static_cast<std::uint8_t>((byte + shift) & 0xFF);
            }
        }
    }
}

}  // namespace k900
