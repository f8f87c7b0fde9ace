// Channel lists in CHIRP's CSV layout, the one most lists are traded in:
// "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,...".
//
// An import reads each row by CHIRP's meaning of its columns (found by name,
// in any order, the newer columns optional), turns it into a row of our own
// channel plan and lets the plan's import check and apply it, so that a row
// the radio cannot hold is refused with its line and reason exactly as a bad
// row of our plan is. The export writes the columns of CHIRP's current
// version; what the layout has no column for (signaling, channel ID, LB,
// BCLO, M.IDLE, SCR) is left out.
#pragma once

#include "ChannelCsv.h"

#include <string>
#include <vector>

namespace k900 {

class CRadioImage;

// The columns of the export, CHIRP's current order.
const std::vector<std::string>& ChirpCsvColumns();

// Whether a text's header line is CHIRP's: it names a Location and a
// Frequency column.
bool IsChirpCsv(const std::string& text);

struct ChirpImportOptions {
    int group = 1;            // the group the channels go to, 1..16
    bool skipUnfit = false;   // import the rows that fit and list the others
};

struct ChirpImport {
    // Why nothing was imported; empty when the image holds the channels.
    std::vector<CsvProblem> problems;
    // With skipUnfit: the rows left out, each with its reason.
    std::vector<CsvProblem> leftOut;
    // What was changed to fit the radio: a shortened name, a chosen power level.
    std::vector<CsvProblem> warnings;
    int channels = 0;         // rows imported
};

// Makes the rows, in Location order, the channels of one group (slots 1 on,
// the group made or grown as the plan's import does); the other groups keep
// their channels. On any problem the image is left as it was.
ChirpImport ImportChirpCsv(const std::string& text, CRadioImage& image, const ChirpImportOptions& options = {});

// One row per programmed channel in group and slot order, Location from 1. A
// channel whose bytes hold a value the Channel tab cannot show is left out
// and listed in unshown, when it is given.
std::string ExportChirpCsv(const CRadioImage& image, std::vector<CsvProblem>* unshown = nullptr);

}  // namespace k900
