/*
 * Checks rules that span several settings of one image. BrokenRules gathers the breaks of each
 * rule check into one list, and RulesBrokenSince removes from the newer image's list every break
 * the older image already had, matching breaks by their setting names and reason text together.
 */
#include "ConfigurationRules.h"

#include "KeySettings.h"
#include "SettingFields.h"

#include <algorithm>

namespace k900 {

namespace {

constexpr const char* kRotary = "keys.rotary_selector";

// A short press that steps what the rotary selector steps.
void RotaryAgainstKeys(const CRadioImage& image, std::vector<RuleBreak>& out)
{
    const int rotary = ReadSettingField(image, kRotary);
    for (const char* key : kProgrammableKeyNames) {
        const std::string name = std::string("keys.") + key + ".short";
        const int code = ReadSettingField(image, name);
        if (!ClashesWithRotary(rotary, code)) continue;
        // Only kRotaryChannel is named "channels"; any other rotary value that clashes with a key
        // is named "groups".
        const char* steps = rotary == kRotaryChannel ? "channels" : "groups";
        out.push_back({{kRotary, name},
                       "\"" + SettingChoice(kRotary, rotary) + "\" and " + name + " \"" + KeyFunctionName(code) +
                           "\" both step " + steps + ": set the rotary selector to None or give the key another function"});
    }
}

}  // namespace

std::vector<RuleBreak> BrokenRules(const CRadioImage& image)
{
    std::vector<RuleBreak> out;
    RotaryAgainstKeys(image, out);
    return out;
}

std::vector<RuleBreak> RulesBrokenSince(const CRadioImage& before, const CRadioImage& after)
{
    const std::vector<RuleBreak> kept = BrokenRules(before);
    std::vector<RuleBreak> out = BrokenRules(after);
    // A break counts as kept only when its names and reason are equal. The reason holds the rotary
    // choice and the key's function name, so a clashing key given another clashing function counts
    // as a new break.
    std::erase_if(out, [&kept](const RuleBreak& b) { return std::find(kept.begin(), kept.end(), b) != kept.end(); });
    return out;
}

}  // namespace k900
