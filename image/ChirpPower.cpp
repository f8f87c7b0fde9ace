#include "ChirpPower.h"

#include "Models.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace k900 {

namespace {

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Watts of "5", "5.0W", "0.5 W"; 0 when the text is no number of watts.
double Watts(const std::string& text)
{
    std::string number = text;
    if (!number.empty() && (number.back() == 'W' || number.back() == 'w')) number.pop_back();
    while (!number.empty() && number.back() == ' ') number.pop_back();
    if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0]))) return 0;
    char* end = nullptr;
    const double watts = std::strtod(number.c_str(), &end);
    return end == number.c_str() + number.size() && std::isfinite(watts) && watts > 0 ? watts : 0;
}

// H, M or L of a level's name; empty for a name we do not know.
std::string LevelOfName(const std::string& text)
{
    static const std::map<std::string, std::string> names{
        {"high", "H"}, {"hi", "H"}, {"h", "H"}, {"max", "H"},  {"mid", "M"}, {"med", "M"}, {"medium", "M"},
        {"middle", "M"}, {"m", "M"}, {"low", "L"}, {"lo", "L"}, {"l", "L"}, {"min", "L"}};
    const auto it = names.find(Lower(text));
    return it == names.end() ? std::string() : it->second;
}

std::string LevelList(bool medium)
{
    return medium ? "H, M and L" : "H and L";
}

}  // namespace

void ChoosePowerLevels(const std::vector<PowerCell>& cells, int model, std::vector<CsvProblem>& warnings)
{
    const bool medium = HasMediumPower(model);
    std::set<double, std::greater<>> watts;
    for (const PowerCell& cell : cells)
        if (const double w = Watts(*cell.text); w > 0) watts.insert(w);

    // Watts by order: the highest is H, the lowest L, one between them M on a
    // model that has it. When the list has more levels than the model, a
    // value between goes to the closest of them, on a log scale as power is
    // heard.
    std::map<double, std::string> levelOfWatts;
    std::map<std::string, int> sharing;
    if (!watts.empty()) {
        const double high = *watts.begin();
        const double low = *watts.rbegin();
        std::vector<std::pair<std::string, double>> references{{"H", high}};
        if (medium && watts.size() > 2) references.push_back({"M", std::sqrt(high * low)});
        if (watts.size() > 1) references.push_back({"L", low});
        std::size_t position = 0;
        for (double w : watts) {
            if (watts.size() <= references.size()) {
                levelOfWatts[w] = references[position++].first;
                continue;
            }
            const auto closest = std::min_element(references.begin(), references.end(), [w](const auto& a, const auto& b) {
                return std::fabs(std::log(a.second / w)) < std::fabs(std::log(b.second / w));
            });
            levelOfWatts[w] = closest->first;
            ++sharing[closest->first];
        }
    }

    std::set<std::string> told;
    for (const PowerCell& cell : cells) {
        std::string& text = *cell.text;
        if (text.empty()) continue;
        const std::string given = text;
        std::string why;
        if (const double w = Watts(given); w > 0) {
            text = levelOfWatts[w];
            if (sharing[text] > 1 && w != *watts.begin() && w != *watts.rbegin())
                why = "\"" + given + "\" is taken as " + text + ": the list has more levels than this model's " +
                      LevelList(medium);
        } else {
            text = LevelOfName(given);
            if (text == "M" && !medium) {
                text = "L";
                why = "\"" + given + "\" is taken as L: this model has " + LevelList(false);
            } else if (text.empty()) {
                why = "\"" + given + "\" is no power level we know; the channel gets a new channel's level";
            }
        }
        if (!why.empty() && told.insert(given).second) warnings.push_back({cell.line, "Power", why});
    }
}

}  // namespace k900
