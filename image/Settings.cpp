#include "Settings.h"
#include "SettingFields.h"

#include "CatalogueParts.h"
#include "RadioImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace k900 {

namespace {

// The parts of the catalogue in the order of writing, each with the makers of
// its rows: the catalogue's own first, then any added (AddSettingRows).
struct Part {
    const char* key;
    std::vector<std::pair<int, SettingRows>> makers;
};

std::mutex partsMutex;
int partsGeneration = 0;
int lastAddedRows = 0;

std::vector<Part>& Parts()
{
    static std::vector<Part> parts = [] {
        const std::pair<const char*, void (*)(const CRadioImage&, std::vector<Setting>&)> own[] = {
            {"header", AddHeaderSettings},     {"groups", AddGroupSettings},       {"channels", AddChannelSettings},
            {"option1", AddOption1Settings},   {"option2", AddOption2Settings},    {"keys", AddKeySettings},
            {"dtmf", AddDtmfSettings},         {"two_tone", AddTwoToneSettings},   {"five_tone", AddFiveToneSettings},
            {"user_tones", AddUserToneSettings}};
        std::vector<Part> out;
        for (const auto& [key, add] : own) out.push_back({key, {{0, add}}});
        return out;
    }();
    return parts;
}

// The makers of the parts wanted, copied under the lock: a maker may itself
// ask the catalogue for something.
std::vector<SettingRows> MakersOf(const std::function<bool(const std::string& key)>& wanted)
{
    const std::lock_guard<std::mutex> lock(partsMutex);
    std::vector<SettingRows> makers;
    for (const Part& part : Parts())
        if (wanted(part.key))
            for (const auto& [id, maker] : part.makers) makers.push_back(maker);
    return makers;
}

int Generation()
{
    const std::lock_guard<std::mutex> lock(partsMutex);
    return partsGeneration;
}

// The catalogue in the order of writing; the channel slots' rows (nearly all
// of it) only when asked for.
void AddSettings(const CRadioImage& image, bool withChannels, std::vector<Setting>& out)
{
    for (const SettingRows& make : MakersOf([withChannels](const std::string& key) { return withChannels || key != "channels"; }))
        make(image, out);
}

}  // namespace

AddedSettingRows::AddedSettingRows(const std::string& part, SettingRows rows)
{
    const std::lock_guard<std::mutex> lock(partsMutex);
    for (Part& p : Parts()) {
        if (p.key != part) continue;
        id_ = ++lastAddedRows;
        p.makers.emplace_back(id_, std::move(rows));
        ++partsGeneration;
    }
}

AddedSettingRows::~AddedSettingRows()
{
    const std::lock_guard<std::mutex> lock(partsMutex);
    for (Part& p : Parts())
        std::erase_if(p.makers, [this](const auto& maker) { return maker.first == id_ && id_ != 0; });
    ++partsGeneration;
}

std::vector<Setting> SettingsOf(const CRadioImage& image)
{
    std::vector<Setting> out;
    out.reserve(4600);
    AddSettings(image, true, out);
    return out;
}

std::vector<Setting> SettingsOf(const CRadioImage& image, SettingArea area)
{
    std::vector<Setting> all = SettingsOf(image);
    std::vector<Setting> out;
    for (Setting& s : all)
        if (s.area == area) out.push_back(std::move(s));
    return out;
}

std::string SettingPartKey(const std::string& name)
{
    const std::string key = name.substr(0, name.find_first_of(".["));
    if (key == "groups" && name.find("].channels[") != std::string::npos) return "channels";
    return key;
}

namespace {

// The part of the catalogue that holds a name; a name of no other part is the
// header's.
void AddSettingsNamed(const std::string& name, const CRadioImage& image, std::vector<Setting>& out)
{
    std::string key = SettingPartKey(name);
    {
        const std::lock_guard<std::mutex> lock(partsMutex);
        const std::vector<Part>& parts = Parts();
        if (std::none_of(parts.begin(), parts.end(), [&key](const Part& p) { return p.key == key; })) key = "header";
    }
    for (const SettingRows& make : MakersOf([&key](const std::string& k) { return k == key; })) make(image, out);
}

}  // namespace

std::vector<Setting> SettingsOfPart(const CRadioImage& image, const std::string& name)
{
    std::vector<Setting> out;
    AddSettingsNamed(name, image, out);
    return out;
}

std::optional<std::string> ReadSetting(const CRadioImage& image, const std::string& name)
{
    for (const Setting& s : SettingsOfPart(image, name))
        if (s.name == name) return s.read(image);
    return std::nullopt;
}

std::string WriteSetting(CRadioImage& image, const std::string& name, const std::string& text)
{
    for (const Setting& s : SettingsOfPart(image, name))
        if (s.name == name) return s.write(image, text);
    return "no setting is called " + name;
}

std::vector<std::string> SettingChoices(const std::string& name, int model)
{
    // The lists hang only on the name and the model, and the window asks for
    // dozens of them while it is made: each part of the catalogue is built
    // once per model and its lists kept. The channel slots repeat the same
    // lists 255 times, so of them only the lists asked for are kept.
    using Lists = std::map<std::string, std::vector<std::string>>;
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, Lists> kept;
    static int keptGeneration = 0;
    const std::string key = SettingPartKey(name);
    const int generation = Generation();
    const std::lock_guard<std::mutex> lock(mutex);
    if (generation != keptGeneration) {
        kept.clear();
        keptGeneration = generation;
    }
    Lists& lists = kept[{key, model}];
    if (const auto it = lists.find(name); it != lists.end()) return it->second;
    CRadioImage image;
    image.MakeNew(model);
    std::vector<Setting> settings;
    AddSettingsNamed(name, image, settings);
    std::vector<std::string> found;
    for (Setting& s : settings) {
        if (s.name == name) found = s.choices;
        else if (key != "channels" && !s.choices.empty()) lists.emplace(s.name, std::move(s.choices));
    }
    lists[name] = found;
    return found;
}

std::string SettingChoice(const std::string& name, int index, int model)
{
    const std::vector<std::string> choices = SettingChoices(name, model);
    return index >= 0 && index < static_cast<int>(choices.size()) ? choices[static_cast<std::size_t>(index)]
                                                                    : std::string();
}

const std::vector<OwnedBits>& SettingBits(const std::string& name)
{
    // Kept per part of the catalogue, made once: the pages and the report
    // ask for these on every load.
    static std::mutex mutex;
    static std::map<std::string, std::vector<OwnedBits>> kept;
    static std::map<std::string, bool> partsMade;
    static const std::vector<OwnedBits> none;
    static int keptGeneration = 0;
    const int generation = Generation();
    const std::lock_guard<std::mutex> lock(mutex);
    // Rows added since: the parts are made again. A row's bits stay where they
    // are kept, so that a reference handed out earlier stays good.
    if (generation != keptGeneration) {
        partsMade.clear();
        keptGeneration = generation;
    }
    if (const auto it = kept.find(name); it != kept.end()) return it->second;
    const std::string key = SettingPartKey(name);
    if (key == "channels" || partsMade[key]) return none;
    partsMade[key] = true;
    CRadioImage image;
    image.MakeNew(kQV30DB);
    std::vector<Setting> settings;
    AddSettingsNamed(name, image, settings);
    for (Setting& s : settings) kept[s.name] = std::move(s.owned);
    const auto it = kept.find(name);
    return it == kept.end() ? none : it->second;
}

int SettingOffset(const std::string& name)
{
    const std::vector<OwnedBits>& bits = SettingBits(name);
    return bits.empty() ? -1 : bits.front().offset;
}

int SettingWidth(const std::string& name)
{
    return static_cast<int>(SettingBits(name).size());
}

namespace {

int LowestBit(std::uint8_t mask)
{
    int shift = 0;
    while (shift < 8 && !((mask >> shift) & 1)) ++shift;
    return shift;
}

}  // namespace

int ReadSettingField(const CRadioImage& image, const std::string& name)
{
    const std::vector<OwnedBits>& bits = SettingBits(name);
    if (bits.empty()) return 0;
    const OwnedBits& b = bits.front();
    return (image.ReadByte(b.offset) & b.mask) >> LowestBit(b.mask);
}

void WriteSettingField(CRadioImage& image, const std::string& name, int value)
{
    const std::vector<OwnedBits>& bits = SettingBits(name);
    if (bits.empty()) return;
    const OwnedBits& b = bits.front();
    const int keep = image.ReadByte(b.offset) & ~b.mask;
    image.WriteByte(b.offset, static_cast<std::uint8_t>(keep | ((value << LowestBit(b.mask)) & b.mask)));
}

SettingReader::SettingReader(const CRadioImage& image) : image_(image), scratch_(new CRadioImage)
{
    scratch_->CopyIn(image.ImageData(), 0, 0, kImageSize);
}

SettingReader::~SettingReader()
{
    delete scratch_;
}

std::optional<std::string> SettingReader::ValueOf(const Setting& setting)
{
    std::optional<std::string> text = setting.read(image_);
    if (!text) return std::nullopt;
    // Store the text into the scratch copy and keep it only when every owned
    // bit comes back and nothing else moves: then the text is the whole truth.
    const bool stored = setting.write(*scratch_, *text).empty();
    bool same = stored;
    for (const OwnedBits& b : setting.owned) {
        same = same && scratch_->ReadByte(b.offset) == image_.ReadByte(b.offset);
        scratch_->WriteByte(b.offset, image_.ReadByte(b.offset));
    }
    if (std::memcmp(scratch_->ImageData(), image_.ImageData(), kImageSize) != 0) {
        scratch_->CopyIn(image_.ImageData(), 0, 0, kImageSize);
        same = false;
    }
    if (!same) return std::nullopt;
    return text;
}

std::optional<std::string> ValueOf(const Setting& setting, const CRadioImage& image)
{
    return SettingReader(image).ValueOf(setting);
}

bool IsPresent(const Setting& setting, const CRadioImage& image)
{
    return !setting.present || setting.present(image);
}

std::string OwnedBytesText(const Setting& setting, const CRadioImage& image)
{
    std::string text = "bytes";
    char buf[4];
    for (const OwnedBits& b : setting.owned) {
        std::snprintf(buf, sizeof buf, "%02X", image.ReadByte(b.offset) & b.mask);
        text += std::string(" ") + buf;
    }
    return text;
}

void MakeNewConfiguration(CRadioImage& image, int model)
{
    image.MakeNew(model);
    // The new image's channel slots are empty: no channel setting applies.
    std::vector<Setting> settings;
    settings.reserve(1024);
    AddSettings(image, false, settings);
    for (const Setting& s : settings)
        if (s.fallback) s.write(image, s.fallback(image));
    for (const DerivedBytes& d : Derived()) d.compute(image);
}

bool DerivedHolds(const DerivedBytes& derived, const CRadioImage& image)
{
    CRadioImage trial;
    trial.CopyIn(image.ImageData(), 0, 0, kImageSize);
    derived.compute(trial);
    for (const OwnedBits& b : derived.owned)
        if ((trial.ReadByte(b.offset) ^ image.ReadByte(b.offset)) & b.mask) return false;
    return true;
}

std::vector<PathStep> SplitName(const std::string& name)
{
    std::vector<PathStep> steps;
    std::size_t i = 0;
    while (i < name.size()) {
        if (name[i] == '.') {
            ++i;
        } else if (name[i] == '[') {
            const std::size_t close = name.find(']', i);
            steps.push_back({{}, std::stoi(name.substr(i + 1, close - i - 1))});
            i = close + 1;
        } else {
            const std::size_t end = name.find_first_of(".[", i);
            steps.push_back({name.substr(i, end - i), -1});
            i = end == std::string::npos ? name.size() : end;
        }
    }
    return steps;
}

}  // namespace k900
