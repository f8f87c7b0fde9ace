// One value, every way in: for every setting of every model, a value set
// through its page, through a JSON import and through a units row gives the
// same bytes, and the report prints the value the page shows.
//
// The ways in are a table of legs (kLegs); a leg refuses values or gives the
// image's bytes. Every leg starts from the same configuration (a new one of
// the model with one programmed channel, made by a JSON import) and sets the
// values in rounds: one image a round, with the next value of every setting
// that the values before it in the round leave possible, set in catalogue
// order as a user sets a page's controls one after another. The legs that
// can set the settings of a round must all take its values and give the same
// bytes. A list text that the catalogue refuses on the start (a key function
// the row forbids, a rotary selector that clashes with the keys) must be
// refused by every leg.
//
// The values are every list text of a list (a list longer than kWholeList
// spread over the models), the low, high and a middle value of a number,
// and a few valid values of the other kinds (those the row takes and reads
// back as given). An indexed setting (a group, a channel slot, a code of a
// list) is tried at its first index.
//
// The page leg is tests/pages/PageLeg.*.
#include "PageLeg.h"

#include "fleet/UnitTable.h"
#include "image/ConfigText.h"
#include "image/ConfigurationRules.h"
#include "image/Models.h"
#include "image/Printf.h"
#include "image/SettingKinds.h"
#include "image/Settings.h"
#include "pages/ReportValues.h"
#include "image/ToneTables.h"
#include "report/ConfigurationReport.h"
#include "tests/fixtures/JsonPut.h"
#include "tests/fixtures/RecordingCanvas.h"
#include "tests/fixtures/ScriptedUi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace k900::test {

namespace {

// --- the configuration every leg starts from ---------------------------------

QJsonObject With(const QJsonObject& doc, const std::string& name, const QJsonValue& value)
{
    return Put(doc, SplitName(name), 0, value).toObject();
}

// A new configuration of the model with one programmed channel (DTMF, ID
// 1234) in a second group of one slot (few channel rows keep the imports quick; the first
// group's capacity is free to change), and the password on, so that the
// report prints its digits. Empty, or why the import refuses it.
std::string MakeStart(int model, Start& start)
{
    Band band;
    ModelBand(model, band);
    QJsonObject doc{{"format", kConfigFormatVersion}, {"model", QString::fromStdString(ModelName(model))}};
    doc = With(doc, "groups[0].capacity", 1);
    doc = With(doc, "groups[1].capacity", 1);
    doc = With(doc, "groups[1].channels[0].rx", QString::fromStdString(Printf("%.5f", band.lowMHz)));
    // DTMF with a channel ID, which the report prints and the signaling
    // dialog keeps (it takes no channel without one).
    doc = With(doc, "groups[1].channels[0].signaling", QStringLiteral("DTMF"));
    doc = With(doc, "groups[1].channels[0].channel_id", QStringLiteral("1234"));
    // A code and a text in the first row of each code list, as the page
    // makes a row: it takes a row's text and flags once it has a code, and
    // gives a code typed into a row without a text the row's label.
    for (const char* list : {"dtmf.tx_codes[0]", "dtmf.rx_codes[0]", "five_tone.tx_codes[0]", "five_tone.rx_codes[0]"}) {
        doc = With(doc, std::string(list) + ".code", QStringLiteral("123"));
        doc = With(doc, std::string(list) + ".text", QStringLiteral("FIRST"));
    }
    // Every digit of a 5-Tone TX code may be editable (PageTakesBeside).
    doc = With(doc, "five_tone.tx_codes[0].code", QStringLiteral("12345678"));
    // A 2-Tone row of two tones in each list, as the page makes one: the
    // cells of a tone open once its frequency is there.
    for (const char* list : {"two_tone.tx_codes[0]", "two_tone.rx_codes.s", "two_tone.rx_codes.g", "two_tone.rx_codes.i"}) {
        const std::pair<const char*, const char*> cells[] = {{"freq1", "1000.0"}, {"freq2", "1500.0"}, {"dur1", "0.5"},
                                                             {"dur2", "0.5"},     {"gap", "0.0"},      {"text", "FIRST"}};
        for (const auto& [key, value] : cells) doc = With(doc, std::string(list) + "." + key, QString::fromLatin1(value));
    }
    for (const char* row : {"s", "g", "i"}) doc = With(doc, std::string("two_tone.rx_codes.") + row + ".tolerance", QStringLiteral("3.0"));
    doc = With(doc, "option1.password_on", QStringLiteral("ON"));
    start.doc = doc;
    const auto problems = ImportJson(QJsonDocument(doc).toJson().toStdString(), start.image);
    return problems.empty() ? std::string() : problems[0].path + ": " + problems[0].reason;
}

// --- the legs ------------------------------------------------------------------

struct Leg {
    const char* name;
    // Empty when the leg can set the setting; else why not (the leg skips it).
    std::function<std::string(Bench&, const Setting&)> cannot;
    std::function<Outcome(Bench&, const Start&, const Batch&)> set;
};

// Settings that are no value of a unit: the units leg skips them.
const std::map<std::string, std::string> kNotUnitValues = {
    {"model", "a unit's configuration has the model of the job's reference"},
    {"firmware", "a unit's configuration has the firmware of the job's reference"},
    {"signaling_types", "the signaling pages a configuration has are the job's, not a unit's"},
    {"groups[].capacity", "the capacities lay out the channel slots of every group after them"},
};

Outcome ThroughJson(Bench&, const Start& start, const Batch& batch)
{
    QJsonObject doc = start.doc;
    for (const Entry& e : batch)
        doc = With(doc, e.setting->name,
                   e.setting->kind == SettingKind::Number ? QJsonValue(std::stoi(e.value))
                                                         : QJsonValue(QString::fromStdString(e.value)));
    CRadioImage image;
    Outcome out;
    for (const TextProblem& p : ImportJson(QJsonDocument(doc).toJson().toStdString(), image)) out.refused[p.path] = p.reason;
    if (out.refused.empty()) out.bytes = BytesOf(image);
    return out;
}

std::string CsvCell(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

Outcome ThroughUnits(Bench&, const Start& start, const Batch& batch)
{
    std::string header, row;
    for (const Entry& e : batch) {
        header += (header.empty() ? "" : ",") + e.setting->name;
        row += (row.empty() ? "" : ",") + CsvCell(e.value);
    }
    CUnitTable table;
    std::string error;
    Outcome out;
    if (!table.Parse(header + "\n" + row + "\n", error)) {
        out.refused[""] = error;
        return out;
    }
    // "line 2: name: reason"
    for (const std::string& problem : table.Check(start.image)) {
        const std::size_t name = problem.find(": ") + 2, reason = problem.find(": ", name);
        out.refused[problem.substr(name, reason - name)] = problem.substr(reason + 2);
    }
    CRadioImage image;
    if (out.refused.empty() && !table.Apply(start.image, 0, image, error)) out.refused[""] = error;
    if (out.refused.empty()) out.bytes = BytesOf(image);
    return out;
}

const Leg kLegs[] = {
    {"page", PageLegCannot, ThroughPages},
    {"json", [](Bench&, const Setting&) { return std::string(); }, ThroughJson},
    {"units",
     [](Bench&, const Setting& s) {
         auto it = kNotUnitValues.find(s.name);
         if (it == kNotUnitValues.end()) it = kNotUnitValues.find(Family(s.name));
         return it == kNotUnitValues.end() ? std::string() : it->second;
     },
     ThroughUnits},
};

// Values on which the legs disagree, found by this test and not mended (a
// value ending in "*": any value that starts so): each must still disagree (one that no longer
// does fails the test, and its line goes). The batches hold them alone.
using Disagreements = std::map<std::pair<std::string, std::string>, const char*>;

// A 2-Tone row: its cells take no empty frequency, text or tolerance (the
// Delete key clears the whole row, and a row without a text is no row).
Disagreements TwoToneRowDisagreements()
{
    Disagreements out;
    for (const char* row : {"two_tone.tx_codes[]", "two_tone.rx_codes.s", "two_tone.rx_codes.g", "two_tone.rx_codes.i"}) {
        const std::string entry = std::string(row) + ".";
        for (const char* key : {"freq1", "freq2", "text"})
            out[{entry + key, ""}] = "a 2-Tone cell takes no empty value; the page empties a row with the Delete key";
        if (entry.find("rx_") != std::string::npos)
            out[{entry + "tolerance", ""}] = "the Tolerance list offers no empty tolerance (a stored 0, which the cell shows empty)";
    }
    return out;
}

const Disagreements kKnownDisagreements = [] {
    Disagreements known = TwoToneRowDisagreements();
    known.insert({
        // A code list's row: the page clears a code with the Delete key, which
        // empties the whole row; a row's text cannot be blanked.
        {{"dtmf.tx_codes[].code", ""}, "the page empties a code with the Delete key, which clears the whole row"},
        {{"dtmf.rx_codes[].code", ""}, "the page empties a code with the Delete key, which clears the whole row"},
        {{"five_tone.tx_codes[].code", ""}, "the page empties a code with the Delete key, which clears the whole row"},
        {{"five_tone.rx_codes[].code", ""}, "the page empties a code with the Delete key, which clears the whole row"},
        {{"dtmf.tx_codes[].text", ""}, "a row's text cannot be blanked on the page (it keeps its text); the catalogue stores none"},
        {{"dtmf.rx_codes[].text", ""}, "a row's text cannot be blanked on the page (it keeps its text); the catalogue stores none"},
        {{"five_tone.tx_codes[].text", ""}, "a row's text cannot be blanked on the page (it keeps its text); the catalogue stores none"},
        {{"five_tone.rx_codes[].text", ""}, "a row's text cannot be blanked on the page (it keeps its text); the catalogue stores none"},
        {{"groups[].channels[].channel_id", ""},
         "the signaling dialog takes three to eight digits (it offers 000 for a channel without one); the catalogue "
         "takes none too, as a channel never given one has"},
        {{"groups[].channels[].rx_tone", "USER-*"},
         "the Sub-audio Tone dialog offers the user tones on the QV30NA and QU30NA only; the catalogue takes them on "
         "every model"},
        {{"groups[].channels[].tx_tone", "USER-*"},
         "the Sub-audio Tone dialog offers the user tones on the QV30NA and QU30NA only; the catalogue takes them on "
         "every model"},
        {{"option1.password", ""},
         "with the password on, the page fills in the default password for an empty one; the catalogue stores none"},
    });
    return known;
}();

// The line of kKnownDisagreements that holds the value: by the setting's
// name or its family, the value itself or a pattern ending in "*" that it
// starts with.
std::pair<std::string, std::string> KnownKey(const Entry& e)
{
    for (const auto& [known, why] : kKnownDisagreements) {
        const auto& [name, value] = known;
        if (name != e.setting->name && name != Family(e.setting->name)) continue;
        if (value == e.value || (value.ends_with('*') && e.value.starts_with(value.substr(0, value.size() - 1))))
            return known;
    }
    return {e.setting->name, e.value};
}

bool KnownDisagreement(const Entry& e)
{
    return kKnownDisagreements.count(KnownKey(e)) != 0;
}

// --- the values ----------------------------------------------------------------


// Whether the row stores the value onto the image and reads it back as given,
// and the configuration breaks no rule between settings that it kept.
bool TakesAsGiven(const Setting& s, CRadioImage& image, const std::string& value)
{
    CRadioImage before;
    before.CopyIn(image.ImageData(), 0, 0, kImageSize);
    if (s.write(image, value).empty() && ValueOf(s, image) == value && RulesBrokenSince(before, image).empty()) return true;
    image.CopyIn(before.ImageData(), 0, 0, kImageSize);
    return false;
}

// A list longer than this is spread over the models: each tries every
// kModelCount-th text, so that every text is tried on one model and no model
// makes more images than a sixth of the longest list.
constexpr std::size_t kWholeList = 48;

std::vector<std::string> ValuesToTry(const Setting& s, int model)
{
    if (!s.choices.empty()) {
        if (s.choices.size() <= kWholeList) return s.choices;
        std::vector<std::string> some;
        for (std::size_t i = static_cast<std::size_t>(model); i < s.choices.size(); i += kModelCount)
            some.push_back(s.choices[i]);
        return some;
    }
    if (s.kind == SettingKind::Number)
        return {std::to_string(s.low), std::to_string((s.low + s.high) / 2), std::to_string(s.high)};
    if (s.kind == SettingKind::Frequency) {
        Band band;
        ModelBand(model, band);
        const long long low = std::llround(band.lowMHz * 1e6), high = std::llround(band.highMHz * 1e6);
        std::vector<std::string> out;
        // On the 6.25 kHz step, and on the 5 and the 2.5 kHz steps (five
        // decimals hold no frequency that only the 3.125 kHz step takes).
        const long long middle = (low + high) / 2 / 12500 * 12500;
        for (long long hz : {low, middle, high, low + 5000, middle + 2500})
            out.push_back(Printf("%lld.%05lld", hz / 1000000, hz % 1000000 / 10));
        return out;
    }
    if (s.kind == SettingKind::Tone) {
        std::vector<std::string> out;
        const std::vector<std::string>& tones = ToneTexts();
        for (std::size_t i = static_cast<std::size_t>(model); i < tones.size(); i += 17) out.push_back(tones[i]);
        return out;
    }
    if (s.kind == SettingKind::Channel) return {"None", "1/1", "2/1"};
    if (s.low >= 1000) {  // a frequency in tenths of a hertz
        std::vector<std::string> out;
        for (int tenths : {s.low, (s.low + s.high) / 2, s.high})
            out.push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
        return out;
    }
    return {"",     "7",    "1234", "A*#0", "12345678", "0123456789ABCD*#", "KORVA 1", "Ab-c 9!", "1.02",
            "67.0", "30.0", "270.0", "023", "754", "OOOOOOOO", "XXXOOOOX"};
}

// --- the report ----------------------------------------------------------------

const PageMetrics kA4 = PageMetrics::For(9583, 13699, 1200);

using BoxKey = std::tuple<int, int, int, int>;
using DrawnPage = std::map<BoxKey, std::string>;

DrawnPage ReportPage(const CRadioImage& image, const std::string& title)
{
    ReportInputs in;
    in.modelText = ModelName(image.ModelCode());
    FillReportValuesFromImage(image, in);
    const CConfigurationReport report(image, in, kA4);
    DrawnPage drawn;
    for (int page = 1; page <= report.PageCount(); ++page) {
        if (report.PageTitle(page) != title) continue;
        CRecordingCanvas canvas;
        report.DrawPage(canvas, page);
        for (const DrawnText& t : canvas.texts) drawn[{t.box.left, t.box.top, t.box.right, t.box.bottom}] += t.text;
    }
    return drawn;
}

DrawnPage ReportPage(const QByteArray& bytes, const std::string& title)
{
    CRadioImage image;
    image.CopyIn(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 0, 0, kImageSize);
    return ReportPage(image, title);
}

std::string TextIn(const DrawnPage& page, const std::set<BoxKey>& boxes)
{
    std::string text;
    for (const BoxKey& box : boxes)
        if (const auto it = page.find(box); it != page.end() && !it->second.empty())
            text += (text.empty() ? "" : " | ") + it->second;
    return text;
}

// Settings of the paged areas that the report leaves out.
const std::map<std::string, std::string> kNotPrinted = {
    {"option1.channel_scan_no", "the report has no line for it"},
    {"option1.alert_beeps", "the report has no line for it"},
    {"option1.user_set_mode.ptt_id", "the report's User Set Mode has no PTT ID line"},
    {"option1.ptt_id", "the report's User Set Mode has no PTT ID line"},
    {"option2.turn_off_frequency", "the report prints the turn-off code, not its frequency"},
    {"option2.memory_channels[]", "the report leaves the memory channels out (report/OptionsSection.cpp)"},
    {"five_tone.first_tone_time", "the report's 5-Tone page has no line for it"},
    {"five_tone.display_type", "the report's 5-Tone page has no line for it"},
    {"five_tone.auto_open", "the report's 5-Tone page has no line for it"},
    {"groups[].channels[].two_tone_super_group", "printed with 2-Tone signaling only; the start's channel has DTMF"},
    {"groups[].channels[].two_tone_group", "printed with 2-Tone signaling only; the start's channel has DTMF"},
    {"groups[].channels[].two_tone_individual", "printed with 2-Tone signaling only; the start's channel has DTMF"},
};

// Where the report prints a value in words of its own, on purpose (a comment
// in report/OptionsSection.cpp says so, unless another file is named): whether what it prints is what the
// page shows.
using Printed = std::function<bool(const std::string& shown, const std::string& printed)>;
bool HoldsWord(const std::string& text, const std::string& word);
Printed Spelled(std::map<std::string, std::string> words)
{
    return [words](const std::string& shown, const std::string& printed) {
        const auto it = words.find(shown);
        return HoldsWord(printed, it == words.end() ? shown : it->second);
    };
}
bool TwoDecimals(const std::string& shown, const std::string& printed)
{
    return HoldsWord(printed, Printf("%0.2f", std::stod(shown)));
}
// A star before the item's line marks what the radio user may change.
bool StarredWhenOn(const std::string& shown, const std::string& printed)
{
    return printed.starts_with("* ") == (shown == "ON");
}
bool SpacedSlash(const std::string& shown, const std::string& printed)
{
    const std::size_t slash = shown.find('/');
    return HoldsWord(printed, slash == std::string::npos ? shown : shown.substr(0, slash) + " / " + shown.substr(slash + 1));
}

const std::map<std::string, Printed> kReportWords = {
    {"option1.scan_delay", TwoDecimals},
    {"dtmf.tx_hold_time", TwoDecimals},  // report/SignalingSections.cpp
    {"option2.channel_display", Spelled({{"Group/Ch. No", "Group/Channel No."}, {"Group/Ch. Name", "Group/Channel Name"}})},
    // The type's family only, with the digits.
    {"option2.ptt_id_type",
     [](const std::string& shown, const std::string& printed) {
         return HoldsWord(printed, shown == "DTMF" ? "PTT ID: DTMF" : "PTT ID: 5-Tone");
     }},
    // The first four modes, the closing bracket left off; no line for the memory modes.
    {"keys.keypad",
     [](const std::string& shown, const std::string& printed) {
         if (shown.starts_with("Direct Ch. &") || shown.starts_with("Memory")) return printed.empty();
         return Spelled({{"DTMF(Keypad Auto TX)", "DTMF(Keypad Auto TX"},
                         {"DTMF(Store & Send)", "DTMF(Store & Send"},
                         {"Direct Ch.", "Direct Channel"}})(shown, printed);
     }},
    // The digits only while the password is on.
    {"option1.password",
     [](const std::string& shown, const std::string& printed) {
         return HoldsWord(printed, "Password: OFF") || HoldsWord(printed, "Password: ON, " + shown);
     }},
    {"option1.user_set_mode.beep", StarredWhenOn},
    {"option1.user_set_mode.backlight", StarredWhenOn},
    {"option1.user_set_mode.vox", StarredWhenOn},
    {"option1.user_set_mode.tot", StarredWhenOn},
    {"option1.user_set_mode.squelch", StarredWhenOn},
    {"option1.user_set_mode.mic_sense", StarredWhenOn},
    {"option1.user_set_mode.compander", StarredWhenOn},
    // Group and channel with spaces round the slash (report/OptionsSection.cpp).
    {"option1.priority_channel", SpacedSlash},
    {"option1.emergency_channel", SpacedSlash},
    // The signaling with its details (report/ChannelSection.cpp).
    {"groups[].channels[].signaling",
     [](const std::string& shown, const std::string& printed) {
         if (shown == "2-Tone") return printed.starts_with("2-Tone:");
         if (shown.starts_with("5-Tone ")) return HoldsWord(printed, "5-Tone: " + shown.substr(7));
         return HoldsWord(printed, shown);
     }},
    // The channel pages mark ON and OFF with O and X (report/ChannelSection.cpp).
    {"groups[].channels[].sl", Spelled({{"ON", "O"}, {"OFF", "X"}})},
    {"groups[].channels[].lb", Spelled({{"ON", "O"}, {"OFF", "X"}})},
    {"groups[].channels[].bclo", Spelled({{"ON", "O"}, {"OFF", "X"}})},
    {"groups[].channels[].m_idle", Spelled({{"ON", "O"}, {"OFF", "X"}})},
    {"groups[].channels[].scr", Spelled({{"ON", "O"}, {"OFF", "X"}})},
};

// Whether text holds word as a whole: not inside a longer number or word.
bool HoldsWord(const std::string& text, const std::string& word)
{
    const auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.'; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startsClear = at == 0 || !part(text[at - 1]) || word.empty() || !part(word.front());
        const std::size_t end = at + word.size();
        const bool endsClear = end == text.size() || !part(text[end]) || word.empty() || !part(word.back());
        if (startsClear && endsClear) return true;
    }
    return false;
}

// --- one model -----------------------------------------------------------------

// The settings that the same legs can set, with the values still to try.
struct Series {
    std::vector<const Leg*> legs;
    std::vector<std::pair<const Setting*, std::vector<std::string>>> queues;  // in catalogue order
};

class ModelRun {
public:
    ModelRun(int model, CScriptedUi& ui, QStringList& faults, QStringList& skipped)
        : faults_(faults), skipped_(skipped)
    {
        bench_.model = model;
        bench_.ui = &ui;
        bench_.Make();
        const std::string problem = MakeStart(model, start_);
        if (!problem.empty()) faults_ << Where(nullptr) + "the start is refused: " + QString::fromStdString(problem);
    }

    int compared = 0;
    int printed = 0;
    std::set<std::pair<std::string, std::string>> disagreed;  // the known disagreements met
    // By setting: the report page's title and the boxes of its texts that
    // change with the setting alone (the same for every model: found once).
    static inline std::map<std::string, std::pair<const char*, std::set<BoxKey>>> reportLines;

    void Run()
    {
        settings_ = SettingsOf(start_.image);
        std::set<std::string> families;
        // The group table apart from the channels it holds: a group's capacity
        // decides which channel fields there are.
        std::map<std::pair<std::vector<const Leg*>, bool>, Series> accepted, refused;
        for (const Setting& s : settings_) {
            if (!IsPresent(s, start_.image) || !families.insert(Family(s.name)).second) continue;
            std::vector<const Leg*> legs;
            for (const Leg& leg : kLegs) {
                const std::string why = leg.cannot(bench_, s);
                if (why.empty()) legs.push_back(&leg);
                else skipped_ << QString::fromStdString(std::string(leg.name) + " leg, " + Family(s.name) + ": " + why);
                if (why.starts_with("FAULT")) faults_ << Where(&s) + QString::fromStdString(why);
            }
            if (legs.size() < 2) continue;
            if (const std::string why = StoredThroughRow(s); !why.empty()) {
                skipped_ << QString::fromStdString("page leg, " + Family(s.name) + ": " + why + "; stored through its row");
                if (why.starts_with("FAULT")) faults_ << Where(&s) + QString::fromStdString(why);
            }
            std::vector<std::string> takes, refuses;
            for (const std::string& v : ValuesToTry(s, bench_.model)) {
                CRadioImage trial;
                trial.CopyIn(start_.image.ImageData(), 0, 0, kImageSize);
                // A list text the row refuses: every leg must refuse it too.
                if (TakesAsGiven(s, trial, v)) takes.push_back(v);
                else if (!s.choices.empty()) refuses.push_back(v);
            }
            if (takes.empty()) faults_ << Where(&s) + "no value to try";
            // Refused texts are few and alike: spread over the models as a long list is.
            if (refuses.size() > static_cast<std::size_t>(kModelCount))
                std::erase_if(refuses, [&, i = 0](const std::string&) mutable { return i++ % kModelCount != bench_.model; });
            const auto key = std::make_pair(legs, s.area == SettingArea::Groups);
            accepted[key].legs = refused[key].legs = legs;
            // Each setting starts its list at a place of its own, so that the
            // rounds mix the values (the eight User Set Mode items are never
            // all OFF at once, which the page refuses).
            std::rotate(takes.begin(), takes.begin() + static_cast<long>(accepted[key].queues.size() % std::max<std::size_t>(takes.size(), 1)), takes.end());
            accepted[key].queues.push_back({&s, takes});
            if (!refuses.empty()) refused[key].queues.push_back({&s, refuses});
            if (ReportPageOf(s) && legs.front() == &kLegs[0] && !reportLines.count(s.name)) FindReportLine(s, takes);
        }
        for (auto& [legs, series] : accepted) RunTaken(series);
        for (auto& [legs, series] : refused) RunRefused(series);
    }

private:
    QString Where(const Setting* s, const std::string& value = "\x01") const
    {
        QString w = QString::fromStdString(ModelName(bench_.model));
        if (s) w += " " + QString::fromStdString(s->name);
        if (value != "\x01") w += " = \"" + QString::fromStdString(value) + "\"";
        return w + ": ";
    }

    // The texts of the report that change with the setting alone: those that
    // must print what the page shows.
    void FindReportLine(const Setting& s, const std::vector<std::string>& values)
    {
        if (values.size() < 2) return;
        const char* title = ReportPageOf(s);
        if (!startPages_.count(title)) startPages_[title] = ReportPage(start_.image, title);
        const DrawnPage& first = startPages_[title];
        std::set<BoxKey> boxes;
        for (const std::string& v : values) {
            CRadioImage other;
            other.CopyIn(start_.image.ImageData(), 0, 0, kImageSize);
            if (!TakesAsGiven(s, other, v)) continue;
            const DrawnPage drawn = ReportPage(other, title);
            for (const auto& [box, text] : drawn)
                if (!first.count(box) || first.at(box) != text) boxes.insert(box);
            for (const auto& [box, text] : first)
                if (!drawn.count(box)) boxes.insert(box);
            if (!boxes.empty() || v == values.back()) break;
        }
        const bool notPrinted = kNotPrinted.count(s.name) || kNotPrinted.count(Family(s.name));
        if (boxes.empty() && !notPrinted)
            faults_ << Where(&s) + "the report prints nothing that changes with it";
        if (!boxes.empty() && notPrinted) faults_ << Where(&s) + "kNotPrinted lists it, but the report prints it";
        reportLines[s.name] = {title, boxes};
    }

    // Rounds of values the rows take: each round one image with the next value
    // of every setting that the values before it in the round leave possible.
    void RunTaken(Series& series)
    {
        for (bool left = true; left;) {
            left = false;
            CRadioImage trial;
            trial.CopyIn(start_.image.ImageData(), 0, 0, kImageSize);
            Batch batch;
            for (auto& [s, values] : series.queues) {
                if (values.empty()) continue;
                const bool pageTakes = series.legs.front() != &kLegs[0] || PageTakesBeside(*s, trial, values.front());
                if (pageTakes && TakesAsGiven(*s, trial, values.front())) {
                    batch.push_back({s, values.front()});
                    values.erase(values.begin());
                }
                left = left || !values.empty();
            }
            if (batch.empty()) {
                for (auto& [s, values] : series.queues)
                    for (const std::string& v : values) faults_ << Where(s, v) + "taken alone, but never beside the others";
                return;
            }
            for (const Entry& e : batch)
                if (KnownDisagreement(e)) CompareKnown(series.legs, e);
            std::erase_if(batch, KnownDisagreement);
            Compare(series.legs, batch);
        }
    }

    void Compare(const std::vector<const Leg*>& legs, const Batch& batch)
    {
        std::vector<Outcome> outcomes;
        for (const Leg* leg : legs) outcomes.push_back(leg->set(bench_, start_, batch));
        compared += static_cast<int>(batch.size());
        bool allTake = true;
        for (std::size_t i = 0; i < legs.size(); ++i)
            for (const auto& [name, why] : outcomes[i].refused) {
                allTake = false;
                const auto e = std::find_if(batch.begin(), batch.end(), [&](const Entry& x) { return x.setting->name == name; });
                faults_ << Where(nullptr) + QString::fromStdString(name) +
                               (e == batch.end() ? QString() : " = \"" + QString::fromStdString(e->value) + "\"") + ": " +
                               legs[i]->name + " refuses what the catalogue takes: " + QString::fromStdString(why);
            }
        if (!allTake) return;
        for (std::size_t i = 1; i < legs.size(); ++i)
            if (outcomes[i].bytes != outcomes[0].bytes) faults_ << Where(nullptr) + Differing(batch, outcomes, legs, i);
        if (legs.front() == &kLegs[0]) CheckReport(batch, outcomes[0]);
    }

    // A known disagreement alone: the legs still disagree on it.
    void CompareKnown(const std::vector<const Leg*>& legs, const Entry& e)
    {
        std::vector<Outcome> outcomes;
        for (const Leg* leg : legs) outcomes.push_back(leg->set(bench_, start_, {e}));
        ++compared;
        for (const Outcome& o : outcomes)
            if (o.refused.empty() != outcomes[0].refused.empty() || (o.refused.empty() && o.bytes != outcomes[0].bytes))
                disagreed.insert(KnownKey(e));
    }

    // Names the settings that own the first byte in which two legs differ.
    QString Differing(const Batch& batch, const std::vector<Outcome>& outcomes, const std::vector<const Leg*>& legs,
                      std::size_t i) const
    {
        int at = 0;
        while (outcomes[i].bytes[at] == outcomes[0].bytes[at]) ++at;
        QString owners;
        for (const Setting& s : settings_)
            for (const OwnedBits& b : s.owned)
                if (b.offset == at) owners += " " + QString::fromStdString(s.name);
        QString values;
        for (const Entry& e : batch)
            if (owners.contains(" " + QString::fromStdString(e.setting->name)))
                values += QString::fromStdString(" " + e.setting->name + "=\"" + e.value + "\"");
        return QString("%1 and %2 differ at byte %3 (%4 against %5), owned by%6; set there:%7")
            .arg(legs[0]->name, legs[i]->name)
            .arg(at)
            .arg(static_cast<std::uint8_t>(outcomes[0].bytes[at]))
            .arg(static_cast<std::uint8_t>(outcomes[i].bytes[at]))
            .arg(owners.isEmpty() ? QStringLiteral(" no setting") : owners, values);
    }

    // The report of the page leg's image prints what the page shows.
    void CheckReport(const Batch& batch, const Outcome& page)
    {
        std::map<std::string, DrawnPage> drawn;
        for (const Entry& e : batch) {
            const auto line = reportLines.find(e.setting->name);
            if (line == reportLines.end() || line->second.second.empty()) continue;
            const auto [title, boxes] = line->second;
            if (!drawn.count(title)) drawn[title] = ReportPage(page.bytes, title);
            const std::string shown = page.shown.at(e.setting->name).toStdString();
            auto words = kReportWords.find(e.setting->name);
            if (words == kReportWords.end()) words = kReportWords.find(Family(e.setting->name));
            const std::string text = TextIn(drawn[title], boxes);
            ++printed;
            if (words == kReportWords.end() ? !HoldsWord(text, shown) : !words->second(shown, text))
                faults_ << Where(e.setting) + "the page shows \"" + QString::fromStdString(shown) +
                               "\", the report prints \"" + QString::fromStdString(text) + "\"";
        }
    }

    // Rounds of list texts the rows refuse on the start: every leg refuses
    // each of them.
    void RunRefused(Series& series)
    {
        for (bool left = true; left;) {
            left = false;
            Batch batch;
            for (auto& [s, values] : series.queues) {
                if (values.empty()) continue;
                batch.push_back({s, values.front()});
                values.erase(values.begin());
                left = left || !values.empty();
            }
            if (batch.empty()) return;
            for (const Leg* leg : series.legs) {
                const Outcome out = leg->set(bench_, start_, batch);
                // A leg may stop at the first refusal: the others are asked alone.
                for (const Entry& e : batch)
                    if (!out.refused.count(e.setting->name) && !leg->set(bench_, start_, {e}).refused.count(e.setting->name))
                        faults_ << Where(e.setting, e.value) + leg->name + " takes what the catalogue refuses";
            }
            compared += static_cast<int>(batch.size());
        }
    }

    Bench bench_;
    Start start_;
    std::vector<Setting> settings_;
    std::map<std::string, DrawnPage> startPages_;  // by title
    QStringList& faults_;
    QStringList& skipped_;
};

}  // namespace

class TestEveryWay : public QObject {
    Q_OBJECT
private slots:
    void oneValueEveryWay()
    {
        CScriptedUi ui;
        QStringList faults, skipped;
        int compared = 0, printed = 0;
        std::set<std::pair<std::string, std::string>> disagreed;
        for (int model = 0; model < kModelCount; ++model) {
            ModelRun run(model, ui, faults, skipped);
            run.Run();
            compared += run.compared;
            printed += run.printed;
            disagreed.insert(run.disagreed.begin(), run.disagreed.end());
        }
        for (const auto& [known, why] : kKnownDisagreements)
            if (!disagreed.count(known))
                faults << QString::fromStdString(known.first + " = \"" + known.second +
                                                 "\": the legs agree now; its line in kKnownDisagreements goes");
        skipped.removeDuplicates();
        qInfo("%d values compared, %d report texts checked; where a leg skips settings or sets them another way:\n%s", compared, printed,
              qPrintable(skipped.join('\n')));
        for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
        QVERIFY2(compared > 5000, qPrintable(QString::number(compared)));
        QCOMPARE(faults.size(), 0);
    }
};

}  // namespace k900::test

QTEST_MAIN(k900::test::TestEveryWay)
#include "tst_EveryWay.moc"
