/*
 * Reads and writes the 2-tone TX and RX code lists as rows of cell texts for the grid, and holds
 * the rules the grid follows while they are edited. Each entry is found by setting name
 * ("two_tone.tx_codes[3].", "two_tone.rx_codes.g."), and its fields are placed through
 * SettingOffset, SettingWidth and the setting field readers and writers. A row whose text is empty
 * holds no code, and its other cells stay empty. An RX row can be single tone: its two stored
 * durations are shown joined as one, and writing splits that duration again with SplitDuration.
 * The RX list is written as all three rows at once, because the single-tone byte is shared.
 */
#include "TwoToneCodes.h"

#include "RadioImage.h"
#include "SettingFields.h"
#include "ToneTables.h"

namespace k900 {

namespace {

constexpr const char* kRxKeys[kTwoToneRxCount] = {"s", "g", "i"};

std::string TxEntry(int index) { return "two_tone.tx_codes[" + std::to_string(index) + "]."; }
std::string RxEntry(int index) { return std::string("two_tone.rx_codes.") + kRxKeys[index] + "."; }
int At(const std::string& name) { return SettingOffset(name); }

// Durations are stored in tenths minus one, the gap in tenths.
std::string DurationText(int byte) { return OneDecimal((byte + 1) * 0.1); }
std::string GapText(int byte) { return OneDecimal(byte * 0.1); }
// The tenths are truncated toward zero, not rounded.
int Tenths(const std::string& cell) { return static_cast<int>(CellNumber(cell) * 10); }
std::uint8_t DurationByte(const std::string& cell)
{
    // An empty cell stores 0; "0.5" stores 4.
    return cell.empty() ? 0 : static_cast<std::uint8_t>(Tenths(cell) - 1);
}
std::uint8_t GapByte(const std::string& cell)
{
    return cell.empty() ? 0 : static_cast<std::uint8_t>(Tenths(cell));
}

// Frequencies and durations common to both lists.
void ReadTones(const CRadioImage& image, const std::string& entry, TwoToneCode& c)
{
    c.freq1 = ReadTwoToneFrequency(image, At(entry + "freq1"));
    // A duration is read only when its frequency text is not empty, and the gap only when both
    // frequencies are there.
    if (!c.freq1.empty()) c.dur1 = DurationText(ReadSettingField(image, entry + "dur1"));
    c.freq2 = ReadTwoToneFrequency(image, At(entry + "freq2"));
    if (!c.freq2.empty()) c.dur2 = DurationText(ReadSettingField(image, entry + "dur2"));
    if (!c.freq1.empty() && !c.freq2.empty()) c.gap = GapText(ReadSettingField(image, entry + "gap"));
}

}  // namespace

std::string TwoToneCode::Cell(int column) const
{
    switch (column) {
    case kTwoFreq1: return freq1;
    case kTwoFreq2: return freq2;
    case kTwoDur1: return dur1;
    case kTwoDur2: return dur2;
    case kTwoGap: return gap;
    case kTwoText: return text;
    case kTwoTolerance: return tolerance;
    default: break;
    }
    // Columns after the named ones are the five flag cells, starting at kTwoFirstFlag; any other
    // column gives empty text.
    const int flag = column - kTwoFirstFlag;
    return flag >= 0 && flag < kFlagCount ? flags[flag] : std::string();
}

void TwoToneCode::SetCell(int column, const std::string& value)
{
    switch (column) {
    case kTwoFreq1: freq1 = value; return;
    case kTwoFreq2: freq2 = value; return;
    case kTwoDur1: dur1 = value; return;
    case kTwoDur2: dur2 = value; return;
    case kTwoGap: gap = value; return;
    case kTwoText: text = value; return;
    case kTwoTolerance: tolerance = value; return;
    default: break;
    }
    const int flag = column - kTwoFirstFlag;
    if (flag >= 0 && flag < kFlagCount) flags[flag] = value;
}

const char* TwoToneRxLabel(int index)
{
    static const char* const labels[kTwoToneRxCount] = {"S", "G", "I"};
    return index >= 0 && index < kTwoToneRxCount ? labels[index] : "";
}

std::string ReadTwoToneFrequency(const CRadioImage& image, int offset)
{
    return image.ReadPackedDigits(offset, kTwoToneFrequencyDigits, true);
}

void WriteTwoToneFrequency(CRadioImage& image, int offset, const std::string& text)
{
    image.WritePackedDigits(offset, text, kTwoToneFrequencyDigits, true);
}

TwoToneCode ReadTwoToneTx(const CRadioImage& image, int index)
{
    const std::string entry = TxEntry(index);
    TwoToneCode c;
    c.text = image.ReadText(At(entry + "text"), SettingWidth(entry + "text"));
    // Empty text means no code, so the tones are not read even if their bytes hold digits.
    if (c.text.empty()) return c;
    ReadTones(image, entry, c);
    return c;
}

void WriteTwoToneTx(CRadioImage& image, int index, const TwoToneCode& c)
{
    const std::string entry = TxEntry(index);
    // Every field is written even when its cell is empty: empty durations and the empty gap store
    // 0.
    WriteTwoToneFrequency(image, At(entry + "freq1"), c.freq1);
    WriteTwoToneFrequency(image, At(entry + "freq2"), c.freq2);
    WriteSettingField(image, entry + "dur1", DurationByte(c.dur1));
    WriteSettingField(image, entry + "dur2", DurationByte(c.dur2));
    WriteSettingField(image, entry + "gap", GapByte(c.gap));
    image.WriteText(At(entry + "text"), c.text, SettingWidth(entry + "text"));
}

TwoToneCode ReadTwoToneRx(const CRadioImage& image, int index)
{
    const std::string entry = RxEntry(index);
    TwoToneCode c;
    c.text = image.ReadText(At(entry + "text"), SettingWidth(entry + "text"));
    if (c.text.empty()) return c;
    ReadTones(image, entry, c);
    if (ReadSettingField(image, entry + "single_tone")) {
        if (!c.dur1.empty()) {
            // A single tone shows the two stored durations joined: stored 4 and 4 gives (4+4+1) %
            // 256 = 9, which reads "1.0". The second frequency, its duration and the gap are then
            // hidden.
            const int sum =
                (ReadSettingField(image, entry + "dur1") + ReadSettingField(image, entry + "dur2") + 1) % 256;
            c.dur1 = DurationText(sum);
        }
        c.freq2.clear();
        c.dur2.clear();
        c.gap.clear();
    }
    // 0 is no tolerance at all: show nothing rather than what the cell held before.
    const int tolerance = ReadSettingField(image, entry + "tolerance");
    // The tolerance is stored in halves: 6 reads "3.0".
    if (tolerance != 0) c.tolerance = OneDecimal(tolerance * 0.5);
    c.flags = ReadFlagCells(image, entry);
    return c;
}

void WriteTwoToneRxList(CRadioImage& image, const std::array<TwoToneCode, kTwoToneRxCount>& rows)
{
    // The single-tone byte holds the three flags alone: its other bits are cleared.
    image.WriteByte(At(RxEntry(0) + "single_tone"), 0);
    for (int k = 0; k < kTwoToneRxCount; ++k) {
        const TwoToneCode& c = rows[k];
        const std::string entry = RxEntry(k);
        // A row with no second frequency stores the first frequency in both places.
        const std::string& f2 = c.freq2.empty() ? c.freq1 : c.freq2;
        // Each frequency owns its three digit bytes and then its tone period.
        const std::vector<OwnedBits>& freq1 = SettingBits(entry + "freq1");
        const std::vector<OwnedBits>& freq2 = SettingBits(entry + "freq2");
        WriteTwoToneFrequency(image, freq1.front().offset, c.freq1);
        // The period word starts one byte before the last byte the frequency owns, right after the
        // three digit bytes. An empty frequency gets period 0.
        image.WriteWord(freq1.back().offset - 1, TonePeriod(CellNumber(c.freq1)));
        WriteTwoToneFrequency(image, freq2.front().offset, f2);
        image.WriteWord(freq2.back().offset - 1, TonePeriod(CellNumber(f2)));

        std::uint8_t dur1 = DurationByte(c.dur1);
        std::uint8_t dur2 = DurationByte(c.dur2);
        bool single = false;
        // A first duration with no second marks the row single tone. The shown duration is split
        // into two stored halves, each stored as tenths minus one.
        if (!c.dur1.empty() && c.dur2.empty()) {
            const DurationSplit split = SplitDuration(CellNumber(c.dur1));
            dur1 = static_cast<std::uint8_t>(split.first - 1);
            dur2 = static_cast<std::uint8_t>(split.second - 1);
            single = true;
        }
        WriteSettingField(image, entry + "single_tone", single);
        WriteSettingField(image, entry + "dur1", dur1);
        WriteSettingField(image, entry + "dur2", dur2);
        WriteSettingField(image, entry + "gap", GapByte(c.gap));
        WriteSettingField(image, entry + "tolerance",
                          static_cast<std::uint8_t>(static_cast<int>(CellNumber(c.tolerance) * 10 / 5)));
        image.WriteText(At(entry + "text"), c.text, SettingWidth(entry + "text"));
        // A row with no code has empty flag cells, which write an Actions byte of 0.
        WriteFlagCells(image, entry, c.flags);
    }
}

DurationSplit SplitDuration(double seconds)
{
    DurationSplit split;
    // Half of 0.9 lies just above 0.45, so the second half gets 5 tenths. The first half gets what
    // is left, 4 tenths, so the two always add up to the whole.
    split.second = RoundToTenths(seconds / 2);
    split.first = RoundToTenths(seconds - split.second / 10.0);
    return split;
}

std::optional<std::string> TwoToneFrequencyText(const std::string& typed)
{
    const double hz = CellNumber(typed);
    // Text that is not a number reads as 0 and is refused along with values outside 288.5..3106.0
    // Hz; "1000" gives "1000.0".
    if (hz < kTwoToneMinHz || hz > kTwoToneMaxHz) return std::nullopt;
    return OneDecimal(hz);
}

bool TwoToneCellOpens(const TwoToneCode& row, int column, bool rx)
{
    const bool has1 = !row.freq1.empty();
    const bool has2 = !row.freq2.empty();
    switch (column) {
    case kTwoFreq1: return true;
    case kTwoFreq2: return has1;
    case kTwoDur1: return has1;
    case kTwoDur2: return has2;
    case kTwoGap: return has1 && has2;
    case kTwoText: return has1 || has2;
    case kTwoTolerance: return rx && (has1 || has2);
    default: break;
    }
    // Flag cells open only in the RX lists, as the tolerance does.
    return rx && column >= kTwoFirstFlag && column < kTwoFirstFlag + kFlagCount;
}

void CommitTwoToneFrequency(TwoToneCode& row, int column, const std::string& text, bool rx, int rowNumber)
{
    if (column != kTwoFreq1 && column != kTwoFreq2) return;
    // When a frequency cell is filled for the first time, defaults are set. The cell two columns
    // after it gets "0.5". The gap gets "0.0" if the other frequency is there; otherwise, in an RX
    // row, the tolerance gets "3.0" and all flags "OFF". An empty text becomes "2TONE" with the
    // row number.
    if (row.Cell(column).empty()) {
        row.SetCell(column + 2, "0.5");
        const std::string& other = column == kTwoFreq1 ? row.freq2 : row.freq1;
        if (!other.empty()) {
            row.gap = "0.0";
        } else if (rx) {
            row.tolerance = "3.0";
            row.flags = FlagsOff();
        }
        if (row.text.empty()) row.text = "2TONE " + std::to_string(rowNumber);
    }
    // The frequency is stored last, after the check of whether its cell was empty.
    row.SetCell(column, text);
}

std::vector<std::string> TwoToneDurationList()
{
    return SettingChoices("two_tone.tx_codes[0].dur1");
}

std::vector<std::string> TwoToneGapList()
{
    return SettingChoices("two_tone.tx_codes[0].gap");
}

std::vector<std::string> TwoToneToleranceList()
{
    // The stored 0 is no tolerance, which the chooser does not offer.
    std::vector<std::string> list = SettingChoices("two_tone.rx_codes.s.tolerance");
    if (!list.empty()) list.erase(list.begin());
    return list;
}

}  // namespace k900
