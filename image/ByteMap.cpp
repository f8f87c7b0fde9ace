/*
 * Builds the Markdown byte map from a new QV30DB configuration's settings catalogue. Each setting
 * name is reduced by Pattern to a pattern with its bracketed indexes replaced by letters, and
 * settings sharing a pattern fold into one Row holding the first instance, each instance's first
 * owned offset and the count. ByteMapTable prints each row's place from the first instance's owned
 * bits. Channel fields are placed relative to the first slot's record, and other repeated settings
 * get their stride when every gap between instances is the same. BitsText, ValuesText and Cell
 * format bits, values and pipes for the cells.
 */
#include "ByteMap.h"

#include "Printf.h"
#include "RadioImage.h"
#include "Settings.h"

#include <map>
#include <vector>

namespace k900 {

namespace {

// "groups[3].channels[0].rx" -> "groups[g].channels[c].rx", with the indexes.
std::string Pattern(const std::string& name, std::vector<int>& indexes)
{
    // Names outside "groups[" take i, j, k by index position, cycling after three:
    // "codes[2].digits[5]" gives "codes[i].digits[j]".
    static const char* const letters[] = {"i", "j", "k"};
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        if (name[i] != '[') {
            out += name[i++];
            continue;
        }
        const std::size_t close = name.find(']', i);
        indexes.push_back(std::stoi(name.substr(i + 1, close - i - 1)));
        // Under "groups[" the first index is always g and every later one c, so
        // "groups[3].channels[0].rx" gives indexes {3, 0} and "groups[g].channels[c].rx".
        const bool channels = name.compare(0, 7, "groups[") == 0;
        const char* letter = channels ? (indexes.size() == 1 ? "g" : "c") : letters[(indexes.size() - 1) % 3];
        out += std::string("[") + letter + "]";
        i = close + 1;
    }
    return out;
}

// "5", "5 bits 3-7", "0x37": the bits of one byte.
std::string BitsText(std::uint8_t mask)
{
    // A whole byte gets no bit text: the place alone says it.
    if (mask == 0xFF) return {};
    // Finds the lowest set bit, then extends high upward while the bits stay set.
    int low = 0;
    while (!((mask >> low) & 1)) ++low;
    int high = low;
    while (high < 7 && ((mask >> (high + 1)) & 1)) ++high;
    // Rebuilds the run low..high as a mask; a mask with gaps differs and is shown in hex. 0x38:
    // low 3, high 5, run 0xF8 & 0x3F = 0x38, so " bits 3-5"; 0x05: low 0, high 0, run 0x01, so "
    // mask 0x05".
    if (((0xFF >> (7 - high)) & (0xFF << low) & 0xFF) != mask) return Printf(" mask 0x%02X", mask);
    return low == high ? Printf(" bit %d", low) : Printf(" bits %d-%d", low, high);
}

// The owned bytes as ranges: "6720..6735", "51 bits 0-2", "7905, 8577";
// offsets counted from base with prefix ("record + 13..20") when base >= 0.
std::string PlaceText(const std::vector<OwnedBits>& owned, int base, const char* prefix)
{
    std::string out;
    std::size_t i = 0;
    while (i < owned.size()) {
        std::size_t j = i;
        // Only whole bytes at consecutive offsets merge into a range; a partial byte always stands
        // alone with its bits.
        if (owned[i].mask == 0xFF)
            while (j + 1 < owned.size() && owned[j + 1].mask == 0xFF && owned[j + 1].offset == owned[j].offset + 1) ++j;
        // A channel's bit outside its record (the scan list) is given as it
        // is for the first slot.
        const bool inRecord = base >= 0 && owned[i].offset >= base && owned[i].offset < base + kChannelRecordSize;
        // Inside the record offsets are relative, so bytes 337..340 of a record at 336 print as
        // "record + 1..4".
        const int first = owned[i].offset - (inRecord ? base : 0);
        const int last = owned[j].offset - (inRecord ? base : 0);
        if (!out.empty()) out += ", ";
        out += inRecord ? std::string(prefix) : std::string();
        // A range prints without bit text since all its bytes are whole.
        out += j > i ? Printf("%d..%d", first, last) : std::to_string(first) + BitsText(owned[i].mask);
        if (base >= 0 && !inRecord) out += " (first slot's bit)";
        i = j + 1;
    }
    return out;
}

// Up to six choices are listed in full; a longer list shows the first two, the last and the count.
// An empty choice prints as "(empty)"; settings without choices show their domain text.
std::string ValuesText(const Setting& s)
{
    if (s.kind == SettingKind::Choice && !s.choices.empty()) {
        auto quoted = [](const std::string& t) { return t.empty() ? std::string("(empty)") : t; };
        std::string out;
        if (s.choices.size() <= 6) {
            for (const std::string& c : s.choices) out += (out.empty() ? "" : ", ") + quoted(c);
            return out;
        }
        return quoted(s.choices.front()) + ", " + quoted(s.choices[1]) + " ... " + quoted(s.choices.back()) + " (" +
               std::to_string(s.choices.size()) + " values)";
    }
    return s.domain;
}

// A bare pipe would end the Markdown cell early, so each one is escaped.
std::string Cell(std::string text)
{
    std::string out;
    for (char c : text) {
        if (c == '|') out += "\\|";
        else out += c;
    }
    return out;
}

// One table row for every setting sharing a pattern.
struct Row {
    // Points into the settings vector of ByteMapTable, which outlives the rows.
    const Setting* first = nullptr;
    std::vector<int> starts;  // first owned offset of each instance
    int count = 0;
};

}  // namespace

std::string ByteMapTable()
{
    // Offsets come from this template image, so groups with other capacities place channel slots
    // elsewhere; channel rows are therefore given relative to a record.
    CRadioImage image;
    MakeNewConfiguration(image, kQV30DB);
    const std::vector<Setting> settings = SettingsOf(image);
    // The first slot of the first group is the base for every channel row.
    const int record = image.ChannelRecordOffset(0, 0);

    // std::map sorts by pattern, so this list keeps the catalogue's own order for printing.
    std::vector<std::string> order;
    std::map<std::string, Row> rows;
    for (const Setting& s : settings) {
        std::vector<int> indexes;
        const std::string pattern = Pattern(s.name, indexes);
        Row& row = rows[pattern];
        if (!row.first) {
            row.first = &s;
            order.push_back(pattern);
        }
        ++row.count;
        // A setting owning no bytes records -1 as its start.
        row.starts.push_back(s.owned.empty() ? -1 : s.owned.front().offset);
    }

    std::string out = "| Bytes | Setting | Page label | Values |\n|---|---|---|---|\n";
    for (const std::string& pattern : order) {
        const Row& row = rows[pattern];
        const bool channel = pattern.find(".channels[") != std::string::npos;
        std::string place = PlaceText(row.first->owned, channel ? record : -1, "record + ");
        if (!channel && row.count > 1) {
            // The stride is taken from the first two instances and kept only if every later gap
            // matches: starts 100, 124, 148 give " (+ 24 x i, 3 of them)"; 100, 124, 150 give "
            // (the first of 3)".
            const int stride = row.starts[1] - row.starts[0];
            bool even = true;
            for (std::size_t i = 1; i < row.starts.size(); ++i)
                even = even && row.starts[i] - row.starts[i - 1] == stride;
            const char* letter = pattern.find("groups[") == 0 ? "g" : "i";
            place += even ? Printf(" (+ %d x %s, %d of them)", stride, letter, row.count)
                          : Printf(" (the first of %d)", row.count);
        }
        out += "| " + Cell(place) + " | `" + Cell(pattern) + "` | " + Cell(row.first->label) + " | " +
               Cell(ValuesText(*row.first)) + " |\n";
    }
    out += Printf("\nA channel's record is the 25 bytes at 336 + 25 x slot; the group table (%d + %d x g) gives "
                  "each group's first slot. Offsets are decimal.\n",
                  kGroupTable, kGroupEntrySize);
    return out;
}

}  // namespace k900
