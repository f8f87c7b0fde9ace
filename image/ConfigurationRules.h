// Rules that hold between settings of one configuration. A setting's row
// checks its value against what is stored when the value is written; a rule
// here is checked once every value of an import or a units row is set, so
// that the order in which the values come does not matter.
#pragma once

#include <string>
#include <vector>

namespace k900 {

class CRadioImage;

struct RuleBreak {
    std::vector<std::string> settings;  // the settings that disagree; a refusal names the first
    std::string reason;                 // names the others and says what to do
    bool operator==(const RuleBreak&) const = default;
};

// The rules the image breaks.
std::vector<RuleBreak> BrokenRules(const CRadioImage& image);

// The rules that after breaks and before kept: what a change brought in. A
// configuration that already broke a rule keeps that break.
std::vector<RuleBreak> RulesBrokenSince(const CRadioImage& before, const CRadioImage& after);

}  // namespace k900
