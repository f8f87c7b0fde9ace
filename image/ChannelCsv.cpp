/*
 * Exports the channel records as CSV and imports them back through the catalogue's channel
 * settings. The export walks the Channels area, taking each run of settings that share a
 * "groups[g].channels[c]." prefix as one row. The import happens on a private copy of the image,
 * in fixed steps: parse, read the header, read rows, place them in slots, grow and repack the
 * groups, delete channels that have no row, write each row's fields, re-check the channel choices,
 * recompute the derived bytes, check the image. The caller's image is replaced only when none of
 * these steps reports a problem.
 */
#include "ChannelCsv.h"

#include "ChannelArea.h"
#include "ChannelRef.h"
#include "GroupRepack.h"
#include "CsvText.h"
#include "ImageCheck.h"
#include "Models.h"
#include "RadioImage.h"
#include "Settings.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace k900 {

namespace {

// The order here is both the column order of the export and the index into kColumns and into
// Row::cells.
enum Column : int {
    kGroup, kSlot, kName, kRx, kTx, kRxTone, kTxTone, kSpace, kPower, kSl, kLb, kBclo, kMIdle, kScr,
    kSignaling, kChannelId, kFormat, kTwoToneType, kColumnCount
};

struct ColumnSpec {
    const char* name;
    const char* key;       // the catalogue's channel field the cell is, if it is one
    const char* heading;   // what the Channel tab or the Signaling Option calls it
};

// A header cell matches a column by name or by heading, in any case. A null key marks a column
// that is not a single catalogue field.
constexpr ColumnSpec kColumns[kColumnCount] = {
    {"Group", nullptr, "Group No."},     {"Slot", nullptr, "Channel No."},  {"Name", "name", nullptr},
    {"RX", "rx", "RX Freq."},            {"TX", "tx", "TX Freq."},          {"RX Tone", "rx_tone", "RX Sub-audio"},
    {"TX Tone", "tx_tone", "TX Sub-audio"}, {"Space", "space", nullptr},    {"Power", "power", nullptr},
    {"SL", "sl", nullptr},               {"LB", "lb", nullptr},             {"BCLO", "bclo", nullptr},
    {"M.IDLE", "m_idle", nullptr},       {"SCR", "scr", nullptr},           {"Signaling", "signaling", "Signaling Type"},
    {"Ch. ID", "channel_id", "Channel ID"}, {"5-Tone Format", nullptr, "Format"}, {"2-Tone Type", nullptr, nullptr},
};

// The 2-Tone Type check boxes of the Signaling Option and their fields.
struct TwoToneFlag {
    const char* text;
    const char* key;
};
constexpr TwoToneFlag kTwoToneFlags[] = {
    {"Super Group", "two_tone_super_group"}, {"Group", "two_tone_group"}, {"Individual", "two_tone_individual"}};

const std::string kFiveTone = "5-Tone";
// Problem keeps at most this many problems, then adds one closing "and more" line.
constexpr std::size_t kMaxProblems = 100;

// Our keywords are ASCII and compare in ASCII whatever the user's locale:
// under a Turkish one, tolower('I') is no 'i'.
char AsciiLower(char c)
{
    // Example: under that locale, "SIGNALING" still lowers to "signaling", so keyword matches
    // hold.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Lower(std::string text)
{
    for (char& c : text) c = AsciiLower(c);
    return text;
}

bool SameText(const std::string& a, const std::string& b)
{
    return Lower(a) == Lower(b);
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so no bounds check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The column a catalogue field is written from.
Column ColumnOfKey(const std::string& key)
{
    // Any key not in the table falls to 2-Tone Type, where the two-tone flag fields belong, so
    // their problems are reported under that column.
    for (int c = 0; c < kColumnCount; ++c)
        if (kColumns[c].key && key == kColumns[c].key) return static_cast<Column>(c);
    return kTwoToneType;
}

// "groups[2].channels[4]." of a channel field's name.
std::string SlotPrefix(const std::string& name)
{
    // Keeps everything up to and including the last dot: "groups[2].channels[4].rx" gives
    // "groups[2].channels[4].".
    return name.substr(0, name.rfind('.') + 1);
}

std::string SlotPrefix(int group, int slot)
{
    // Takes a 1-based group and slot: (3, 5) gives "groups[2].channels[4].", the catalogue's
    // 0-based names.
    return "groups[" + std::to_string(group - 1) + "].channels[" + std::to_string(slot - 1) + "].";
}

// --- the catalogue's words and the Channel tab's cells ----------------------------

// "67.0" -> "CTCSS: 67.0", "D023N" -> "DCS: 023", "D023I" -> "IDCS: 023"; OFF
// and the user tone slots as they are.
std::string ToneCell(const std::string& value)
{
    if (value == "OFF" || StartsWith(value, "USER-")) return value;
    if (value.size() == 5 && value[0] == 'D') return (value[4] == 'I' ? "IDCS: " : "DCS: ") + value.substr(1, 3);
    return "CTCSS: " + value;
}

std::string FormatOf(const std::string& signaling)
{
    // "5-Tone CCIR1" gives "CCIR1". Plain "5-Tone" and any other signaling give an empty text.
    return StartsWith(signaling, kFiveTone + " ") ? signaling.substr(kFiveTone.size() + 1) : std::string();
}

std::string ColumnList()
{
    std::string out;
    for (const std::string& name : ChannelCsvColumns()) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// --- import ------------------------------------------------------------------------

struct Row {
    // line is the CSV line, used in problems; group defaults to 1 when the cell is empty or the
    // column is missing.
    int line = 0;
    int group = 1;
    int slot = 0;          // 0 until the row has its place
    std::array<std::optional<std::string>, kColumnCount> cells;   // nothing: no such column
    bool placed = false;
    // failed marks a row whose values did not all write; CheckChannelChoices then skips it, since
    // its problems are already reported.
    bool failed = false;
};

class Importer {
public:
    // work_ starts empty; Run copies base_ into it before changing anything, and Result is
    // meaningful only after Run.
    Importer(const CRadioImage& image, GroupsWithoutRows others) : base_(image), others_(others) {}
    std::vector<CsvProblem> Run(const std::string& text);
    const CRadioImage& Result() const { return work_; }

private:
    void Problem(int line, int column, std::string reason);
    bool ReadHeader(const CsvRecord& header);
    void ReadRow(const CsvRecord& record);
    void PlaceRows();
    bool FitGroups();
    bool GroupHasRows(int group) const;
    void DeleteChannelsWithoutRow();
    void ApplyRow(Row& row);
    bool RowValues(Row& row, const std::string& prefix, std::map<std::string, std::string>& values);
    void CheckChannelChoices();

    // base_ is never written; the importer must not outlive the image it refers to.
    const CRadioImage& base_;
    const GroupsWithoutRows others_;
    CRadioImage work_;
    std::vector<CsvProblem> problems_;
    // index_ maps each column to its cell position in the header, and width_ is the cell count
    // every row must match.
    std::array<int, kColumnCount> index_{};     // cell of each column, -1 when missing
    std::size_t width_ = 0;
    std::vector<Row> rows_;
    // The map is ordered by (group, slot), which lets GroupHasRows find a group with lower_bound
    // and lets FitGroups see each group's highest slot last.
    std::map<std::pair<int, int>, const Row*> taken_;   // (group, slot) -> row
    std::vector<Setting> channels_;
    // byName_ maps a catalogue name to its index in channels_, so a row's fields can be looked up
    // by prefix plus key.
    std::map<std::string, std::size_t> byName_;
};

void Importer::Problem(int line, int column, std::string reason)
{
    // Once 100 problems are stored, one "and more" entry is added and every later problem is
    // dropped, so the list never exceeds 101.
    if (problems_.size() > kMaxProblems) return;
    if (problems_.size() == kMaxProblems) {
        problems_.push_back({0, {}, "and more: correct the rows above first"});
        return;
    }
    problems_.push_back({line, column >= 0 ? kColumns[column].name : std::string(), std::move(reason)});
}

bool Importer::ReadHeader(const CsvRecord& header)
{
    // ReadHeader pushes its problems directly, bypassing the cap, and returns false when any
    // header problem was found.
    index_.fill(-1);
    width_ = header.cells.size();
    for (std::size_t i = 0; i < header.cells.size(); ++i) {
        const std::string& name = header.cells[i];
        int found = -1;
        for (int c = 0; c < kColumnCount; ++c)
            if (SameText(name, kColumns[c].name) || (kColumns[c].heading && SameText(name, kColumns[c].heading))) found = c;
        if (found < 0) {
            problems_.push_back({header.line, name, "unknown column; the columns are " + ColumnList()});
        } else if (index_[found] >= 0) {
            problems_.push_back({header.line, name, "the column is named twice"});
        } else {
            index_[found] = static_cast<int>(i);
        }
    }
    // Without an RX column no row can create a channel, so a header that lacks one, such as a data
    // line read as a header, is refused.
    if (index_[kRx] < 0)
        problems_.push_back({header.line, kColumns[kRx].name,
                             "the header line has no RX column: the first line names the columns (" + ColumnList() + ")"});
    return problems_.empty();
}

// A whole number of 1..high, or 0.
int PositiveNumber(const std::string& text, int high)
{
    // Only 1 to 3 decimal digits are read, so stoi cannot overflow. "0" and anything above high
    // give 0, which callers treat as invalid; "007" gives 7.
    if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int n = std::stoi(text);
    return n <= high ? n : 0;
}

void Importer::ReadRow(const CsvRecord& record)
{
    Row row;
    row.line = record.line;
    // A row of another width is no row of this table: most often the end of
    // a file that was cut short.
    if (record.cells.size() != width_) {
        Problem(record.line, -1, "the row has " + std::to_string(record.cells.size()) + " values and the header " +
                                     std::to_string(width_) + " columns");
        return;
    }
    for (int c = 0; c < kColumnCount; ++c)
        if (index_[c] >= 0) row.cells[c] = record.cells[static_cast<std::size_t>(index_[c])];
    const std::string group = row.cells[kGroup].value_or("");
    const std::string slot = row.cells[kSlot].value_or("");
    bool placed = true;
    // The assignment inside the test stores the parsed group; an empty cell keeps group 1, and an
    // empty slot keeps 0 so that PlaceRows picks one.
    if (!group.empty() && !(row.group = PositiveNumber(group, kGroupCount))) {
        Problem(row.line, kGroup, "\"" + group + "\" is not a group number 1.." + std::to_string(kGroupCount));
        placed = false;
    }
    if (!slot.empty() && !(row.slot = PositiveNumber(slot, kChannelSlots))) {
        Problem(row.line, kSlot, "\"" + slot + "\" is not a slot number 1.." + std::to_string(kChannelSlots));
        placed = false;
    }
    row.placed = placed;
    rows_.push_back(std::move(row));
}

// The named slots first, then the rows without a slot take the first free
// slots of their groups in file order.
void Importer::PlaceRows()
{
    for (Row& row : rows_) {
        if (!row.placed || row.slot == 0) continue;
        // First pass: rows that name their slot claim it. A second row naming the same slot is
        // reported and left unplaced.
        const auto [it, fresh] = taken_.emplace(std::make_pair(row.group, row.slot), &row);
        if (!fresh) {
            Problem(row.line, kSlot, "slot " + std::to_string(row.slot) + " of group " + std::to_string(row.group) +
                                         " is also on line " + std::to_string(it->second->line));
            row.placed = false;
        }
    }
    // Each group's search for a free slot goes on where the last one ended.
    std::array<int, kGroupCount + 1> next;
    next.fill(1);
    for (Row& row : rows_) {
        if (!row.placed || row.slot != 0) continue;
        int& slot = next[static_cast<std::size_t>(row.group)];
        while (taken_.count({row.group, slot})) ++slot;
        row.slot = slot;
        taken_.emplace(std::make_pair(row.group, row.slot), &row);
    }
}

// Creates or grows the groups the rows need; false when they do not fit in
// the 255 slots.
bool Importer::FitGroups()
{
    // Capacities only grow here: a group needs at least its highest used slot, and never less than
    // it had.
    const GroupCapacities before = ReadCapacities(base_);
    GroupCapacities need = before;
    std::array<const Row*, kGroupCount + 1> highest{};
    for (const auto& [place, row] : taken_) {
        // taken_ is walked in slot order within each group, so highest ends as the row with the
        // group's largest slot.
        if (place.second > need[place.first]) {
            need[place.first] = place.second;
            highest[place.first] = row;
        }
    }
    int total = 0;
    for (int g = 1; g <= kGroupCount; ++g) total += need[g];
    if (total > kChannelSlots) {
        const std::string slots = std::to_string(total) + " of the " + std::to_string(kChannelSlots) + " slots";
        for (int g = 1; g <= kGroupCount; ++g)
            if (highest[g])
                Problem(highest[g]->line, kSlot, "group " + std::to_string(g) + " needs " + std::to_string(need[g]) +
                                                     " slots for this row, and the groups would take " + slots);
        // The row-less "groups take" problem is added only when no earlier problem was reported.
        if (problems_.empty()) Problem(0, -1, "the groups take " + slots);
        return false;
    }
    // Unchanged capacities need no repack, so records stay where they are.
    if (need == before) return true;

    for (int g = 1; g <= kGroupCount; ++g) {
        if (need[g] == before[g]) continue;
        // A group that had no slots gets a name as it is created.
        if (before[g] == 0) work_.WriteGroupName(g, NewGroupName(g));
        work_.SetGroupCapacity(g, need[g]);
    }
    // All capacities are set before the single repack, which moves records from base_'s layout
    // into work_.
    RepackKeepingChannelChoices(work_, base_, before);
    UpdateSeveralGroupsFlag(work_);
    return true;
}

bool Importer::GroupHasRows(int group) const
{
    // The first key at or after (group, 0) belongs to this group only if the group has any row.
    const auto it = taken_.lower_bound({group, 0});
    return it != taken_.end() && it->first.first == group;
}

// A channel without a row goes, as Delete on its RX Freq. takes it.
void Importer::DeleteChannelsWithoutRow()
{
    for (int g = 1; g <= kGroupCount; ++g) {
        // In Keep mode, a group that no row mentions is left untouched; in the other mode, every
        // channel without a row is removed.
        if (others_ == GroupsWithoutRows::Keep && !GroupHasRows(g)) continue;
        for (int c : ProgrammedChannels(work_, g)) {
            if (taken_.count({g, c})) continue;
            // ClearChannelRecord takes 0-based group and channel numbers, while ProgrammedChannels
            // and taken_ use 1-based ones.
            work_.ClearChannelRecord(g - 1, c - 1);
        }
    }
}

// The catalogue's texts of the row's cells, by field; false after a problem.
bool Importer::RowValues(Row& row, const std::string& prefix, std::map<std::string, std::string>& values)
{
    // byName_.at throws for a name not in the catalogue, so every key used must be a channel field
    // under this prefix.
    const auto setting = [&](const std::string& key) -> const Setting& { return channels_[byName_.at(prefix + key)]; };
    bool ok = true;
    // The columns from Name to Ch. ID are single fields. Signaling is merged with 5-Tone Format
    // below.
    for (int c = kName; c <= kChannelId; ++c) {
        if (!row.cells[c] || c == kSignaling) continue;
        std::string text = *row.cells[c];
        // Empty is a value of the name, TX and channel ID; elsewhere it is the default.
        if (text.empty() && c != kName && c != kTx && c != kChannelId) continue;
        // List texts and tone texts in any case: every one of them is upper case or unique.
        for (const std::string& choice : setting(kColumns[c].key).choices)
            if (SameText(choice, text)) text = choice;
        // Tone texts are upper-cased so that "d023n" becomes "D023N" and "user-c1" becomes
        // "USER-C1".
        if (c == kRxTone || c == kTxTone)
            for (char& ch : text) ch = AsciiUpper(ch);
        values[kColumns[c].key] = text;
    }

    // Signaling and 5-Tone Format make one field: "5-Tone CCIR1".
    const Setting& signaling = setting("signaling");
    std::vector<std::string> types;
    std::vector<std::string> formats;
    for (const std::string& choice : signaling.choices) {
        const std::string format = FormatOf(choice);
        if (format.empty()) types.push_back(choice);
        else formats.push_back(format);
    }
    std::string type = row.cells[kSignaling].value_or("");
    std::string format = row.cells[kFormat].value_or("");
    // "5-Tone CCIR1" in Signaling, as the JSON export has it, brings its format.
    if (type.size() > kFiveTone.size() + 1 && SameText(type.substr(0, kFiveTone.size() + 1), kFiveTone + " ")) {
        const std::string given = type.substr(kFiveTone.size() + 1);
        if (!format.empty() && !SameText(format, given)) {
            Problem(row.line, kFormat, "\"" + format + "\" differs from the format in Signaling, \"" + type + "\"");
            ok = false;
        }
        format = given;
        type = kFiveTone;
    }
    std::string typeList;
    for (const std::string& t : types) {
        typeList += t + ", ";
        if (SameText(t, type)) type = t;
    }
    typeList += kFiveTone;
    if (SameText(type, kFiveTone)) {
        type = kFiveTone;
        const auto it = std::find_if(formats.begin(), formats.end(), [&](const std::string& f) { return SameText(f, format); });
        // 5-Tone without a format takes the first format the catalogue lists.
        if (format.empty()) {
            values["signaling"] = kFiveTone + " " + formats.front();
        } else if (it == formats.end()) {
            std::string list;
            for (const std::string& f : formats) list += (list.empty() ? "" : ", ") + f;
            Problem(row.line, kFormat, "\"" + format + "\" is not a 5-Tone format: " + list);
            ok = false;
        } else {
            values["signaling"] = kFiveTone + " " + *it;
        }
    } else {
        if (!format.empty()) {
            Problem(row.line, kFormat, "a 5-Tone Format goes with 5-Tone signaling only");
            ok = false;
        }
        if (std::find(types.begin(), types.end(), type) != types.end()) {
            values["signaling"] = type;
        } else if (!type.empty()) {
            Problem(row.line, kSignaling, "\"" + type + "\" is not one of " + typeList);
            ok = false;
        }
    }

    // 2-Tone Type: the check boxes that are ticked, "Super Group + Individual".
    if (row.cells[kTwoToneType]) {
        std::set<std::string> ticked;
        const std::string& text = *row.cells[kTwoToneType];
        // Splits on '+' and trims spaces from each part. "Super Group + Individual" ticks two
        // boxes. A trailing '+' yields an empty part, which is reported. An empty cell skips the
        // loop and writes every flag OFF.
        for (std::size_t at = 0; at <= text.size() && !text.empty();) {
            std::size_t end = text.find('+', at);
            if (end == std::string::npos) end = text.size();
            std::string part = text.substr(at, end - at);
            part.erase(0, part.find_first_not_of(' '));
            part.erase(part.find_last_not_of(' ') + 1);
            const auto flag = std::find_if(std::begin(kTwoToneFlags), std::end(kTwoToneFlags),
                                           [&](const TwoToneFlag& f) { return SameText(f.text, part); });
            if (flag == std::end(kTwoToneFlags)) {
                Problem(row.line, kTwoToneType,
                        "\"" + part + "\" is not a 2-Tone Type: Super Group, Group or Individual, joined by +");
                ok = false;
            } else {
                ticked.insert(flag->key);
            }
            at = end + 1;
        }
        // All three flags are written, so a box that is not named is cleared rather than left as
        // before.
        for (const TwoToneFlag& f : kTwoToneFlags) values[f.key] = ticked.count(f.key) ? "ON" : "OFF";
    }
    return ok;
}

void Importer::ApplyRow(Row& row)
{
    const std::string prefix = SlotPrefix(row.group, row.slot);
    std::map<std::string, std::string> values;
    // A RowValues failure still lets the fields be written, so that further problems in the same
    // row are reported too.
    row.failed = !RowValues(row, prefix, values);
    // The fields in catalogue order, RX first: a field the row leaves out
    // gets what the Channel tab gives a new channel.
    for (std::size_t i = byName_.at(prefix + "rx"); i < channels_.size() && StartsWith(channels_[i].name, prefix); ++i) {
        const Setting& s = channels_[i];
        const std::string key = s.name.substr(prefix.size());
        const auto given = values.find(key);
        // A field the row gives takes its value; otherwise the field's fallback, which sees the
        // image as written so far, or an empty text.
        const std::string text = given != values.end() ? given->second : s.fallback ? s.fallback(work_) : std::string();
        const std::string reason = s.write(work_, text);
        if (reason.empty()) continue;
        Problem(row.line, ColumnOfKey(key), reason);
        row.failed = true;
        // When RX fails, the slot holds no channel, so writing the other fields would only add
        // misleading problems.
        if (key == "rx") return;   // the other fields need the channel
    }
}

// A priority, emergency or memory channel must keep its channel, and the
// channel must still suit it (no LB on the priority channel).
void Importer::CheckChannelChoices()
{
    // The choices are read from base_, where the old channels still lie, and then checked against
    // work_.
    SettingReader reader(base_);
    for (const Setting& s : SettingsOf(base_)) {
        if (s.kind != SettingKind::Channel) continue;
        const std::optional<std::string> value = reader.ValueOf(s);
        if (!value || *value == "None") continue;
        // The setting's first owned byte holds a global channel number, which ChannelOfGlobal
        // turns into a group and channel.
        const ChannelRef ref = ChannelOfGlobal(base_, base_.ReadByte(s.owned[0].offset));
        const auto row = taken_.find({ref.group, ref.channel});
        if (row == taken_.end() && others_ == GroupsWithoutRows::Keep && !GroupHasRows(ref.group)) continue;
        if (row == taken_.end()) {
            Problem(0, -1, s.label + " is channel " + *value + ", which has no row: give it a row, or choose another " +
                               s.label + " first");
            continue;
        }
        // A row that already failed has its problems reported, and its half-written channel would
        // only add noise here.
        if (row->second->failed) continue;
        // Writing the old value again into work_ checks it against the channel as the row made it,
        // such as LB on the priority channel.
        const std::string reason = s.write(work_, *value);
        if (!reason.empty()) Problem(row->second->line, -1, s.label + " " + *value + ": " + reason);
    }
}

std::vector<CsvProblem> Importer::Run(const std::string& text)
{
    // The size check comes before parsing, so oversized input costs nothing to refuse.
    if (text.size() > kMaxChannelCsvSize)
        return {{0, {}, "the text is larger than " + std::to_string(kMaxChannelCsvSize / 1024) + " KiB; no channel plan is that large"}};
    const CsvText csv = ReadCsv(text);
    if (!csv.error.empty()) return {{csv.errorLine, {}, csv.error}};
    if (csv.records.empty()) return {{0, {}, "no header line: the first line names the columns (" + ColumnList() + ")"}};
    if (!ReadHeader(csv.records.front())) return problems_;
    // A row is a channel: more rows than slots can never fit.
    if (csv.records.size() - 1 > static_cast<std::size_t>(kChannelSlots))
        return {{csv.records[kChannelSlots + 1].line, {},
                 "the plan has " + std::to_string(csv.records.size() - 1) + " rows; a radio holds at most " +
                     std::to_string(kChannelSlots) + " channels"}};
    for (std::size_t r = 1; r < csv.records.size(); ++r) ReadRow(csv.records[r]);
    PlaceRows();

    // The whole base image is copied, so everything outside the channels starts unchanged.
    work_.CopyIn(base_.ImageData(), 0, 0, kImageSize);
    if (!FitGroups()) return problems_;
    DeleteChannelsWithoutRow();
    // The catalogue is taken after the repack and the deletions, so its names follow the new
    // layout.
    channels_ = SettingsOf(work_, SettingArea::Channels);
    for (std::size_t i = 0; i < channels_.size(); ++i) byName_[channels_[i].name] = i;
    for (Row& row : rows_)
        if (row.placed) ApplyRow(row);
    CheckChannelChoices();

    // The group counts follow the channels; the other derived values are
    // computed again where the file held them.
    for (const DerivedBytes& d : Derived()) {
        // A derived value that owns a single byte inside the group table, after its first byte, is
        // a group count and is always recomputed.
        const bool count = d.owned.size() == 1 && d.owned[0].offset > kGroupTable &&
                           d.owned[0].offset < kGroupTable + kGroupCount * kGroupEntrySize;
        // Other derived values are recomputed only when base_ held them, so an image whose file
        // did not hold them stays as it was.
        if (count || DerivedHolds(d, base_)) d.compute(work_);
    }
    if (problems_.empty()) {
        // The whole-image check runs only when everything else passed, so it does not add noise to
        // real row problems.
        const ImageCheck check = CheckImage(work_.ImageData(), kImageSize);
        if (!check) Problem(0, -1, DescribeImageProblem(check));
    }
    return problems_;
}

}  // namespace

const std::vector<std::string>& ChannelCsvColumns()
{
    // The list is built once, on first use, from kColumns, so it always matches the export's
    // header.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const ColumnSpec& c : kColumns) out.push_back(c.name);
        return out;
    }();
    return names;
}

std::string DescribeCsvProblem(const CsvProblem& problem)
{
    std::string where = problem.line > 0 ? "line " + std::to_string(problem.line) : std::string();
    if (!problem.column.empty()) where += (where.empty() ? "" : ", ") + problem.column;
    return where.empty() ? problem.reason : where + ": " + problem.reason;
}

std::string ExportChannelsCsv(const CRadioImage& image, std::vector<CsvProblem>* unshown)
{
    std::string out;
    int line = 1;
    // line tracks the file line of each row written, so problems in `unshown` name the line where
    // an import would report them.
    const int model = image.ModelCode();
    if (!ModelName(model).empty()) {
        out += "# " + ModelName(model) + " channels, " + ModelBandText(model) + "\n";
        ++line;
    }
    for (int c = 0; c < kColumnCount; ++c) out += (c ? "," : "") + CsvField(kColumns[c].name);
    out += "\n";
    ++line;

    const std::vector<Setting> settings = SettingsOf(image, SettingArea::Channels);
    SettingReader reader(image);
    // Each pass takes one slot's run of settings, [i, end), all sharing the slot's name prefix.
    for (std::size_t i = 0; i < settings.size();) {
        const std::string prefix = SlotPrefix(settings[i].name);
        std::size_t end = i;
        while (end < settings.size() && StartsWith(settings[end].name, prefix)) ++end;
        // Slots that hold no channel write no row, and their settings are skipped as a block.
        if (!IsPresent(settings[i], image)) {
            i = end;
            continue;
        }
        const std::vector<PathStep> steps = SplitName(settings[i].name);
        std::array<std::string, kColumnCount> cells;
        // For "groups[g].channels[c]...", step 1 holds g and step 3 holds c, both from 0, and the
        // CSV shows them from 1.
        cells[kGroup] = std::to_string(steps[1].index + 1);
        cells[kSlot] = std::to_string(steps[3].index + 1);
        std::vector<std::string> twoTone;
        for (; i < end; ++i) {
            const Setting& s = settings[i];
            const std::string key = s.name.substr(prefix.size());
            const Column column = ColumnOfKey(key);
            const std::optional<std::string> value = reader.ValueOf(s);
            if (!value) {
                // Bytes with no valid value are written raw, so the export does not fail. The
                // problem says an import will refuse them.
                cells[column] = OwnedBytesText(s, image);
                if (unshown) unshown->push_back({line, kColumns[column].name,
                                                 "the bytes hold no value the Channel tab can store; written as \"" +
                                                     cells[column] + "\", which an import refuses"});
            } else if (column == kRxTone || column == kTxTone) {
                cells[column] = ToneCell(*value);
            } else if (column == kSignaling) {
                const std::string format = FormatOf(*value);
                // "5-Tone CCIR1" splits into Signaling "5-Tone" and Format "CCIR1", the reverse of
                // what RowValues joins.
                cells[kSignaling] = format.empty() ? *value : kFiveTone;
                cells[kFormat] = format;
            } else if (column == kTwoToneType) {
                for (const TwoToneFlag& f : kTwoToneFlags)
                    if (key == f.key && *value == "ON") twoTone.push_back(f.text);
            } else {
                cells[column] = *value;
            }
        }
        // The ticked two-tone flags are joined in table order with " + ", the form the importer
        // splits.
        for (const std::string& flag : twoTone) cells[kTwoToneType] += (cells[kTwoToneType].empty() ? "" : " + ") + flag;
        for (int c = 0; c < kColumnCount; ++c) out += (c ? "," : "") + CsvField(cells[c]);
        out += "\n";
        ++line;
    }
    return out;
}

std::vector<CsvProblem> ImportChannelsCsv(const std::string& text, CRadioImage& image, GroupsWithoutRows others)
{
    Importer importer(image, others);
    std::vector<CsvProblem> problems = importer.Run(text);
    // The caller's image changes only when the import reported no problem; otherwise it stays as
    // it was.
    if (problems.empty()) image.CopyIn(importer.Result().ImageData(), 0, 0, kImageSize);
    return problems;
}

}  // namespace k900
