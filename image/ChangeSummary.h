// What one change to a configuration was, in the words of the pages: the
// setting's label when one setting changed ("Start Logo"), the channel when
// the fields of one channel did, and the area, so that Undo can show the page
// that changes and the Edit menu can name the step.
#pragma once

#include "Settings.h"

#include <set>
#include <string>

namespace k900 {

class CRadioImage;

struct ChangeSummary {
    // "Start Logo", "Model", "Channel 4"; empty when the change is spread
    // over more than one channel or setting (the area then names it).
    std::string name;
    // The areas of the changed settings (a group re-pack: the group table
    // and the channels); empty when nothing a setting owns changed.
    std::set<SettingArea> areas;
    int group = -1;   // the group (from 0) of a change to channels or the group table; -1: none or several
};

ChangeSummary SummariseChange(const CRadioImage& before, const CRadioImage& after);

}  // namespace k900
