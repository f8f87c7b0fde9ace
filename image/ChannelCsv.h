// The channels of a configuration as a spreadsheet's channel plan: one row
// per programmed channel, in columns named by a header line.
//
// The cells hold what the Channel tab's cells show, with three mappings
// where a cell alone would lose bytes: a user tone is its slot ("USER-C3",
// "USER-D12") rather than its frequency, which two slots may share; the
// 5-tone format of "5-Tone" signaling has its own column, as in the
// Signaling Option; so have the 2-Tone Type flags ("Super Group + Individual").
// Every value goes through the settings catalogue, which checks it as the
// Channel tab does.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace k900 {

class CRadioImage;

// Larger texts are refused unread: 255 rows take some 30 KiB.
constexpr std::size_t kMaxChannelCsvSize = 1024 * 1024;

// The columns in the order of the export. An import finds them by name, in
// any order, and also knows them by the Channel tab's headings ("RX Freq.",
// "RX Sub-audio", ...).
const std::vector<std::string>& ChannelCsvColumns();

struct CsvProblem {
    int line = 0;          // line of the text, 1-based; 0 for the text as a whole
    std::string column;    // the column's name, or empty
    std::string reason;
};

// "line 4, RX: 180.00000 is outside 136~174 MHz".
std::string DescribeCsvProblem(const CsvProblem& problem);

// A comment line naming the model, the header, then one row per programmed
// channel, group by group and slot by slot. A cell whose bytes hold no value
// the Channel tab can store back is written as its bytes ("bytes FA 40"),
// which an import refuses, and listed in unshown when it is given.
std::string ExportChannelsCsv(const CRadioImage& image, std::vector<CsvProblem>* unshown = nullptr);

// Makes the rows the channels of the image: a row's channel goes to its Group
// and Slot (an empty or missing Slot: the group's first slot no row names,
// an empty or missing Group: group 1); a channel without a row is deleted. A
// group that lacks the slots is created or grown, within the 255 slots, and
// the priority, emergency and memory channels keep pointing at their
// channels. A missing column, or an empty cell where empty is no value, gives
// what the Channel tab gives a new channel. On any problem the image is left
// as it was and every problem is listed.
//
// Keep leaves the channels of the groups that no row names as they are: the
// rows then replace the channels of their own groups only (a list from
// elsewhere loaded into one group).
enum class GroupsWithoutRows { Delete, Keep };
std::vector<CsvProblem> ImportChannelsCsv(const std::string& text, CRadioImage& image,
                                          GroupsWithoutRows others = GroupsWithoutRows::Delete);

}  // namespace k900
