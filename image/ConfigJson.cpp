// The JSON export and import of a configuration.
#include "ConfigText.h"

#include "ConfigurationRules.h"
#include "ImageCheck.h"
#include "Models.h"
#include "RadioImage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace k900 {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUnowned = "unowned";

bool IsNumberKind(const Setting& s)
{
    return s.kind == SettingKind::Number;
}

// The node a setting's name leads to, made on the way.
Json& MakeNode(Json& root, const std::string& name)
{
    Json* node = &root;
    for (const PathStep& step : SplitName(name)) {
        if (step.index < 0) {
            node = &(*node)[step.key];
        } else {
            if (!node->is_array()) *node = Json::array();
            while (node->size() <= static_cast<std::size_t>(step.index)) node->push_back(nullptr);
            node = &(*node)[static_cast<std::size_t>(step.index)];
        }
    }
    return *node;
}

// The node a name leads to, or nothing when a step is missing.
const Json* FindNode(const Json& root, const std::vector<PathStep>& steps, std::size_t count)
{
    const Json* node = &root;
    for (std::size_t i = 0; i < count; ++i) {
        const PathStep& step = steps[i];
        if (step.index < 0) {
            if (!node->is_object()) return nullptr;
            const auto it = node->find(step.key);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else {
            if (!node->is_array() || node->size() <= static_cast<std::size_t>(step.index)) return nullptr;
            node = &(*node)[static_cast<std::size_t>(step.index)];
        }
    }
    return node;
}

int ModelOrDefault(int model)
{
    return ModelName(model).empty() ? kQV30DB : model;
}

std::string Hex(const std::uint8_t* bytes, int count)
{
    std::string out;
    char buf[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        out += buf;
    }
    return out;
}

std::string Offset4(int offset)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", offset);
    return buf;
}

// --- import ------------------------------------------------------------------

// The deepest an export nests is five (groups, a group, its channels, a
// channel); a little more leaves room without letting a hostile text nest
// thousands of levels for the parser and the checks below to walk.
constexpr int kMaxJsonDepth = 8;

// How deep the brackets of a JSON text nest, outside its strings; counting
// stops just past the limit.
int NestingDepth(const std::string& text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size() && deepest <= kMaxJsonDepth; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// Follows the parser to name every key an object gives twice (a parsed
// object keeps only one of them).
struct KeyWatch {
    struct Level {
        bool object = false;
        std::string path;
        std::size_t items = 0;
        std::string key;
        std::set<std::string> keys;
    };
    std::vector<Level> levels;
    std::vector<TextProblem> twice;

    // The path of the value that comes next.
    std::string Next()
    {
        if (levels.empty()) return {};
        Level& top = levels.back();
        if (top.object) return top.path.empty() ? top.key : top.path + "." + top.key;
        return top.path + "[" + std::to_string(top.items++) + "]";
    }

    void On(nlohmann::json::parse_event_t event, const Json& parsed)
    {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start: {
            std::string path = Next();
            levels.push_back({event == Event::object_start, std::move(path), 0, {}, {}});
            break;
        }
        case Event::object_end:
        case Event::array_end:
            if (!levels.empty()) levels.pop_back();
            break;
        case Event::key: {
            Level& top = levels.back();
            top.key = parsed.get<std::string>();
            if (!top.keys.insert(top.key).second && twice.size() < 100)
                twice.push_back({top.path.empty() ? top.key : top.path + "." + top.key, "the key is given twice"});
            break;
        }
        case Event::value:
            if (!levels.empty() && !levels.back().object) ++levels.back().items;
            break;
        }
    }
};

class Importer {
public:
    explicit Importer(const Json& root) : root_(root) {}

    std::vector<TextProblem> Run(CRadioImage& image);

private:
    void Problem(std::string path, std::string reason) { problems_.push_back({std::move(path), std::move(reason)}); }
    bool ReadUnowned();
    void Apply(const Setting& s);
    void CheckNames(const Json& node, const std::string& path);
    bool LeadsToSettings(const std::string& path) const;
    void CheckUnownedOnSettings();
    void CheckRules();

    const Json& root_;
    CRadioImage work_;
    std::vector<TextProblem> problems_;
    std::set<int> given_;                 // offsets the unowned block sets
    std::map<int, std::string> entryOf_;  // offset -> its "unowned.NNNN" entry
    std::array<std::uint8_t, kImageSize> written_{};     // bits the settings given wrote
    std::map<int, std::string> writer_;                  // the last setting that wrote them
    std::set<std::string> names_;         // every setting name of the final catalogue
    std::set<std::string> failedChannels_;  // channels whose RX frequency was refused
    std::set<std::string> nulls_;           // settings given as null: their bytes stay as they are
};

bool Importer::ReadUnowned()
{
    const auto it = root_.find(kUnowned);
    if (it == root_.end()) return true;
    if (!it->is_object()) {
        Problem(kUnowned, "expected an object of offsets and hex bytes");
        return false;
    }
    for (const auto& [key, value] : it->items()) {
        const std::string path = std::string(kUnowned) + "." + key;
        const bool digits = key.size() == 4 && key.find_first_not_of("0123456789") == std::string::npos;
        const int offset = digits ? std::stoi(key) : -1;
        if (offset < 0 || offset >= kImageSize) {
            Problem(path, "the key is not an offset 0000..9599");
            continue;
        }
        const std::string hex = value.is_string() ? value.get<std::string>() : std::string("?");
        const bool isHex = hex.size() % 2 == 0 && hex.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
        if (!isHex || offset + static_cast<int>(hex.size() / 2) > kImageSize) {
            Problem(path, "expected pairs of hex digits inside the 9600 bytes");
            continue;
        }
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            work_.WriteByte(offset + static_cast<int>(i), static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16)));
            given_.insert(offset + static_cast<int>(i));
            entryOf_.emplace(offset + static_cast<int>(i), path);
        }
    }
    return true;
}

void Importer::Apply(const Setting& s)
{
    const std::vector<PathStep> steps = SplitName(s.name);
    const Json* node = FindNode(root_, steps, steps.size());
    std::string text;
    if (s.area == SettingArea::Channels) {
        // groups[g].channels[c].field: the channel is the path less its last step.
        const std::string channel = s.name.substr(0, s.name.rfind('.'));
        const Json* object = FindNode(root_, steps, steps.size() - 1);
        if (!object || !object->is_object() || failedChannels_.count(channel)) return;
        if (!node) {
            if (!s.fallback) {
                if (!IsPresent(s, work_)) {
                    Problem(s.name, "missing: a channel needs its RX frequency");
                    failedChannels_.insert(channel);
                }
                return;
            }
            text = s.fallback(work_);
        }
    } else if (!node) {
        return;   // a missing key keeps the new configuration's value
    }
    if (node) {
        if (node->is_null()) {   // kept in the unowned bytes
            nulls_.insert(s.name);
            return;
        }
        if (IsNumberKind(s) ? !node->is_number_integer() : !node->is_string()) {
            Problem(s.name, IsNumberKind(s) ? "expected a whole number" : "expected a text");
            if (s.area == SettingArea::Channels && s.name.ends_with(".rx")) failedChannels_.insert(s.name.substr(0, s.name.rfind('.')));
            return;
        }
        text = IsNumberKind(s) ? std::to_string(node->get<long long>()) : node->get<std::string>();
    }
    const std::string reason = s.write(work_, text);
    if (reason.empty()) {
        for (const OwnedBits& b : s.owned) {
            written_[b.offset] |= b.mask;
            writer_[b.offset] = s.name;
        }
        return;
    }
    Problem(s.name, reason);
    if (s.area == SettingArea::Channels && s.name.ends_with(".rx")) failedChannels_.insert(s.name.substr(0, s.name.rfind('.')));
}

bool Importer::LeadsToSettings(const std::string& path) const
{
    for (const char* next : {".", "["}) {
        const std::string prefix = path + next;
        const auto it = names_.lower_bound(prefix);
        if (it != names_.end() && it->compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

void Importer::CheckNames(const Json& node, const std::string& path)
{
    // An empty object or list sets nothing, but where no setting lies
    // below it, it is a name we do not know all the same.
    if ((node.is_object() || node.is_array()) && node.empty() && !path.empty() && !LeadsToSettings(path)) {
        Problem(path, "unknown setting");
        return;
    }
    if (node.is_object()) {
        for (const auto& [key, value] : node.items())
            if (!(path.empty() && key == kUnowned)) CheckNames(value, path.empty() ? key : path + "." + key);
        return;
    }
    if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) CheckNames(node[i], path + "[" + std::to_string(i) + "]");
        return;
    }
    if (names_.count(path) || path == "format") return;
    // An empty channel slot inside its group.
    if (node.is_null() && names_.count(path + ".rx")) return;
    if (path.find(".channels[") != std::string::npos && node.is_null()) {
        Problem(path, "the group has no such channel slot");
        return;
    }
    if (path.find(".channels[") != std::string::npos && !names_.count(path)) {
        const auto at = path.find(".channels[");
        const auto close = path.find(']', at);
        if (!names_.count(path.substr(0, close + 1) + ".rx")) {
            Problem(path.substr(0, close + 1), "the group has no such channel slot");
            return;
        }
    }
    Problem(path, "unknown setting");
}

// An unowned byte that the settings given write over whole would be lost
// without a word: the value belongs in the setting.
void Importer::CheckUnownedOnSettings()
{
    std::set<int> derived;
    for (const DerivedBytes& d : Derived())
        for (const OwnedBits& b : d.owned) derived.insert(b.offset);
    std::set<std::string> told;
    for (const auto& [offset, entry] : entryOf_) {
        if (written_[offset] != 0xFF || derived.count(offset) || told.count(entry)) continue;
        told.insert(entry);
        Problem(entry, "byte " + Offset4(offset) + " belongs to " + writer_[offset] +
                           ", which sets it; give the value there, not here");
    }
}

// The rules between settings, once every value is set. A setting given as
// null keeps the bytes of the configuration exported: a rule they break is
// that configuration's, and it comes back as it was.
void Importer::CheckRules()
{
    for (const RuleBreak& b : BrokenRules(work_))
        if (std::none_of(b.settings.begin(), b.settings.end(), [this](const std::string& name) { return nulls_.count(name) != 0; }))
            Problem(b.settings.front(), b.reason);
}

std::vector<TextProblem> Importer::Run(CRadioImage& image)
{
    if (!root_.is_object()) return {{"", "expected a JSON object"}};
    const auto format = root_.find("format");
    if (format == root_.end() || !format->is_number_integer() || format->get<long long>() != kConfigFormatVersion)
        return {{"format", "expected format " + std::to_string(kConfigFormatVersion) + " (a k900 export)"}};
    const auto model = root_.find("model");
    int modelIndex = -1;
    if (model == root_.end()) return {{"model", "missing"}};
    if (model->is_string()) {
        for (int m = 0; m < kModelCount; ++m)
            if (ModelName(m) == model->get<std::string>()) modelIndex = m;
        if (modelIndex < 0) return {{"model", "expected one of QV30DA, QV30DB, QU30DA, QU30DB, QV30NA, QU30NA"}};
    } else if (!model->is_null()) {
        return {{"model", "expected a text"}};
    }

    MakeNewConfiguration(work_, ModelOrDefault(modelIndex));
    // The group table comes first, while the channel area is empty: a changed
    // capacity re-packs the channel area, which would clear or move the
    // unowned bytes that lie there.
    const std::vector<Setting> table = SettingsOf(work_);
    for (const Setting& s : table)
        if (s.area == SettingArea::Groups) Apply(s);
    if (!ReadUnowned()) return problems_;
    for (const Setting& s : table)
        if (s.area == SettingArea::Header) Apply(s);
    if (!problems_.empty()) return problems_;   // the channels stand on the group table

    const std::vector<Setting> settings = SettingsOf(work_);
    for (const Setting& s : settings) {
        names_.insert(s.name);
        if (s.area != SettingArea::Header && s.area != SettingArea::Groups) Apply(s);
    }
    CheckNames(root_, "");
    CheckUnownedOnSettings();
    for (const DerivedBytes& d : Derived()) {
        bool kept = false;
        for (const OwnedBits& b : d.owned) kept = kept || given_.count(b.offset);
        if (!kept) d.compute(work_);
    }
    if (problems_.empty()) CheckRules();
    if (problems_.empty()) {
        const ImageCheck check = CheckImage(work_.ImageData(), kImageSize);
        if (!check) Problem("groups", DescribeImageProblem(check));
    }
    if (problems_.empty()) image.CopyIn(work_.ImageData(), 0, 0, kImageSize);
    return problems_;
}

}  // namespace

std::string ExportJson(const CRadioImage& image)
{
    CRadioImage base;
    MakeNewConfiguration(base, ModelOrDefault(image.ModelCode()));

    Json root;
    root["format"] = kConfigFormatVersion;
    std::array<std::uint8_t, kImageSize> owned{};
    SettingReader reader(image);
    for (const Setting& s : SettingsOf(image)) {
        if (!IsPresent(s, image)) continue;
        Json& node = MakeNode(root, s.name);
        const std::optional<std::string> value = reader.ValueOf(s);
        if (!value) {
            node = nullptr;
            continue;
        }
        node = IsNumberKind(s) ? Json(std::stoi(*value)) : Json(*value);
        for (const OwnedBits& b : s.owned) owned[b.offset] |= b.mask;
    }

    // Derived bytes that agree with the settings follow from them; others
    // are kept as they are.
    std::set<int> forced;
    for (const DerivedBytes& d : Derived()) {
        const bool same = DerivedHolds(d, image);
        for (const OwnedBits& b : d.owned) {
            if (same) owned[b.offset] |= b.mask;
            else forced.insert(b.offset);
        }
    }

    Json unowned = Json::object();
    const std::uint8_t* bytes = image.ImageData();
    for (int i = 0; i < kImageSize;) {
        const auto keep = [&](int at) {
            return forced.count(at) || ((bytes[at] ^ base.ReadByte(at)) & ~owned[at]) != 0;
        };
        if (!keep(i)) {
            ++i;
            continue;
        }
        int end = i;
        while (end < kImageSize && keep(end)) ++end;
        unowned[Offset4(i)] = Hex(bytes + i, end - i);
        i = end;
    }
    root[kUnowned] = unowned;
    return root.dump(2) + "\n";
}

std::vector<TextProblem> ImportJson(const std::string& text, CRadioImage& image)
{
    if (text.size() > kMaxConfigTextSize)
        return {{"", "the text is larger than " + std::to_string(kMaxConfigTextSize / (1024 * 1024)) + " MiB"}};
    if (NestingDepth(text) > kMaxJsonDepth)
        return {{"", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels; a configuration has 5 at most"}};
    Json root;
    KeyWatch keys;
    try {
        root = Json::parse(text, [&keys](int, nlohmann::json::parse_event_t event, Json& parsed) {
            keys.On(event, parsed);
            return true;
        });
    } catch (const Json::exception& e) {
        std::string what = e.what();
        const auto close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
        return {{"", "not valid JSON: " + what}};
    }
    if (!keys.twice.empty()) return keys.twice;
    return Importer(root).Run(image);
}

}  // namespace k900
