// Comma-separated text as spreadsheets write and read it: records of fields,
// quoted where a field holds a separator, a quote or a line break.
#pragma once

#include <string>
#include <vector>

namespace k900 {

struct CsvRecord {
    int line = 0;                     // where the record starts, 1-based
    std::vector<std::string> cells;
};

struct CsvText {
    std::vector<CsvRecord> records;
    char separator = ',';
    // The first fault that stopped the reading, with its line; empty when
    // the whole text was read.
    int errorLine = 0;
    std::string error;
};

// Splits a text into records. A UTF-8 byte-order mark at the start, blank
// lines, lines of empty fields and lines that start with '#' are skipped. A
// field in double quotes may hold separators, line breaks and "" for a
// quote; an unquoted field loses the spaces around it. The separator is ','
// unless the first record holds none but holds ';' or a tab, as some
// spreadsheets write. A field that CsvField guarded against formulas
// ("'=1+1") is read as the text it guards ("=1+1").
CsvText ReadCsv(const std::string& text);

// A field as the record of a file: in quotes when it holds a separator, a
// quote or a line break, starts with '#' or has spaces at either end. A text
// that a spreadsheet would run as a formula (it starts with =, +, -, @, a
// tab or a carriage return, after any quotes) gets a leading "'", which
// spreadsheets take for "this is text".
std::string CsvField(const std::string& text);

}  // namespace k900
