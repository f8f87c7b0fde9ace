// The power levels of a channel list from elsewhere on this model's levels:
// names by their meaning (High, Mid, Low and their short forms), watts by
// their order, highest to H.
#pragma once

#include "ChannelCsv.h"

#include <string>
#include <vector>

namespace k900 {

struct PowerCell {
    int line = 0;
    std::string* text = nullptr;   // the list's cell in; our level (H, M, L, or empty for the default) out
};

// Chooses the level of every cell. Where several of the list's levels had to
// share one of ours, or a name means no level of this model, a warning names
// the value and the level it got (once per value, at its first line).
void ChoosePowerLevels(const std::vector<PowerCell>& cells, int model, std::vector<CsvProblem>& warnings);

}  // namespace k900
