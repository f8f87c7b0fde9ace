/*
 * Turns CSV text into a table of setting names and per-unit rows, and applies one row at a time
 * onto a copy of a reference configuration. Load bounds the file's size and hands its bytes to
 * Parse. Parse uses SplitCsv to get records, takes the first as the header and requires every
 * later record to give one value per name. Apply writes a row's values through the catalogue's
 * settings, refuses header settings and group capacities, then checks the rules between settings
 * against the reference and recomputes the derived bytes. Check runs Apply on every row,
 * collecting each row's problem into one list.
 */
#include "UnitTable.h"

#include "image/ConfigurationRules.h"
#include "image/Settings.h"
#include "link/Utf8Path.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

namespace k900 {

namespace {

// A units file for even a large fleet is far below this.
constexpr std::uintmax_t kLargestUnitsFile = 4u << 20;

// One CSV record with the file line it starts on; a quoted value spanning newlines makes the
// following records start further down.
struct Record {
    int line = 0;
    std::vector<std::string> fields;
};

// Splits CSV text into records; false with "line N: reason".
bool SplitCsv(const std::string& text, std::vector<Record>& records, std::string& error)
{
    // A UTF-8 byte-order mark at the very start is skipped so that it does not join the first
    // header name.
    std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int line = 1;
    while (i < text.size()) {
        Record record;
        record.line = line;
        std::string field;
        bool quotedField = false;
        bool anyQuoted = false;
        for (;;) {
            // A quote opens a quoted value only as the field's first character; a quote later in
            // an unquoted field is kept as an ordinary character, so a,b"c gives the value b"c.
            if (i < text.size() && text[i] == '"' && field.empty() && !quotedField) {
                quotedField = anyQuoted = true;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        error = "line " + std::to_string(record.line) + ": a quoted value is not closed";
                        return false;
                    }
                    if (text[i] == '"') {
                        // A doubled quote inside quotes is one literal quote: "a""b" gives a"b.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Newlines inside quotes stay in the value but still advance the count, so
                    // later errors and rows report the right file line.
                    if (text[i] == '\n') ++line;
                    field += text[i++];
                }
                continue;
            }
            // End of text, a comma, or either line-break character ends the field; a lone CR ends
            // the record as well as CRLF or LF.
            if (i >= text.size() || text[i] == ',' || text[i] == '\n' || text[i] == '\r') {
                record.fields.push_back(field);
                field.clear();
                quotedField = false;
                if (i < text.size() && text[i] == ',') {
                    ++i;
                    continue;
                }
                break;
            }
            // Any other character after a closing quote, such as "a"b or "a" followed by a space,
            // is refused.
            if (quotedField) {
                error = "line " + std::to_string(line) + ": text after a quoted value";
                return false;
            }
            field += text[i++];
        }
        // CRLF and LF each end one record, and the line count advances once per record end.
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
        ++line;
        // A quoted empty value is a unit's row of one empty value, not a blank
        // line: skipping it would give the next unit's values to this one.
        const bool blank = record.fields.size() == 1 && record.fields[0].empty() && !anyQuoted;
        // Only a wholly empty line is dropped; a line of spaces is kept as one value of spaces,
        // and a line of commas as several empty values.
        if (!blank) records.push_back(std::move(record));
    }
    // Empty text, or a byte-order mark alone, gives no records and still succeeds.
    return true;
}

// Strips spaces and tabs at both ends only; a string of nothing but those becomes empty.
std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Linear search by exact name; the first match wins, and null means the part has no such setting.
const Setting* Find(const std::vector<Setting>& settings, const std::string& name)
{
    for (const Setting& s : settings)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

// Both members are cleared first, so each failure leaves no rows behind.
bool CUnitTable::Parse(const std::string& text, std::string& error)
{
    m_names.clear();
    m_rows.clear();
    std::vector<Record> records;
    if (!SplitCsv(text, records, error)) return false;
    // Text with no records (empty, or only blank lines) has no header.
    if (records.empty()) {
        error = "line 1: no header naming the settings";
        return false;
    }
    std::set<std::string> seen;
    for (const std::string& field : records[0].fields) {
        // Header names are trimmed, but row values are kept exactly as written and passed on
        // untrimmed.
        const std::string name = Trimmed(field);
        if (name.empty()) {
            error = "line " + std::to_string(records[0].line) + ": a column has no setting name";
            return false;
        }
        // Names are compared after trimming and case-sensitively, so " a" and "a" clash but "A"
        // and "a" do not.
        if (!seen.insert(name).second) {
            error = "line " + std::to_string(records[0].line) + ": " + name + " is named twice";
            return false;
        }
        m_names.push_back(name);
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        // Every row must have exactly as many values as the header has names: header a,b with row
        // 1,2,3 fails with "3 values for 2 settings".
        if (records[r].fields.size() != m_names.size()) {
            error = "line " + std::to_string(records[r].line) + ": " + std::to_string(records[r].fields.size()) +
                    " values for " + std::to_string(m_names.size()) + " settings";
            m_names.clear();
            m_rows.clear();
            return false;
        }
        m_rows.push_back({records[r].line, records[r].fields});
    }
    // A header alone is refused; the line reported is the one after the line the header starts on.
    if (m_rows.empty()) {
        error = "line " + std::to_string(records[0].line + 1) + ": no unit rows below the header";
        m_names.clear();
        return false;
    }
    return true;
}

// unreadable is set only when the file cannot be sized or opened; a file too large or failing to
// parse leaves it false, so callers can tell a missing file from a bad one.
bool CUnitTable::Load(const std::filesystem::path& path, std::string& error, bool* unreadable)
{
    if (unreadable) *unreadable = false;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Binary mode keeps CR bytes, which SplitCsv treats as line ends itself.
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        // The filesystem's message is preferred; errno is used only when the size was read but the
        // open failed.
        error = Utf8Name(path) + ": " + (ec ? ec.message() : std::strerror(errno));
        if (unreadable) *unreadable = true;
        return false;
    }
    // Files above 4 MiB are refused before any byte is read.
    if (size > kLargestUnitsFile) {
        error = Utf8Name(path) + ": too large for a units file";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Parse(text, error)) {
        error = Utf8Name(path) + ": " + error;
        return false;
    }
    return true;
}

// Starts from a full copy of the reference, so whatever out held before never matters; index must
// be in range, as at() throws std::out_of_range otherwise.
bool CUnitTable::Apply(const CRadioImage& reference, std::size_t index, CRadioImage& out, std::string& error) const
{
    const Row& row = m_rows.at(index);
    out.CopyIn(reference.ImageData(), 0, 0, kImageSize);
    // Values that follow from others (the start-logo flag, the header copy)
    // are kept true where the configuration had them true.
    std::vector<const DerivedBytes*> held;
    // Which derived values hold is decided on the reference before any write, since the writes
    // below can break them in out.
    for (const DerivedBytes& d : Derived())
        if (DerivedHolds(d, reference)) held.push_back(&d);
    // Only the parts of the catalogue the columns name are made.
    std::map<std::string, std::vector<Setting>> parts;
    for (std::size_t c = 0; c < m_names.size(); ++c) {
        const std::string where = "line " + std::to_string(row.line) + ": " + m_names[c] + ": ";
        const std::string key = SettingPartKey(m_names[c]);
        auto part = parts.find(key);
        // Each catalogue part is built on first need from out as it then stands, and cached under
        // its SettingPartKey for the row's later columns.
        if (part == parts.end()) part = parts.emplace(key, SettingsOfPart(out, m_names[c])).first;
        const Setting* setting = Find(part->second, m_names[c]);
        if (!setting) {
            // An earlier value may have made the setting (a channel of a group
            // the row enlarged).
            part->second = SettingsOfPart(out, m_names[c]);
            setting = Find(part->second, m_names[c]);
        }
        // A setting the catalogue lists but this image does not have counts as unknown too.
        if (!setting || !IsPresent(*setting, out)) {
            error = where + "no such setting in this configuration";
            return false;
        }
        if (setting->area == SettingArea::Header) {
            error = where + (setting->name == "signaling_types" ? "the signaling types are the configuration's, not a unit's"
                                                                 : "the model and firmware are the configuration's, not a unit's");
            return false;
        }
        // The capacities lay the channel slots out one group after another:
        // a changed one re-packs the channels of every group after it, which
        // is the configuration's layout, not a unit's value.
        if (setting->area == SettingArea::Groups && setting->name.ends_with(".capacity")) {
            error = where + "a group's capacity is the configuration's, not a unit's: change it in the configuration";
            return false;
        }
        // Columns are written left to right, so a later column sees what earlier ones changed; the
        // first refused value stops the row with the setter's reason.
        if (const std::string reason = setting->write(out, row.values[c]); !reason.empty()) {
            error = where + reason;
            return false;
        }
    }
    // A rule between settings the row breaks; one the configuration broke
    // already is the configuration's.
    if (const std::vector<RuleBreak> broken = RulesBrokenSince(reference, out); !broken.empty()) {
        // Only the first broken rule is reported, named by its first setting.
        error = "line " + std::to_string(row.line) + ": " + broken.front().settings.front() + ": " + broken.front().reason;
        return false;
    }
    // Derived bytes are recomputed last, after every value and the rule check, so they follow the
    // row's final values; those false in the reference are left as the row wrote them.
    for (const DerivedBytes* d : held) d->compute(out);
    return true;
}

// One scratch image serves every row, since Apply refills it from the reference each time; each
// row adds at most its first problem.
std::vector<std::string> CUnitTable::Check(const CRadioImage& reference) const
{
    std::vector<std::string> problems;
    CRadioImage scratch;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        std::string error;
        if (!Apply(reference, r, scratch, error)) problems.push_back(error);
    }
    return problems;
}

UnitValues CUnitTable::Values(std::size_t index) const
{
    UnitValues values;
    const Row& row = m_rows.at(index);
    // Pairs each header name with the row's value in column order.
    for (std::size_t c = 0; c < m_names.size(); ++c) values.emplace_back(m_names[c], row.values[c]);
    return values;
}

}  // namespace k900
