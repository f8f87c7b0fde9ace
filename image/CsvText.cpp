/*
 * Reads spreadsheet-style separated text into records and writes single fields back. ReadCsv skips
 * a leading byte-order mark and picks the separator from the first content line. A Reader then
 * walks the text once, keeping the position and the line count as it reads records field by field.
 * The first bad quote stops the reading and leaves its line and message in CsvText. CsvField does
 * the reverse for one value: it guards formula starts and quotes what the reader would otherwise
 * split, trim or skip.
 */
#include "CsvText.h"

#include <algorithm>

namespace k900 {

namespace {

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The separator of the first line that is neither blank nor a comment.
char DetectSeparator(const std::string& text, std::size_t pos)
{
    // Skips whole comment lines and empty line breaks only; a line that starts with a space is
    // taken as content.
    while (pos < text.size() && (text[pos] == '#' || IsLineEnd(text[pos]))) {
        while (pos < text.size() && !IsLineEnd(text[pos])) ++pos;
        while (pos < text.size() && IsLineEnd(text[pos])) ++pos;
    }
    bool quoted = false;
    bool semicolon = false;
    bool tab = false;
    // Inside quotes a line break does not end the line, so a quoted cell spanning lines is scanned
    // to its end. A comma outside quotes settles it at once: "a;b,c" gives ','.
    for (; pos < text.size() && (quoted || !IsLineEnd(text[pos])); ++pos) {
        const char c = text[pos];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == ',') return ',';
        else if (c == ';') semicolon = true;
        else if (c == '\t') tab = true;
    }
    // A semicolon wins over a tab: "a;b\tc" gives ';'.
    return semicolon ? ';' : tab ? '\t' : ',';
}

// A spreadsheet runs a cell that starts with one of these as a formula.
bool StartsFormula(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// Quotes then a formula's first character: "'=1+1" is the text "=1+1",
// "''=1" the text "'=1". Any other text is no guarded one.
bool IsGuarded(const std::string& text, std::size_t quotes)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == '\'') ++at;
    // With quotes 1 (reading), "'=1" and "''=1" qualify, and "'abc" does not. With 0 (writing),
    // "=1" and "'=1" both qualify and gain one more quote, so each reads back as written.
    return at >= quotes && at < text.size() && StartsFormula(text[at]);
}

class Reader {
public:
    Reader(const std::string& text, CsvText& out) : text_(text), out_(out) {}

    void Run();

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    // A tab is padding to trim unless the tab itself is the separator.
    bool IsBlank(char c) const { return c == ' ' || (c == '\t' && out_.separator != '\t'); }
    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
    }
    // Past one line break (\n, \r\n or \r).
    void EndLine()
    {
        if (!AtEnd() && text_[pos_] == '\r') ++pos_;
        if (!AtEnd() && text_[pos_] == '\n') ++pos_;
        ++line_;
    }
    bool Fail(int line, std::string error)
    {
        out_.errorLine = line;
        out_.error = std::move(error);
        return false;
    }
    bool ReadField(std::string& field);
    bool ReadRecord(CsvRecord& record);

    const std::string& text_;
    CsvText& out_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

bool Reader::ReadField(std::string& field)
{
    SkipBlanks();
    if (AtEnd() || text_[pos_] != '"') {
        while (!AtEnd() && text_[pos_] != out_.separator && !IsLineEnd(text_[pos_])) field += text_[pos_++];
        while (!field.empty() && IsBlank(field.back())) field.pop_back();
        return true;
    }
    // The line where the quote opened, so that an unclosed value is reported where it began.
    const int opened = line_;
    ++pos_;
    for (;;) {
        if (AtEnd()) return Fail(opened, "a quoted value is not closed");
        const char c = text_[pos_++];
        if (c == '"') {
            // A doubled quote is one quote: the second is skipped and the first is kept below.
            if (AtEnd() || text_[pos_] != '"') break;
            ++pos_;
        } else if (c == '\n' || (c == '\r' && (AtEnd() || text_[pos_] != '\n'))) {
            ++line_;
        }
        field += c;
    }
    SkipBlanks();
    // After the closing quote only blanks may come before the separator or the line end.
    if (!AtEnd() && text_[pos_] != out_.separator && !IsLineEnd(text_[pos_]))
        return Fail(line_, "text after the closing quote of a value");
    return true;
}

bool Reader::ReadRecord(CsvRecord& record)
{
    record.line = line_;
    for (;;) {
        std::string field;
        if (!ReadField(field)) return false;
        // Quoted cells are unguarded too, so a guarded value written in quotes reads back the
        // same.
        if (IsGuarded(field, 1)) field.erase(0, 1);
        record.cells.push_back(std::move(field));
        if (AtEnd()) return true;
        if (text_[pos_] == out_.separator) {
            ++pos_;
            continue;
        }
        // ReadField stops only at a separator or a line end, so anything else here is a line
        // break.
        EndLine();
        return true;
    }
}

void Reader::Run()
{
    static const std::string kBom = "\xEF\xBB\xBF";
    if (text_.compare(0, kBom.size(), kBom) == 0) pos_ = kBom.size();
    out_.separator = DetectSeparator(text_, pos_);
    while (!AtEnd()) {
        if (text_[pos_] == '#') {
            while (!AtEnd() && !IsLineEnd(text_[pos_])) ++pos_;
            EndLine();
            continue;
        }
        if (IsLineEnd(text_[pos_])) {
            EndLine();
            continue;
        }
        CsvRecord record;
        // Records read before the fault stay in the result.
        if (!ReadRecord(record)) return;
        // A line such as ",," gives only empty cells and is dropped; its line still counts.
        const bool empty = std::all_of(record.cells.begin(), record.cells.end(), [](const std::string& c) { return c.empty(); });
        if (!empty) out_.records.push_back(std::move(record));
    }
}

}  // namespace

CsvText ReadCsv(const std::string& text)
{
    CsvText out;
    Reader(text, out).Run();
    return out;
}

std::string CsvField(const std::string& text)
{
    // Leading '#' is quoted so the reader does not take the line for a comment. Edge spaces are
    // quoted because unquoted cells are trimmed. All three separators are quoted whichever one the
    // file uses.
    const std::string value = IsGuarded(text, 0) ? "'" + text : text;
    const bool quote = value.find_first_of(",;\t\"\r\n") != std::string::npos ||
                       (!value.empty() && (value.front() == '#' || value.front() == ' ' || value.back() == ' '));
    if (!quote) return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace k900
