/*
 * Summarises how two images differ, in terms of catalogue settings. A setting counts as changed
 * when any bit it owns differs between the images. Both images' catalogues are searched, because a
 * channel can exist in only one of them. The changed settings then decide the summary: the model
 * alone, one setting's label, one channel, or only the areas and the group.
 */
#include "ChangeSummary.h"

#include "RadioImage.h"

#include <cstdio>
#include <set>
#include <vector>

namespace k900 {

namespace {

bool Differs(const Setting& setting, const CRadioImage& before, const CRadioImage& after)
{
    // Only the masked bits count: a change in a bit of the same byte that another setting owns
    // does not mark this one.
    for (const OwnedBits& bits : setting.owned)
        if ((before.ReadByte(bits.offset) ^ after.ReadByte(bits.offset)) & bits.mask) return true;
    return false;
}

// The group and channel (from 0) of "groups[g].channels[c]...", or the group
// of "groups[g]...".
void ChannelOf(const std::string& name, int& group, int& channel)
{
    group = channel = -1;
    // sscanf returns how many %d it filled. "groups[2].channels[4].rx" gives 2 and 4.
    // "groups[2].name" fills only the group, and channel keeps its -1. Any other name fills none,
    // so both are reset to -1.
    if (std::sscanf(name.c_str(), "groups[%d].channels[%d]", &group, &channel) < 1) group = channel = -1;
}

}  // namespace

ChangeSummary SummariseChange(const CRadioImage& before, const CRadioImage& after)
{
    // The settings of both sides: a channel deleted is only in before's, one
    // added only in after's.
    std::vector<const Setting*> changed;
    std::set<std::string> seen;
    const std::vector<Setting> afterSettings = SettingsOf(after);
    const std::vector<Setting> beforeSettings = SettingsOf(before);
    // After's list is walked first, so a setting present in both is kept once, with after's entry;
    // the set dedupes by name.
    for (const auto* settings : {&afterSettings, &beforeSettings})
        for (const Setting& s : *settings)
            if (Differs(s, before, after) && seen.insert(s.name).second) changed.push_back(&s);

    ChangeSummary summary;
    if (changed.empty()) return summary;
    bool oneChannel = true;
    int group = -1;
    int channel = -1;
    ChannelOf(changed.front()->name, group, channel);
    for (const Setting* s : changed) {
        // A model change overrides everything else: its label and area alone make the summary.
        if (s->name == "model") {
            summary.name = s->label;
            summary.areas = {s->area};
            return summary;
        }
        summary.areas.insert(s->area);
        int g = -1;
        int c = -1;
        ChannelOf(s->name, g, c);
        // -2 marks changes over several groups (or over grouped and ungrouped names), and it never
        // matches a real group again.
        if (g != group) group = -2;
        // A setting outside any channel, or in another channel than the first change, rules out
        // the "Channel n" name.
        if (c != channel || c < 0) oneChannel = false;
    }
    if (group >= 0) summary.group = group;
    if (changed.size() == 1) summary.name = changed.front()->label;
    else if (oneChannel && group >= 0) summary.name = "Channel " + std::to_string(channel + 1);
    return summary;
}

}  // namespace k900
