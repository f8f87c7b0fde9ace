#include "DifferenceWords.h"

#include "RadioImage.h"
#include "Settings.h"

#include <map>

namespace k900 {

namespace {

// What Compare puts on the side that lacks a setting.
const std::string kNone = "(none)";

struct Described {
    std::string label;
    SettingArea area = SettingArea::Header;
};

// The name with every index made 0: "dtmf.rx_codes[0].led".
std::string FirstOfEach(const std::vector<PathStep>& steps)
{
    std::string out;
    for (const PathStep& step : steps) {
        if (step.key.empty()) out += "[0]";
        else out += (out.empty() ? "" : ".") + step.key;
    }
    return out;
}

// Labels and pages by name with indexes 0: a label is the same for every
// channel slot and every row of a list.
const std::map<std::string, Described>& Catalogue()
{
    static const std::map<std::string, Described> described = [] {
        std::map<std::string, Described> out;
        CRadioImage image;
        MakeNewConfiguration(image, kQV30DB);
        image.WriteFrequency(0, 0, true, "14652000");  // group 1, channel 1 holds a channel
        for (const Setting& s : SettingsOf(image)) {
            out.emplace(s.name, Described{s.label, s.area});
            out.emplace(FirstOfEach(SplitName(s.name)), Described{s.label, s.area});
        }
        return out;
    }();
    return described;
}

const char* PageOf(SettingArea area)
{
    switch (area) {
    case SettingArea::Option1: return "Option1";
    case SettingArea::Option2: return "Option2";
    case SettingArea::Keys: return "Key Setting";
    case SettingArea::Dtmf: return "DTMF";
    case SettingArea::TwoTone: return "2-Tone";
    case SettingArea::FiveTone: return "5-Tone";
    case SettingArea::UserTones: return "User Tones";
    default: return "";
    }
}

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// "Group 1, channel 4" for groups[0].channels[3]; empty for other names.
std::string ChannelOf(const std::vector<PathStep>& steps)
{
    if (steps.size() < 4 || steps[0].key != "groups" || steps[2].key != "channels") return {};
    return "Group " + std::to_string(steps[1].index + 1) + ", channel " + std::to_string(steps[3].index + 1);
}

// ", TX row 4" for the rows of the code lists ("RX row S" for 2-Tone's).
std::string RowOf(const std::vector<PathStep>& steps)
{
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const std::string& key = steps[i].key;
        if (key != "tx_codes" && key != "rx_codes") continue;
        const std::string side = key == "tx_codes" ? "TX row " : "RX row ";
        const PathStep& next = steps[i + 1];
        return ", " + side + (next.key.empty() ? std::to_string(next.index + 1) : Upper(next.key));
    }
    return {};
}

}  // namespace

std::string SettingTitle(const std::string& name)
{
    if (name.rfind("unowned[", 0) == 0)
        return "Bytes " + name.substr(8, name.size() - 9) + " (no setting)";
    const std::vector<PathStep> steps = SplitName(name);
    auto found = Catalogue().find(name);
    const bool exact = found != Catalogue().end();
    if (!exact) found = Catalogue().find(FirstOfEach(steps));
    if (found == Catalogue().end()) return name;
    Described d = found->second;
    // A label that counts its own row ("MEM 1", "USER-C1") is the first row's.
    if (!exact && !steps.empty() && steps.back().key.empty() && !d.label.empty() && d.label.back() == '1')
        d.label = d.label.substr(0, d.label.size() - 1) + std::to_string(steps.back().index + 1);
    if (d.area == SettingArea::Channels) return ChannelOf(steps) + ": " + d.label;
    if (d.area == SettingArea::Groups) return "Group " + std::to_string(steps[1].index + 1) + ": " + d.label;
    if (d.area == SettingArea::Header) return d.label;
    return PageOf(d.area) + RowOf(steps) + ": " + d.label;
}

std::vector<Difference> InPageWords(const std::vector<Difference>& differences)
{
    // The channels that one side lacks: the RX frequency, which makes a
    // channel, and every other field differ against "(none)".
    struct Fields {
        int count = 0;
        int lacking = 0;
        bool rxLacking = false;
    };
    std::map<std::string, Fields> channels;
    for (const Difference& d : differences) {
        const std::vector<PathStep> steps = SplitName(d.name);
        const std::string channel = ChannelOf(steps);
        if (channel.empty()) continue;
        Fields& f = channels[channel];
        const bool lacks = d.before == kNone || d.after == kNone;
        ++f.count;
        f.lacking += lacks;
        f.rxLacking = f.rxLacking || (lacks && steps.back().key == "rx");
    }
    const auto oneLine = [&](const std::string& channel) {
        const auto it = channels.find(channel);
        return it != channels.end() && it->second.rxLacking && it->second.count == it->second.lacking;
    };
    std::vector<Difference> out;
    for (const Difference& d : differences) {
        const std::vector<PathStep> steps = SplitName(d.name);
        const std::string channel = ChannelOf(steps);
        if (channel.empty() || !oneLine(channel)) {
            out.push_back({SettingTitle(d.name), d.before, d.after});
            continue;
        }
        // One line for the channel, on its RX frequency: the field that makes it.
        if (steps.back().key != "rx") continue;
        const auto side = [](const std::string& value) { return value == kNone ? "no channel" : "RX " + value; };
        out.push_back({channel, side(d.before), side(d.after)});
    }
    return out;
}

}  // namespace k900
