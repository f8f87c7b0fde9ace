/*
 * Maps the 2-Tone settings and code entries onto the radio image and holds the editing rules of
 * the code grids. Durations and gaps move between cell text and bytes in tenths of a second. RX
 * entries also store a tolerance in half steps, an actions byte and a period word from TonePeriod
 * for each tone. A one-tone RX code is stored as two halves of its duration across both duration
 * bytes, marked by its bit in a shared single-tone byte, which ReadTwoToneRx uses to add the
 * halves back. Cell and SetCell let the grids address the fields by column number.
 */
#include "TwoToneCodes.h"

#include "image/RadioImage.h"
#include "image/Settings.h"
#include "image/ToneTables.h"

namespace k900 {

namespace {

int TxEntry(int index) { return kTwoToneTxCodes + kTwoToneTxEntrySize * index; }
int RxEntry(int index) { return kTwoToneRxCodes + kTwoToneRxEntrySize * index; }
// RX entry 0 ("S") uses bit 0x04, entry 1 ("G") uses 0x02 and entry 2 ("I") uses 0x01.
std::uint8_t SingleToneBit(int rxIndex) { return static_cast<std::uint8_t>(0x04 >> rxIndex); }

// Durations are stored in tenths minus one, the gap in tenths.
std::string DurationText(int byte) { return OneDecimal((byte + 1) * 0.1); }
std::string GapText(int byte) { return OneDecimal(byte * 0.1); }
// The cell text times 10 is truncated, so "0.5" gives 5. DurationByte stores that as 4, and
// DurationText shows byte 4 as (4 + 1) x 0.1 = "0.5". An empty cell is stored as 0.
int Tenths(const std::string& cell) { return static_cast<int>(CellNumber(cell) * 10); }
std::uint8_t DurationByte(const std::string& cell)
{
    return cell.empty() ? 0 : static_cast<std::uint8_t>(Tenths(cell) - 1);
}
std::uint8_t GapByte(const std::string& cell)
{
    return cell.empty() ? 0 : static_cast<std::uint8_t>(Tenths(cell));
}

// Frequencies and durations common to both lists.
void ReadTones(const CRadioImage& image, int at, int freq1, int freq2, int dur1, int dur2, int gap,
               TwoToneCode& c)
{
    c.freq1 = ReadTwoToneFrequency(image, at + freq1);
    // A duration is shown only with its frequency, and the gap only when both tones are present.
    if (!c.freq1.empty()) c.dur1 = DurationText(image.ReadByte(at + dur1));
    c.freq2 = ReadTwoToneFrequency(image, at + freq2);
    if (!c.freq2.empty()) c.dur2 = DurationText(image.ReadByte(at + dur2));
    if (!c.freq1.empty() && !c.freq2.empty()) c.gap = GapText(image.ReadByte(at + gap));
}

}  // namespace

TwoToneSettings ReadTwoToneSettings(const CRadioImage& image)
{
    TwoToneSettings s;
    s.codeSquelch = image.TestFlag(kTwoToneSquelchByte, kTwoToneSquelchBit);
    s.firstToneDelay = image.ReadByte(kTwoToneFirstToneDelay);
    s.autoReset = image.ReadByte(kTwoToneAutoReset);
    s.remind = image.ReadByte(kTwoToneRemind);
    return s;
}

void WriteTwoToneSettings(CRadioImage& image, const TwoToneSettings& s)
{
    image.SetFlag(kTwoToneSquelchByte, kTwoToneSquelchBit, s.codeSquelch);
    image.WriteByte(kTwoToneFirstToneDelay, static_cast<std::uint8_t>(s.firstToneDelay));
    image.WriteByte(kTwoToneAutoReset, static_cast<std::uint8_t>(s.autoReset));
    image.WriteByte(kTwoToneRemind, static_cast<std::uint8_t>(s.remind));
}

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
    // Columns from kTwoFirstFlag on address the flag cells, and any other column gives an empty
    // text.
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
    const int at = TxEntry(index);
    TwoToneCode c;
    c.text = image.ReadText(at + kTwoTxText, kTwoToneTextWidth);
    // An entry with empty text is treated as unused, and its tones are not read.
    if (c.text.empty()) return c;
    ReadTones(image, at, kTwoTxFreq1, kTwoTxFreq2, kTwoTxDur1, kTwoTxDur2, kTwoTxGap, c);
    return c;
}

void WriteTwoToneTx(CRadioImage& image, int index, const TwoToneCode& c)
{
    const int at = TxEntry(index);
    WriteTwoToneFrequency(image, at + kTwoTxFreq1, c.freq1);
    WriteTwoToneFrequency(image, at + kTwoTxFreq2, c.freq2);
    image.WriteByte(at + kTwoTxDur1, DurationByte(c.dur1));
    image.WriteByte(at + kTwoTxDur2, DurationByte(c.dur2));
    image.WriteByte(at + kTwoTxGap, GapByte(c.gap));
    image.WriteText(at + kTwoTxText, c.text, kTwoToneTextWidth);
}

TwoToneCode ReadTwoToneRx(const CRadioImage& image, int index)
{
    const int at = RxEntry(index);
    TwoToneCode c;
    c.text = image.ReadText(at + kTwoRxText, kTwoToneTextWidth);
    if (c.text.empty()) return c;
    ReadTones(image, at, kTwoRxFreq1, kTwoRxFreq2, kTwoRxDur1, kTwoRxDur2, kTwoRxGap, c);
    // For single-tone entries the two stored halves are added back: bytes 4 and 4 give 4 + 4 + 1 =
    // 9, shown as "1.0". The second tone and the gap stay empty.
    if (image.TestFlag(kTwoToneSingleFlags, SingleToneBit(index))) {
        if (!c.dur1.empty()) {
            const int sum = (image.ReadByte(at + kTwoRxDur1) + image.ReadByte(at + kTwoRxDur2) + 1) % 256;
            c.dur1 = DurationText(sum);
        }
        c.freq2.clear();
        c.dur2.clear();
        c.gap.clear();
    }
    // 0 is no tolerance at all: show nothing rather than what the cell held before.
    const int tolerance = image.ReadByte(at + kTwoRxTolerance);
    // The byte counts half steps, so 6 shows as "3.0".
    if (tolerance != 0) c.tolerance = OneDecimal(tolerance * 0.5);
    c.flags = FlagTexts(image.ReadByte(at + kTwoRxActions));
    return c;
}

void WriteTwoToneRxList(CRadioImage& image, const std::array<TwoToneCode, kTwoToneRxCount>& rows)
{
    std::uint8_t single = 0;
    for (int k = 0; k < kTwoToneRxCount; ++k) {
        const TwoToneCode& c = rows[k];
        const int at = RxEntry(k);
        // A one-tone row stores its frequency in both tone slots.
        const std::string& f2 = c.freq2.empty() ? c.freq1 : c.freq2;
        WriteTwoToneFrequency(image, at + kTwoRxFreq1, c.freq1);
        image.WriteWord(at + kTwoRxPeriod1, TonePeriod(CellNumber(c.freq1)));
        WriteTwoToneFrequency(image, at + kTwoRxFreq2, f2);
        image.WriteWord(at + kTwoRxPeriod2, TonePeriod(CellNumber(f2)));

        std::uint8_t dur1 = DurationByte(c.dur1);
        std::uint8_t dur2 = DurationByte(c.dur2);
        // A first duration with no second duration marks a single tone. SplitDuration(1.0) gives 5
        // and 5 tenths, stored as bytes 4 and 4, and the row's bit is set in the single-tone byte.
        if (!c.dur1.empty() && c.dur2.empty()) {
            const DurationSplit split = SplitDuration(CellNumber(c.dur1));
            dur1 = static_cast<std::uint8_t>(split.first - 1);
            dur2 = static_cast<std::uint8_t>(split.second - 1);
            single |= SingleToneBit(k);
        }
        image.WriteByte(at + kTwoRxDur1, dur1);
        image.WriteByte(at + kTwoRxDur2, dur2);
        image.WriteByte(at + kTwoRxGap, GapByte(c.gap));
        // The tolerance text is multiplied by 2, so "3.0" is stored as 6 and an empty cell as 0,
        // which means no tolerance.
        image.WriteByte(at + kTwoRxTolerance, static_cast<std::uint8_t>(static_cast<int>(CellNumber(c.tolerance) * 10 / 5)));
        image.WriteText(at + kTwoRxText, c.text, kTwoToneTextWidth);
        image.WriteByte(at + kTwoRxActions, ActionsByte(c.flags));
    }
    // The shared byte is rewritten whole, so a row that is no longer single tone loses its bit.
    image.WriteByte(kTwoToneSingleFlags, single);
}

DurationSplit SplitDuration(double seconds)
{
    DurationSplit split;
    // The second half is half the duration, rounded to tenths, and the first is what remains, also
    // rounded; 1.0 s splits into 5 and 5 tenths.
    split.second = RoundToTenths(seconds / 2);
    split.first = RoundToTenths(seconds - split.second / 10.0);
    return split;
}

std::optional<std::string> TwoToneFrequencyText(const std::string& typed)
{
    const double hz = CellNumber(typed);
    // Text outside the allowed range gives no value, and unparseable text reads as 0 and is
    // checked like any other number. Otherwise the number is shown with one decimal.
    if (hz < kTwoToneMinHz || hz > kTwoToneMaxHz) return std::nullopt;
    return OneDecimal(hz);
}

bool TwoToneCellOpens(const TwoToneCode& row, int column, bool rx)
{
    const bool has1 = !row.freq1.empty();
    const bool has2 = !row.freq2.empty();
    switch (column) {
    case kTwoFreq1: return true;
    // Each column opens only once what it depends on is filled. The second frequency and first
    // duration need the first frequency, and the gap needs both. Tolerance and flags open on RX
    // rows only.
    case kTwoFreq2: return has1;
    case kTwoDur1: return has1;
    case kTwoDur2: return has2;
    case kTwoGap: return has1 && has2;
    case kTwoText: return has1 || has2;
    case kTwoTolerance: return rx && (has1 || has2);
    default: break;
    }
    return rx && column >= kTwoFirstFlag && column < kTwoFirstFlag + kFlagCount;
}

void CommitTwoToneFrequency(TwoToneCode& row, int column, const std::string& text, bool rx, int rowNumber)
{
    // Only the two frequency columns are handled.
    if (column != kTwoFreq1 && column != kTwoFreq2) return;
    // Defaults are filled only when this frequency cell was empty, and the cell two columns on
    // gets "0.5". If the other tone is present the gap becomes "0.0"; otherwise an RX row gets
    // tolerance "3.0" and all flags OFF. A blank text becomes "2TONE n".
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
