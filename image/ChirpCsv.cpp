/*
 * Imports a CHIRP-layout CSV channel list into one group of a radio image. ImportChirpCsv runs an
 * Importer on a copy of the image. ReadRows parses the text, finds the columns by header name and
 * has a RowReader turn each record into a PlanRow of plan cells or a recorded problem, then sorts
 * by Location. LeaveOutBeyondCapacity, ChoosePowerLevels and Apply follow in that order; Apply
 * writes the fitting rows as plan CSV, runs ImportChannelsCsv and maps its line-based problems
 * back to the rows. The caller's image is written only when no problem remains.
 */
#include "ChirpCsv.h"

#include "ChannelArea.h"
#include "ChirpPower.h"
#include "ChirpTone.h"
#include "CsvText.h"
#include "Models.h"
#include "RadioImage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>

namespace k900 {

namespace {

// The order matches kColumnNames, which is also the export's column order; kColumnCount sizes that
// table and ColumnIndex.
enum Column : int {
    kLocation, kName, kFrequency, kDuplex, kOffset, kTone, kRToneFreq, kCToneFreq, kDtcsCode, kDtcsPolarity,
    kRxDtcsCode, kCrossMode, kMode, kTStep, kSkip, kPower, kComment, kUrCall, kRpt1Call, kRpt2Call, kDvCode, kColumnCount
};

constexpr const char* kColumnNames[kColumnCount] = {
    "Location", "Name", "Frequency", "Duplex", "Offset", "Tone", "rToneFreq", "cToneFreq", "DtcsCode", "DtcsPolarity",
    "RxDtcsCode", "CrossMode", "Mode", "TStep", "Skip", "Power", "Comment", "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"};

// Run keeps at most this many problems and adds one closing "and more" entry after them.
constexpr std::size_t kMaxProblems = 100;

// Casts to unsigned char first, since std::tolower is undefined for the negative values a char can
// hold.
std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool SameText(const std::string& a, const std::string& b)
{
    return Lower(a) == Lower(b);
}

// The cell of each column in a record, -1 when the header lacks the column.
using ColumnIndex = std::array<int, kColumnCount>;

// Each column takes the first header cell that names it in any case, so a repeated name keeps its
// first cell; "frequency,LOCATION" gives kFrequency 0 and kLocation 1.
ColumnIndex IndexOf(const CsvRecord& header)
{
    ColumnIndex index;
    index.fill(-1);
    for (std::size_t i = 0; i < header.cells.size(); ++i)
        for (int c = 0; c < kColumnCount; ++c)
            if (index[c] < 0 && SameText(header.cells[i], kColumnNames[c])) index[c] = static_cast<int>(i);
    return index;
}

// Hz of a CHIRP frequency cell: MHz with up to six decimals ("146.52",
// "446.006250", "146.52 MHz") or whole kHz ("12500 kHz"); -1 for anything else.
long long ChirpHz(std::string text)
{
    // A suffix is matched in any case, so "146.52 mhz" passes, but it needs its space: "146.52MHz"
    // fails the digit check and returns -1.
    long long unit = 1000000;
    if (text.size() > 4 && SameText(text.substr(text.size() - 4), " MHz")) {
        text.resize(text.size() - 4);
    } else if (text.size() > 4 && SameText(text.substr(text.size() - 4), " kHz")) {
        text.resize(text.size() - 4);
        unit = 1000;
        if (text.find('.') != std::string::npos) return -1;
    }
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    const auto digits = [](const std::string& t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Seven whole digits keep the product below the range of long long; more than six decimals
    // would be below one hertz, so both are refused.
    if ((whole.empty() && fraction.empty()) || whole.size() > 7 || fraction.size() > 6 || !digits(whole) ||
        !digits(fraction))
        return -1;
    const long long hz = (whole.empty() ? 0 : std::stoll(whole)) * unit;
    // The fraction is padded to six digits: "146.52" gives 146000000 + "520000" = 146520000 Hz,
    // and ".5" gives 500000 Hz.
    return fraction.empty() ? hz : hz + std::stoll((fraction + "000000").substr(0, 6));
}

// The RX and TX cells of our plan take MHz with five decimals.
std::string PlanFrequency(long long hz)
{
    char buf[32];
    // Keeps only tens of hertz, 446006250 to "446.00625"; Read refuses any frequency that is not a
    // multiple of 10 Hz first, so nothing is lost.
    std::snprintf(buf, sizeof buf, "%lld.%05lld", hz / 1000000, (hz % 1000000) / 10);
    return buf;
}

// A row as the cells of our plan, or the reason it cannot be a channel.
struct PlanRow {
    // The record's line in the text, which every problem of the row carries.
    int line = 0;
    // Stays 0 when the row is refused before its Location is read, so such a row sorts first.
    long long location = 0;
    std::string name;
    std::string fileName;    // the name as the list gives it, when it had to change
    std::string rx;
    std::string tx;
    std::string rxTone;
    std::string txTone;
    std::string space;
    std::string power;       // the list's cell until the levels are chosen
    std::string sl;
    // The reasons the row is left out; a row is fitting exactly when this is empty.
    std::vector<CsvProblem> unfit;
};

// Reads one record against the header's column index. It keeps references to the image, index and
// record, so it lives only within one pass of ReadRows' loop.
class RowReader {
public:
    RowReader(const CRadioImage& image, const ColumnIndex& index, const CsvRecord& record)
        : image_(image), index_(index), record_(record)
    {
    }
    // False with the reason in problem.
    bool Read(PlanRow& row);
    // Set by Fail: the column and reason of the failure that stopped Read.
    CsvProblem problem;

private:
    std::optional<std::string> Cell(Column c) const
    {
        // Read has already checked that the record reaches every found column, so the index below
        // is in range.
        if (index_[c] < 0) return std::nullopt;
        return record_.cells[static_cast<std::size_t>(index_[c])];
    }
    // Always returns false, so a check can end with return Fail(...).
    bool Fail(Column c, std::string reason)
    {
        problem = {record_.line, kColumnNames[c], std::move(reason)};
        return false;
    }
    bool Frequency(Column c, long long& hz);
    bool Ctcss(Column c, ChirpTone& tone);
    bool Dcs(Column c, bool inverted, ChirpTone& tone);
    bool Tones(PlanRow& row);

    const CRadioImage& image_;
    const ColumnIndex& index_;
    const CsvRecord& record_;
};

bool RowReader::Frequency(Column c, long long& hz)
{
    // A missing column reads as "", which ChirpHz refuses, so a "+" duplex without an Offset
    // column fails here.
    const std::string text = Cell(c).value_or("");
    hz = ChirpHz(text);
    if (hz < 0) return Fail(c, "\"" + text + "\" is not a frequency in MHz");
    return true;
}

// A CTCSS tone of the column; a list without the column has the tone in the
// other tone column, as CHIRP reads such a list.
bool RowReader::Ctcss(Column c, ChirpTone& tone)
{
    // Tone mode reads rToneFreq and TSQL reads cToneFreq; whichever is absent gives way to the
    // other, and if both are absent the problem names the fallback column.
    if (index_[c] < 0) c = c == kRToneFreq ? kCToneFreq : kRToneFreq;
    if (index_[c] < 0) return Fail(c, "the tone mode needs this column");
    const std::string text = *Cell(c);
    tone.kind = ChirpTone::Ctcss;
    tone.tenths = ParseToneTenths(text);
    if (tone.tenths < 0) return Fail(c, "\"" + text + "\" is not a tone in Hz");
    return true;
}

// A DCS code of the column; a list without RxDtcsCode (older CHIRP) receives
// on DtcsCode.
bool RowReader::Dcs(Column c, bool inverted, ChirpTone& tone)
{
    // Only the receive side falls back; a missing DtcsCode is a failure.
    if (c == kRxDtcsCode && index_[c] < 0) c = kDtcsCode;
    if (index_[c] < 0) return Fail(c, "the tone mode needs this column");
    const std::string text = *Cell(c);
    tone.kind = ChirpTone::Dcs;
    tone.code = ParseDcsCode(text);
    tone.inverted = inverted;
    if (tone.code < 0) return Fail(c, "\"" + text + "\" is not a DCS code such as 023");
    return true;
}

bool RowReader::Tones(PlanRow& row)
{
    const std::string mode = Cell(kTone).value_or("");
    // The polarity counts only where a side sends or receives DCS.
    std::string polarity = Lower(Cell(kDtcsPolarity).value_or(""));
    // An empty polarity counts as NN. Any other text is checked only when DCS is in use; otherwise
    // both inverted flags are simply false.
    if (polarity.empty()) polarity = "nn";
    const bool polarityKnown = polarity.size() == 2 && (polarity[0] == 'n' || polarity[0] == 'r') &&
                               (polarity[1] == 'n' || polarity[1] == 'r');
    const bool txInverted = polarityKnown && polarity[0] == 'r';
    const bool rxInverted = polarityKnown && polarity[1] == 'r';
    // Cross uses DCS when "dtcs" appears anywhere in its CrossMode cell, in any case.
    const bool usesDcs = SameText(mode, "DTCS") ||
                         (SameText(mode, "Cross") && Lower(Cell(kCrossMode).value_or("")).find("dtcs") != std::string::npos);
    if (usesDcs && !polarityKnown)
        return Fail(kDtcsPolarity, "\"" + Cell(kDtcsPolarity).value_or("") + "\" is not NN, NR, RN or RR");

    ChirpTone tx;
    ChirpTone rx;
    bool ok = true;
    // No tone mode leaves both sides at their default ChirpTone.
    if (mode.empty()) {
    } else if (SameText(mode, "Tone")) {
        ok = Ctcss(kRToneFreq, tx);
    } else if (SameText(mode, "TSQL")) {
        ok = Ctcss(kCToneFreq, tx) && Ctcss(kCToneFreq, rx);
    } else if (SameText(mode, "DTCS")) {
        // Both sides take the same DtcsCode but keep their own polarity letter, so "NR" receives
        // inverted only.
        ok = Dcs(kDtcsCode, txInverted, tx) && Dcs(kDtcsCode, rxInverted, rx);
    } else if (SameText(mode, "TSQL-R") || SameText(mode, "DTCS-R")) {
        return Fail(kTone, mode + " is reverse squelch (the speaker mutes on the tone), which this radio has not");
    } else if (SameText(mode, "Cross")) {
        std::string cross = Cell(kCrossMode).value_or("");
        if (cross.empty()) cross = "Tone->Tone";
        const auto arrow = cross.find("->");
        // A cell without "->" reads as "?", which the check below refuses. "DTCS->" gives a DCS
        // transmit side and no receive tone, and "->" alone is refused.
        const std::string txPart = arrow == std::string::npos ? "?" : Lower(cross.substr(0, arrow));
        const std::string rxPart = arrow == std::string::npos ? "?" : Lower(cross.substr(arrow + 2));
        const auto known = [](const std::string& p) { return p.empty() || p == "tone" || p == "dtcs"; };
        if (!known(txPart) || !known(rxPart) || (txPart.empty() && rxPart.empty()))
            return Fail(kCrossMode, "\"" + cross + "\" is not a cross mode such as Tone->DTCS");
        if (txPart == "tone") ok = Ctcss(kRToneFreq, tx);
        if (ok && txPart == "dtcs") ok = Dcs(kDtcsCode, txInverted, tx);
        if (ok && rxPart == "tone") ok = Ctcss(kCToneFreq, rx);
        // The receive code comes from RxDtcsCode, or from DtcsCode in a list without that column.
        if (ok && rxPart == "dtcs") ok = Dcs(kRxDtcsCode, rxInverted, rx);
    } else {
        return Fail(kTone, "\"" + mode + "\" is not a tone mode: empty, Tone, TSQL, DTCS or Cross");
    }
    if (!ok) return false;

    std::string reason;
    // ToneTextOf gives the plan's tone text, or an empty text with the reason set; the same reason
    // string serves both sides.
    row.txTone = ToneTextOf(image_, tx, reason);
    if (row.txTone.empty()) return Fail(kTone, "TX " + reason);
    row.rxTone = ToneTextOf(image_, rx, reason);
    if (row.rxTone.empty()) return Fail(kTone, "RX " + reason);
    return true;
}

bool RowReader::Read(PlanRow& row)
{
    row.line = record_.line;
    // Every column the header named must have a cell in this record: with the highest found index
    // at 20, a row of 20 cells fails.
    if (record_.cells.size() < static_cast<std::size_t>(*std::max_element(index_.begin(), index_.end()) + 1))
        return Fail(kLocation, "the row has " + std::to_string(record_.cells.size()) +
                                   " values, fewer than the header's columns");

    const std::string location = Cell(kLocation).value_or("");
    // At most nine digits keeps stoll in range; leading zeros are allowed.
    if (location.empty() || location.size() > 9 ||
        !std::all_of(location.begin(), location.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Fail(kLocation, "\"" + location + "\" is not a memory number");
    row.location = std::stoll(location);

    const std::string mode = Cell(kMode).value_or("");
    // An empty Mode leaves the plan's Space cell empty.
    if (SameText(mode, "FM")) row.space = "W";
    else if (SameText(mode, "NFM")) row.space = "N";
    else if (!mode.empty()) return Fail(kMode, mode + " is a mode this radio has not: it works FM (wide) and NFM (narrow)");

    long long rx = 0;
    if (!Frequency(kFrequency, rx)) return false;
    // The plan keeps five decimals of MHz, so 146.520001 (146520001 Hz) is refused here rather
    // than cut to 146.52.
    if (rx % 10 != 0)
        return Fail(kFrequency, Cell(kFrequency).value_or("") + " is on none of the 2.5, 3.125, 5 and 6.25 kHz steps");
    row.rx = PlanFrequency(rx);

    const std::string duplex = Lower(Cell(kDuplex).value_or(""));
    long long offset = 0;
    // Offset is read only when a duplex uses it; with "split" it is the transmit frequency itself.
    if ((duplex == "+" || duplex == "-" || duplex == "split") && !Frequency(kOffset, offset)) return false;
    long long tx = rx;
    if (duplex == "+") tx = rx + offset;
    else if (duplex == "-") tx = rx - offset;
    else if (duplex == "split") tx = offset;
    else if (duplex != "" && duplex != "off")
        return Fail(kDuplex, "\"" + *Cell(kDuplex) + "\" is not a duplex: empty, +, -, split or off");
    // "off" leaves the plan's TX cell empty.
    if (duplex == "off") {
        row.tx.clear();
    } else if (tx <= 0) {
        return Fail(kOffset, "the frequency less the offset is no frequency");
    } else if (tx % 10 != 0) {
        return Fail(kOffset, "TX " + std::to_string(tx) + " Hz is on none of the 2.5, 3.125, 5 and 6.25 kHz steps");
    } else {
        row.tx = PlanFrequency(tx);
    }

    if (!Tones(row)) return false;

    const std::string skip = Cell(kSkip).value_or("");
    // An empty Skip or P gives SL ON; S gives OFF.
    if (skip.empty() || SameText(skip, "P")) row.sl = "ON";
    else if (SameText(skip, "S")) row.sl = "OFF";
    else return Fail(kSkip, "\"" + skip + "\" is not a skip: empty, S or P");

    // The radio holds 8 printable ASCII characters; a longer or foreign name
    // is kept as far as it goes.
    const std::string name = Cell(kName).value_or("");
    // Printable ASCII is kept. A control byte, DEL or the lead byte of a UTF-8 sequence becomes
    // '?', and continuation bytes are dropped, so "Café" becomes "Caf?".
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x20 && byte < 0x7F) row.name += name[i];
        else if (byte < 0x80 || byte >= 0xC0) row.name += '?';   // one mark per character, not per UTF-8 byte
    }
    if (row.name.size() > kNameWidth) row.name.resize(kNameWidth);
    // A changed name keeps the list's text, so that Warn can report it.
    if (row.name != name) row.fileName = name;

    // Left raw here; ChoosePowerLevels rewrites the cell before Apply uses it.
    row.power = Cell(kPower).value_or("");
    return true;
}

std::map<std::string, std::string> PlanColumnsToChirp()
{
    // Turns the plan's column names in ImportChannelsCsv problems back into CHIRP's. TX maps to
    // Offset and both tone columns to Tone; an unmapped column is reported with no column.
    return {{"Slot", "Location"}, {"Name", "Name"}, {"RX", "Frequency"}, {"TX", "Offset"}, {"RX Tone", "Tone"},
            {"TX Tone", "Tone"},  {"Space", "Mode"}, {"Power", "Power"},  {"SL", "Skip"}};
}

// The i-th row becomes slot i + 1 and sits on line i + 2 after the header, which is how Apply
// finds the row behind each problem.
std::string PlanText(const std::vector<PlanRow*>& rows, int group)
{
    std::string out = "Group,Slot,Name,RX,TX,RX Tone,TX Tone,Space,Power,SL\n";
    int slot = 0;
    for (const PlanRow* row : rows) {
        for (const std::string& cell : {std::to_string(group), std::to_string(++slot), row->name, row->rx, row->tx,
                                        row->rxTone, row->txTone, row->space, row->power, row->sl})
            out += CsvField(cell) + ",";
        // Turns the row's trailing comma into its line end.
        out.back() = '\n';
    }
    return out;
}

// Run calls ReadRows, LeaveOutBeyondCapacity, ChoosePowerLevels, Apply and Warn in that order, all
// on image_, which is already a copy of the caller's image.
class Importer {
public:
    Importer(CRadioImage& image, const ChirpImportOptions& options) : image_(image), options_(options) {}
    ChirpImport Run(const std::string& text);

private:
    bool ReadRows(const std::string& text);
    void LeaveOutBeyondCapacity();
    bool Apply();
    void Warn();
    std::vector<PlanRow*> Fitting();

    CRadioImage& image_;
    const ChirpImportOptions options_;
    std::vector<PlanRow> rows_;
    ChirpImport result_;
};

bool Importer::ReadRows(const std::string& text)
{
    // The size is checked before parsing, so an oversized text is never read.
    if (text.size() > kMaxChannelCsvSize) {
        result_.problems.push_back(
            {0, {}, "the text is larger than " + std::to_string(kMaxChannelCsvSize / 1024) + " KiB; no channel list is that large"});
        return false;
    }
    const CsvText csv = ReadCsv(text);
    if (!csv.error.empty()) {
        result_.problems.push_back({csv.errorLine, {}, csv.error});
        return false;
    }
    if (csv.records.empty()) {
        result_.problems.push_back({0, {}, "the list is empty"});
        return false;
    }
    // The first record is the header; only Location and Frequency are required.
    const ColumnIndex index = IndexOf(csv.records.front());
    for (Column c : {kLocation, kFrequency}) {
        if (index[c] < 0) {
            result_.problems.push_back({csv.records.front().line, kColumnNames[c], "the header line has no such column"});
            return false;
        }
    }
    // A refused record still becomes a row that carries its problem, so every bad row is reported
    // in one pass.
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        PlanRow row;
        RowReader reader(image_, index, csv.records[r]);
        if (!reader.Read(row)) row.unfit.push_back(reader.problem);
        rows_.push_back(std::move(row));
    }
    if (rows_.empty()) {
        result_.problems.push_back({0, {}, "the list holds no channel"});
        return false;
    }
    // A stable sort keeps file order among rows with the same Location.
    std::stable_sort(rows_.begin(), rows_.end(), [](const PlanRow& a, const PlanRow& b) { return a.location < b.location; });
    return true;
}

// Points into rows_, which does not change size after ReadRows, so the pointers stay valid.
std::vector<PlanRow*> Importer::Fitting()
{
    std::vector<PlanRow*> out;
    for (PlanRow& row : rows_)
        if (row.unfit.empty()) out.push_back(&row);
    return out;
}

// The group has the slots that the other groups leave of the 255.
void Importer::LeaveOutBeyondCapacity()
{
    // With the other groups taking 200 of the 255 slots, this group has 55. Fitting rows are
    // counted in Location order and the 56th on are marked unfit; an already unfit row takes no
    // slot because the test short-circuits.
    const GroupCapacities capacities = ReadCapacities(image_);
    int others = 0;
    for (int g = 1; g <= kGroupCount; ++g)
        if (g != options_.group) others += capacities[g];
    int slot = 0;
    for (PlanRow& row : rows_) {
        if (!row.unfit.empty() || ++slot <= kChannelSlots - others) continue;
        row.unfit.push_back({row.line, "Location",
                             "no slot left for this row: group " + std::to_string(options_.group) + " has at most " +
                                 std::to_string(kChannelSlots - others) + " slots, as the other groups take " +
                                 std::to_string(others) + " of the " + std::to_string(kChannelSlots)});
    }
}

// Runs our plan's import over the rows that fit; a row it refuses is unfit.
// True when the image holds the channels.
bool Importer::Apply()
{
    // Each pass rebuilds the plan from the rows still fitting and imports it into a fresh copy, so
    // a refused pass leaves image_ as it was.
    static const std::map<std::string, std::string> columns = PlanColumnsToChirp();
    for (;;) {
        const std::vector<PlanRow*> fitting = Fitting();
        if (fitting.empty()) return false;
        CRadioImage work;
        work.CopyIn(image_.ImageData(), 0, 0, kImageSize);
        const std::vector<CsvProblem> problems =
            ImportChannelsCsv(PlanText(fitting, options_.group), work, GroupsWithoutRows::Keep);
        if (problems.empty()) {
            image_.CopyIn(work.ImageData(), 0, 0, kImageSize);
            result_.channels = static_cast<int>(fitting.size());
            return true;
        }
        bool rowFault = false;
        for (const CsvProblem& p : problems) {
            const std::size_t at = static_cast<std::size_t>(p.line) - 2;   // the plan's header is line 1
            if (p.line < 2 || at >= fitting.size()) {
                result_.problems.push_back(p);
                continue;
            }
            const auto column = columns.find(p.column);
            fitting[at]->unfit.push_back({fitting[at]->line, column == columns.end() ? std::string() : column->second, p.reason});
            rowFault = true;
        }
        // Without --skip-unfit the first pass tells every problem at once.
        if (!options_.skipUnfit || !rowFault) return false;
        // Only the final pass's general problems are kept.
        result_.problems.clear();
    }
}

// Slots are counted over Fitting in the same order as PlanText, so the warning names the slot the
// channel took.
void Importer::Warn()
{
    int slot = 0;
    for (const PlanRow* row : Fitting()) {
        ++slot;
        if (row->fileName.empty()) continue;
        result_.warnings.push_back({row->line, "Name",
                                    "channel " + std::to_string(options_.group) + "/" + std::to_string(slot) +
                                        " is named \"" + row->name + "\": the radio holds 8 ASCII characters of \"" +
                                        row->fileName + "\""});
    }
}

ChirpImport Importer::Run(const std::string& text)
{
    // The group is checked before the text is read, so an out-of-range group reports only this
    // problem.
    if (options_.group < 1 || options_.group > kGroupCount) {
        result_.problems.push_back({0, {}, "group " + std::to_string(options_.group) + " is not one of 1.." +
                                               std::to_string(kGroupCount)});
        return result_;
    }
    if (!ReadRows(text)) return result_;
    LeaveOutBeyondCapacity();

    // Holds pointers to the power cells of the fitting rows, which ChoosePowerLevels rewrites for
    // the model and may warn about.
    std::vector<PowerCell> cells;
    for (PlanRow& row : rows_)
        if (row.unfit.empty()) cells.push_back({row.line, &row.power});
    ChoosePowerLevels(cells, image_.ModelCode(), result_.warnings);

    const bool applied = Apply();
    std::vector<CsvProblem> unfit;
    for (const PlanRow& row : rows_) unfit.insert(unfit.end(), row.unfit.begin(), row.unfit.end());
    std::stable_sort(unfit.begin(), unfit.end(), [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });

    if (applied && options_.skipUnfit) {
        result_.leftOut = std::move(unfit);
    } else if (!applied || !unfit.empty()) {
        if (options_.skipUnfit && result_.problems.empty()) result_.problems.push_back({0, {}, "no row of the list fits this radio"});
        if (options_.skipUnfit) result_.leftOut = unfit;
        else result_.problems.insert(result_.problems.begin(), unfit.begin(), unfit.end());
        if (result_.problems.size() > kMaxProblems) {
            result_.problems.resize(kMaxProblems);
            result_.problems.push_back({0, {}, "and more: correct the rows above first"});
        }
        // A refused import changes nothing, so its warnings and count are dropped.
        result_.warnings.clear();
        result_.channels = 0;
        return result_;
    }
    Warn();
    std::stable_sort(result_.warnings.begin(), result_.warnings.end(),
                     [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
    return result_;
}

}  // namespace

const std::vector<std::string>& ChirpCsvColumns()
{
    // Built once from kColumnNames, in the same order as the Column enum.
    static const std::vector<std::string> names(std::begin(kColumnNames), std::end(kColumnNames));
    return names;
}

bool IsChirpCsv(const std::string& text)
{
    // Only the first kMaxChannelCsvSize bytes are parsed, and a parse error is not checked; the
    // header alone decides.
    const CsvText csv = ReadCsv(text.size() > kMaxChannelCsvSize ? text.substr(0, kMaxChannelCsvSize) : text);
    if (csv.records.empty()) return false;
    const ColumnIndex index = IndexOf(csv.records.front());
    return index[kLocation] >= 0 && index[kFrequency] >= 0;
}

ChirpImport ImportChirpCsv(const std::string& text, CRadioImage& image, const ChirpImportOptions& options)
{
    // Importer works on this copy, and it reaches the caller's image only when no problem is
    // reported.
    CRadioImage work;
    work.CopyIn(image.ImageData(), 0, 0, kImageSize);
    Importer importer(work, options);
    ChirpImport result = importer.Run(text);
    if (result.problems.empty()) image.CopyIn(work.ImageData(), 0, 0, kImageSize);
    return result;
}

}  // namespace k900
