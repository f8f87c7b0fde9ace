// Per-unit values for a fleet: a CSV table whose header names settings of
// the catalogue ("option1.emergency_id", "option2.ptt_id", ...) and whose
// rows give each radio its own values. Every row is checked against the
// configuration before any radio is touched, so that a typing error in row
// 40 never leaves 39 radios programmed and the job half done.
#pragma once

#include "image/RadioImage.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace k900 {

using UnitValues = std::vector<std::pair<std::string, std::string>>;   // setting name, value

class CUnitTable {
public:
    struct Row {
        int line = 0;   // where it stands in the file, from 1 (the header)
        std::vector<std::string> values;
    };

    // Reads the CSV text (RFC 4180: commas, quotes, "" for a quote; CRLF or
    // LF; a UTF-8 byte-order mark is skipped; blank lines are no rows).
    // false with "line N: reason".
    bool Parse(const std::string& text, std::string& error);
    // Parse of a file; false with the reason, and unreadable set when the
    // file could not be read at all (rather than holding a bad table).
    bool Load(const std::filesystem::path& path, std::string& error, bool* unreadable = nullptr);

    const std::vector<std::string>& Names() const { return m_names; }
    const std::vector<Row>& Rows() const { return m_rows; }
    bool Empty() const { return m_rows.empty(); }

    // Whether every name is a setting of the configuration a unit may have
    // (not its model or firmware) and every row's values are ones the
    // program stores. Each problem as "line N: name: reason"; none when
    // every row is good.
    std::vector<std::string> Check(const CRadioImage& reference) const;

    // The configuration with the values of row index; false with the reason.
    bool Apply(const CRadioImage& reference, std::size_t index, CRadioImage& out, std::string& error) const;
    UnitValues Values(std::size_t index) const;

private:
    std::vector<std::string> m_names;
    std::vector<Row> m_rows;
};

}  // namespace k900
