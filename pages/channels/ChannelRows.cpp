/*
 * Turns channel slots into tab-separated text rows, and pasted rows back into slot fields.
 * ChannelRowLine renders one slot from DecodeChannel's cells. On paste, a line goes through
 * SplitRowLine, IsHeadLine lets the caller skip a spreadsheet's head row, and ParseChannelRow
 * checks the cells against the image's model into a ChannelRowValues. StoreChannelRow then writes
 * those values into one slot and leaves bytes that no column covers as they were. StoreChannelRow
 * does not look at the refusal text itself.
 */
#include "ChannelRows.h"

#include "image/FiveToneFormats.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "image/ToneTables.h"

#include <cctype>
#include <cstdio>

namespace k900 {

namespace {

// Cell index of a grid column.
constexpr int Cell(int col)
{
    // RowCells starts at the RX Freq. column, so kColRxFreq maps to cell 0 and each later column
    // to the next cell.
    return col - kColRxFreq;
}

// Drops leading and trailing whitespace; the unsigned char cast keeps isspace defined for bytes
// above 127. An all-blank cell gives an empty string.
std::string Trim(const std::string& s)
{
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && std::isspace(static_cast<unsigned char>(s[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(s[last - 1]))) --last;
    return s.substr(first, last - first);
}

std::string Upper(std::string s)
{
    // Uses the same cast as Trim, so cell values compare without regard to case, e.g. "on" matches
    // "ON".
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// ON or OFF (any case); empty takes the default. False when it is neither.
bool ParseOnOff(const std::string& cell, bool& value)
{
    const std::string u = Upper(cell);
    // An empty cell leaves value as the caller set it, which is the ChannelRowValues default.
    if (u.empty()) return true;
    if (u != "ON" && u != "OFF") return false;
    value = u == "ON";
    return true;
}

// A frequency cell read as every import reads it; the reason when it
// cannot be stored.
std::string ParseFrequencyCell(int model, const std::string& cell, std::string& value, int& step)
{
    // ReadFrequencyText does the band and step checks; any problem text it gives is passed back
    // for the refusal message.
    const FrequencyReading f = ReadFrequencyText(model, cell);
    if (!f.problem.empty()) return f.problem;
    // The digits are split after the third, e.g. digits 14652500 give "146.52500". value and step
    // are set only on success.
    value = f.digits.substr(0, 3) + "." + f.digits.substr(3);
    step = f.step;
    return {};
}

// The tone code and inversion of a tone cell, read as every import reads it
// ("67.0" or the cell's own "CTCSS: 67.0"); empty is OFF.
bool ParseToneCell(const CRadioImage& image, const std::string& cell, std::uint8_t& code, bool& inverted)
{
    // An empty cell leaves code and inverted at their defaults of 0 and false, which is OFF.
    if (cell.empty()) return true;
    int c = 0;
    if (!ParseToneText(image, cell, c, inverted)) return false;
    // Narrowed to a byte, the width that WriteToneCode takes.
    code = static_cast<std::uint8_t>(c);
    return true;
}

}  // namespace

std::string ChannelRowLine(const CRadioImage& image, int groupIndex, int channelIndex)
{
    const ChannelCells cells = DecodeChannel(image, groupIndex, channelIndex);
    // An empty RX cell marks an empty slot, which yields an empty line rather than a row of blank
    // cells.
    if (cells[kColRxFreq].empty()) return {};
    std::string line;
    // Here the cells are indexed by column, unlike RowCells, and each cell after the first gets a
    // tab in front of it.
    for (int c = kColRxFreq; c < kChannelColumns; ++c) {
        if (c > kColRxFreq) line += '\t';
        line += cells[c];
    }
    return line;
}

RowCells SplitRowLine(const std::string& line)
{
    RowCells cells;
    std::size_t start = 0;
    // Reads at most cells.size() cells. A line with fewer tabs leaves the rest empty, and anything
    // after the last wanted cell is ignored. E.g. "145.5\t\tX" gives cell 0 "145.5", cell 1 "" and
    // cell 2 "X".
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t tab = line.find('\t', start);
        cells[i] = Trim(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cells;
}

bool IsHeadLine(const RowCells& cells)
{
    // Exact, case-sensitive match of the two trimmed head texts; no other cell is looked at.
    return cells[Cell(kColRxFreq)] == "RX Freq." && cells[Cell(kColTxFreq)] == "TX Freq.";
}

ChannelRowValues ParseChannelRow(const CRadioImage& image, const RowCells& cells)
{
    ChannelRowValues row;
    const int model = image.ModelCode();
    const auto cell = [&](int col) -> const std::string& { return cells[static_cast<std::size_t>(Cell(col))]; };
    // Sets the reason and returns the row as filled so far. Checks run in column order, and the
    // first failure wins.
    const auto refuse = [&](const std::string& why) {
        row.refusal = why;
        return row;
    };

    if (cell(kColRxFreq).empty()) return refuse("it has no RX frequency.");
    if (const std::string why = ParseFrequencyCell(model, cell(kColRxFreq), row.rx, row.rxStep); !why.empty())
        return refuse("the RX frequency " + why + ".");
    // An empty TX cell copies RX and its step, giving a simplex channel.
    if (cell(kColTxFreq).empty()) {
        row.tx = row.rx;
        row.txStep = row.rxStep;
    } else if (const std::string why = ParseFrequencyCell(model, cell(kColTxFreq), row.tx, row.txStep); !why.empty()) {
        return refuse("the TX frequency " + why + ".");
    }
    if (!ParseToneCell(image, cell(kColRxTone), row.rxTone, row.rxInverted))
        return refuse("the RX sub-audio " + cell(kColRxTone) + " is not a tone of the list.");
    if (!ParseToneCell(image, cell(kColTxTone), row.txTone, row.txInverted))
        return refuse("the TX sub-audio " + cell(kColTxTone) + " is not a tone of the list.");

    // On a narrow model an empty Space cell means N and an empty Power cell means L; on other
    // models they mean W and H.
    const bool narrowModel = IsNarrowModel(model);
    const std::string space = Upper(cell(kColSpace));
    if (space.empty()) row.narrow = narrowModel;
    else if (space == "N" || space == "W") row.narrow = space == "N";
    else return refuse("the space " + cell(kColSpace) + " is not W or N.");

    const std::string power = Upper(cell(kColPower));
    // M passes only when HasMediumPower holds for the model; any text other than H, L or that M is
    // refused.
    if (power.empty()) row.power = narrowModel ? "L" : "H";
    else if (power == "H" || power == "L" || (power == "M" && HasMediumPower(model))) row.power = power;
    else return refuse("the power " + cell(kColPower) + " is not one of this model.");

    if (!ParseOnOff(cell(kColScan), row.scan)) return refuse("SL is not ON or OFF.");
    if (!ParseOnOff(cell(kColLookback), row.lookback)) return refuse("LB is not ON or OFF.");
    if (!ParseOnOff(cell(kColBclo), row.bclo)) return refuse("BCLO is not ON or OFF.");
    if (!ParseOnOff(cell(kColMIdle), row.mIdle)) return refuse("M.IDLE is not ON or OFF.");
    if (!ParseOnOff(cell(kColScr), row.scr)) return refuse("SCR is not ON or OFF.");

    // Longer names are cut to kNameWidth characters without a refusal.
    row.name = cell(kColName).substr(0, kNameWidth);

    const std::string signaling = Upper(cell(kColSignaling));
    // An empty cell and NONE both give -1; any other unlisted text is refused.
    if (signaling.empty() || signaling == "NONE") row.signalingType = -1;
    else if (signaling == "DTMF") row.signalingType = 0;
    else if (signaling == "2-TONE") row.signalingType = 1;
    else if (signaling == "5-TONE") row.signalingType = 2;
    else return refuse("the signaling " + cell(kColSignaling) + " is not None, DTMF, 2-Tone or 5-Tone.");
    return row;
}

void StoreChannelRow(CRadioImage& image, int groupIndex, int channelIndex, const ChannelRowValues& row,
                     int signalingValue)
{
    // A negative offset means the slot has no record, and nothing is written.
    const int rec = image.ChannelRecordOffset(groupIndex, channelIndex);
    if (rec < 0) return;
    // model drives the power loop below. Each pass reads the bits and stops once their text equals
    // row.power; otherwise it writes the bits NextPower gives. There are at most three passes.
    const int model = image.ModelCode();
    // As typing does: every cell's field is written, the rest of the slot
    // (the signaling settings of the Signaling Option) stays.
    image.WriteFrequency(groupIndex, channelIndex, true, row.rx);
    image.WriteStepCode(groupIndex, channelIndex, true, row.rxStep);
    image.WriteFrequency(groupIndex, channelIndex, false, row.tx);
    image.WriteStepCode(groupIndex, channelIndex, false, row.txStep);
    image.WriteToneCode(groupIndex, channelIndex, true, row.rxTone);
    image.WriteToneCode(groupIndex, channelIndex, false, row.txTone);
    WriteRecordBits(image, groupIndex, channelIndex, kRxInvertedBits, row.rxInverted);
    WriteRecordBits(image, groupIndex, channelIndex, kTxInvertedBits, row.txInverted);
    // The Space, SL, LB, BCLO, M.IDLE and SCR values go through the per-slot settings under
    // ColumnSettingKey of their column, as the same ON/OFF, N/W text the grid shows.
    const ChannelSlotSettings settings(image, groupIndex, channelIndex);
    const auto store = [&](int column, const std::string& text) {
        settings.Write(image, ColumnSettingKey(column), text);
    };
    const auto onOff = [](bool on) { return std::string(on ? "ON" : "OFF"); };
    store(kColSpace, row.narrow ? "N" : "W");
    // The power cycle from H, so that the model's own rule sets the bits.
    for (int step = 0; step < 3 && PowerText(model, ReadPowerBits(image, groupIndex, channelIndex)) != row.power;
         ++step)
        WritePowerBits(image, groupIndex, channelIndex,
                       NextPower(model, PowerText(model, ReadPowerBits(image, groupIndex, channelIndex)),
                                 ReadPowerBits(image, groupIndex, channelIndex)));
    store(kColScan, onOff(row.scan));
    store(kColLookback, onOff(row.lookback));
    store(kColBclo, onOff(row.bclo));
    store(kColMIdle, onOff(row.mIdle));
    store(kColScr, onOff(row.scr));
    // An empty name gets "CH n" with n one more than channelIndex, e.g. index 4 is stored as "CH
    // 5".
    image.WriteChannelName(groupIndex, channelIndex,
                           row.name.empty() ? "CH " + std::to_string(channelIndex + 1) : row.name);
    // The signaling nibble takes the caller's value, not row.signalingType.
    WriteRecordBits(image, groupIndex, channelIndex, kSignalingBits, signalingValue);
    // Called after every field has been written, so it works on the record in its final state.
    NormaliseModelBitOf(image, groupIndex, channelIndex);
}

}  // namespace k900
