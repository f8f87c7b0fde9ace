/*
 * Draws the "System Option and Key Setting" page from the image's setting values.
 * DrawOptionsSection first draws every frame, its title and the key table head in the medium font.
 * It then switches to the thin font and hands the same geometry and values to one helper per
 * frame. Each helper places its lines by row numbers in line units. Left-half frames run from x0
 * to x1/2 and right-half frames from xm to x1. DrawMoreSettings fills the rows left free under the
 * common options.
 */
#include "OptionsSection.h"

#include "SectionGeometry.h"
#include "SettingValues.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "image/SystemOptions.h"

#include <set>

namespace k900 {

namespace {

// The key table's columns, in line units from its left edge: "Key Name" in
// the medium font takes more than seven, and keeps clear of the frame.
constexpr int kKeyNameWidth = 9;
// The Long Key column starts 20 line units from xm, so Short Key gets 11 units. Both the table
// head and DrawKeyTable use these two constants, so the columns line up.
constexpr int kLongKeyFrom = 20;

// Group 0 means no channel. Group 2, channel 5 prints as "Priority Group/Channel: 2 / 5".
std::string GroupChannel(const char* label, int group, int channel)
{
    return group == 0 ? std::string(label) + ": None" : Printf("%s: %d / %d", label, group, channel);
}

// The page's list text of a list setting.
std::string Choice(const SettingValues& v, const std::string& name)
{
    // Looks up the stored value by name and hands it to SettingChoice for the text.
    return SettingChoice(name, v(name));
}

// Fills the SCAN frame, inset half a unit on each side, in rows 5..20.
void DrawScan(CReportCanvas& c, const SectionGeometry& g, const SettingValues& v, const ReportInputs& in)
{
    const int left = g.x0 + g.u / 2, right = g.x1 / 2 - g.u / 2;
    auto line = [&](double a, double b, const std::string& text) {
        c.DrawText(text, g.RowsFromYb(left, right, a, b), TextStyle::Wrap);
    };
    line(5, 6, GroupChannel("Priority Group/Channel", in.priorityGroup, in.priorityChannel));
    // A stored index of 3 gives (3 + 1) * 0.05 = 0.20; Listed receives that computed value
    // together with the format.
    line(7, 8, "Scan Speed Time: " + v.Listed("option1.scan_speed", "%0.2f", (v("option1.scan_speed") + 1) * 0.05) + " sec");
    // Two decimals, where the page shows one.
    line(9, 10, Printf("Scan Delay Time: %0.2f sec", (v("option1.scan_delay") + 1) * 0.5));
    // A stored index of 2 gives (2 + 1) * 0.5 = 1.5 sec.
    line(11, 12, "Lookback Time: " + v.Listed("option1.lookback_time", "%0.1f", (v("option1.lookback_time") + 1) * 0.5) + " sec");
    line(13, 14, "TX Channel(P): " + Choice(v, "option1.tx_channel_p") + "          TX Channel(N): " +
                     Choice(v, "option1.tx_channel_n"));
    line(15, 16, "Scan Range: " + Choice(v, "option1.scan_range"));
    line(17, 20, "Power-ON Scan: " + OnOffText(v.On("option1.power_on_scan")));
}

// Fills the EMERGENCY frame. Rows step by one and a half units so that eight lines fit between
// rows 5 and 16.5.
void DrawEmergency(CReportCanvas& c, const SectionGeometry& g, const SettingValues& v, const ReportInputs& in)
{
    const int left = g.xm + g.u / 2, right = g.x1 - g.u / 2;
    auto line = [&](double a, double b, const std::string& text) {
        c.DrawText(text, g.RowsFromYb(left, right, a, b), TextStyle::Wrap);
    };
    line(5, 6, "Emergency Channel Type: " + Choice(v, "option1.emergency_type"));
    line(6.5, 7.5, GroupChannel("Emergency Group/Channel", in.emergencyGroup, in.emergencyChannel));
    // A stored cycle of 0 prints as 1.
    line(8, 9, "Cycle: " + v.Listed("option1.cycle", "%d", v("option1.cycle") + 1));
    // A stored 0 gives 5 sec and 3 gives 20 sec; the TX time below uses the same scale.
    line(9.5, 10.5, "RX Time: " + v.Listed("option1.rx_time", "%d", v("option1.rx_time") * 5 + 5) + " sec");
    line(11, 12, "TX Time: " + v.Listed("option1.tx_time", "%d", v("option1.tx_time") * 5 + 5) + " sec");
    line(12.5, 13.5, "Emergency ID: " + v.Text("option1.emergency_id"));
    line(14, 15, "LoneWoker ID: " + v.Text("option1.lone_worker_id"));
    line(15.5, 16.5, "Emergency Effect: " + OnOffText(v.On("option1.emergency_effect")));
}

// Fills the USER SET MODE frame, rows 26..43. It is inset a whole unit from xm, and its indented
// sub-lines use single-line Left boxes.
void DrawUserSetMode(CReportCanvas& c, const SectionGeometry& g, const SettingValues& v)
{
    const int left = g.xm + g.u, right = g.x1 - g.u / 2;
    // A star marks the items the user may change on the radio.
    auto item = [&](const char* key) {
        // An unmarked item gets three spaces instead of "* ", so its label starts near where a
        // starred one does.
        return v.On(std::string("option1.user_set_mode.") + key) ? std::string("* ") : std::string("   ");
    };
    auto line = [&](double a, double b, TextStyle style, const std::string& text) {
        c.DrawText(text, g.Rows(left, right, a, b), style);
    };
    // Stored value times step plus first. For example, tot_time stored as 2 with first 5 and step
    // 5 gives 15 sec.
    auto number = [&](const char* name, int first, int step) {
        return v.Listed(name, "%d", v(name) * step + first);
    };
    line(26, 27, TextStyle::Wrap, item("beep") + "Beep: " + OnOffText(v.On("option1.beep")));
    line(28, 29, TextStyle::Wrap, item("backlight") + "Backlight: " + Choice(v, "option1.backlight"));
    line(29, 30, TextStyle::Left, "     - Duration: " + number("option1.backlight_duration", 1, 1) + " sec");
    line(31, 32, TextStyle::Wrap, item("vox") + "VOX: " + Choice(v, "option1.vox"));
    line(32, 33, TextStyle::Left,
         "     - Sensitivity Level: " + number("option1.vox_level", 1, 1) +
             "      Delay Time: " + number("option1.vox_delay", 1, 1) + " sec");
    line(34, 35, TextStyle::Wrap, item("tot") + "TOT: " + OnOffText(v.On("option1.tot")));
    line(35, 36, TextStyle::Left,
         "     - TOT Time: " + number("option1.tot_time", 5, 5) + " sec      TOT Warning: " +
             OnOffText(v.On("option1.tot_warning")));
    line(36, 37, TextStyle::Left,
         "     - Penalty Timer: " + OnOffText(v.On("option1.penalty_timer")) +
             "      Penalty Time: " + number("option1.penalty_time", 5, 5) + " sec");
    line(38, 39, TextStyle::Wrap, item("squelch") + "Squelch Level: " + number("option1.squelch", 1, 1));
    line(40, 41, TextStyle::Wrap, item("mic_sense") + "MIC Sense: " + number("option1.mic_sense", 1, 1));
    line(42, 43, TextStyle::Wrap, item("compander") + "Compander: " + OnOffText(v.On("option1.compander")));
}

// The digits as the type stores them; a type the list lacks prints none.
std::string PttIdText(const SettingValues& v)
{
    // A type of "DTMF" prints as DTMF and any other non-empty type as 5-Tone. An empty type leaves
    // only the bracketed position.
    const std::string type = v.Text("option2.ptt_id_type");
    const std::string digits = v.Text("option2.ptt_id");
    std::string text;
    if (type == "DTMF") text = "PTT ID: DTMF, " + digits;
    else if (!type.empty()) text = "PTT ID: 5-Tone, " + digits;
    return text + " (" + Choice(v, "option2.ptt_id_position") + ")";
}

void DrawCommonOptions(CReportCanvas& c, const SectionGeometry& g, const SettingValues& v)
{
    const int left = g.x0 + g.u / 2, right = g.x1 / 2 - g.u / 2;
    auto line = [&](double a, double b, const std::string& text) {
        c.DrawText(text, g.Rows(left, right, a, b), TextStyle::Wrap);
    };
    // The report spells out the page's short list texts ("Group/Ch. No").
    static const char* const kDisplay[] = {"Group/Channel No.", "Group/Channel Name", "Ch. Name", "Ch. No."};
    // The stored value picks the text by index; for example, 2 gives "Ch. Name".
    line(26, 27, std::string("Channel Display Option: ") + kDisplay[v("option2.channel_display")]);
    line(28, 29, "The Length of Group Name: " +
                     v.Listed("option2.group_name_length", "%d", v("option2.group_name_length") + 1));
    line(30, 31, "Roger Beep: " + OnOffText(v.On("option2.roger_beep")));
    line(32, 33, "Clear to Talk: " + OnOffText(v.On("option2.clear_to_talk")) + "      Clear Time: " +
                     v.Listed("option2.clear_time", "%0.1f", (v("option2.clear_time") + 1) * 0.1) + " sec");
    line(34, 35, "TX Delay: " + OnOffText(v.On("option2.tx_delay")) +
                     "      Turn Off Code: " + v.Text("option2.turn_off_code"));
    line(36, 37, PttIdText(v));
}

// Fills the ETC. frame in rows 50..63: Power Save, Lone Worker and Beep Control, each followed by
// its indented sub-lines.
void DrawEtc(CReportCanvas& c, const SectionGeometry& g, const SettingValues& v)
{
    const int left = g.x0 + g.u / 2, right = g.x1 / 2 - g.u / 2;
    auto line = [&](double a, double b, TextStyle style, const std::string& text) {
        c.DrawText(text, g.Rows(left, right, a, b), style);
    };
    const int interval = v("option2.check_interval");
    // The step depends on the model. A stored 1 gives 60 sec where HasLongCheckInterval holds, and
    // 10 sec otherwise.
    const int seconds = HasLongCheckInterval(v("model")) ? interval * 30 + 30 : interval * 5 + 5;
    line(50, 51, TextStyle::Wrap, "Power Save: " + OnOffText(v.On("option2.power_save")));
    line(51, 52, TextStyle::Left,
         " - Power Save On Time: " + v.Listed("option2.save_on_time", "%0.2f", v("option2.save_on_time") * 0.01 + 0.05) + " sec");
    line(52, 53, TextStyle::Left,
         " - Power Save Off Time: " + v.Listed("option2.save_off_time", "%0.2f", v("option2.save_off_time") * 0.01 + 0.05) + " sec");
    line(53, 54, TextStyle::Left,
         " - Power Save Delay Time: " + v.Listed("option2.save_delay_time", "%0.1f", (v("option2.save_delay_time") + 1) * 0.1) + " sec");
    line(55, 56, TextStyle::Wrap, "Lone Worker: " + OnOffText(v.On("option2.lone_worker")));
    line(56, 57, TextStyle::Left, " - Check Interval: " + v.Listed("option2.check_interval", "%d", seconds) + " sec");
    line(57, 58, TextStyle::Left,
         " - Warning Duration: " + v.Listed("option2.warning_duration", "%d", v("option2.warning_duration") + 1) + " sec");
    line(59, 60, TextStyle::Wrap, "Beep Control");
    line(60, 61, TextStyle::Left, " - Power-ON Beep: " + OnOffText(v.On("option2.power_on_beep")));
    line(61, 62, TextStyle::Left, " - Key Event Beep: " + OnOffText(v.On("option2.key_event_beep")));
    line(62, 63, TextStyle::Left, " - Warning Beep: " + OnOffText(v.On("option2.warning_beep")));
    line(63, 64, TextStyle::Left, " - Error Beep: " + OnOffText(v.On("option2.error_beep")));
}

// Settings of the option and key pages that the report leaves out on purpose,
// or prints from the pages' own values (the priority and emergency channels).
bool LeftOut(const std::string& name)
{
    // Built once, on the first call, and then only looked up.
    static const std::set<std::string> names = {
        "option1.priority_channel", "option1.emergency_channel", "option1.channel_scan_no", "option1.alert_beeps",
        "option1.user_set_mode.ptt_id", "option1.ptt_id", "option2.turn_off_frequency",
        "option2.memory_channels[0]", "option2.memory_channels[1]", "option2.memory_channels[2]",
        "option2.memory_channels[3]"};
    return names.count(name) != 0;
}

// Any other setting of those pages, one the report has no place of its own
// for (a new one), is listed under the common options: its label and value.
void DrawMoreSettings(CReportCanvas& c, const SectionGeometry& g, const SettingValues& v)
{
    std::vector<std::string> lines;
    // NotAsked is asked for each of the three parts in turn. If a setting reads no value, its text
    // comes from OwnedBytesText instead.
    for (const char* part : {"option1", "option2", "keys"})
        for (const Setting& s : v.NotAsked(part))
            if (!LeftOut(s.name))
                lines.push_back(s.label + ": " + s.read(v.Image()).value_or(OwnedBytesText(s, v.Image())));
    // Three rows are free there; what does not fit is counted.
    constexpr std::size_t kFree = 3;
    // With five lines, two are kept and the third reads "... and 3 more settings". Exactly three
    // lines all print.
    if (lines.size() > kFree) {
        const std::size_t more = lines.size() - (kFree - 1);
        lines.resize(kFree - 1);
        lines.push_back(Printf("... and %d more settings (k900 export lists them)", static_cast<int>(more)));
    }
    const int left = g.x0 + g.u / 2, right = g.x1 / 2 - g.u / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Rows 38, 40 and 42 lie below the PTT ID row and inside the COMMON OPTIONS frame, which
        // ends at 44.
        const double top = 38 + 2.0 * static_cast<double>(i);
        c.DrawText(lines[i], g.Rows(left, right, top, top + 1), TextStyle::Wrap);
    }
}

// Fills the General Operation frame in rows 72..77. Empty text draws nothing, so an absent choice
// leaves its row blank.
void DrawGeneralOperation(CReportCanvas& c, const SectionGeometry& g, const SettingValues& v)
{
    const int left = g.x0 + g.u / 2, right = g.x1 / 2 - g.u / 2;
    auto line = [&](double a, double b, const std::string& text) {
        if (!text.empty()) c.DrawText(text, g.Rows(left, right, a, b), TextStyle::Wrap);
    };
    // The report names the first four keypad modes only, in its own words
    // (the closing brackets left off); the memory modes print no line.
    static const char* const kKeypad[] = {"Keypad: None", "Keypad: DTMF(Keypad Auto TX", "Keypad: DTMF(Store & Send",
                                          "Keypad: Direct Channel", "", "", "", ""};
    const std::string rotary = Choice(v, "keys.rotary_selector");
    // An empty rotary choice stays empty, so the row is skipped rather than showing a bare label.
    line(72, 73, rotary.empty() ? rotary : "Rotary Selector: " + rotary);
    // Keypad values 4..7 map to empty strings, so they print no row.
    line(74, 75, kKeypad[v("keys.keypad")]);
    line(76, 77, "Monitor: " + OnOffText(v.On("keys.monitor")));
}

// Key k takes rows 71 + 2k to 72 + 2k: P0 sits at 71..72 and DOWN at 81..82, inside the frame that
// ends at 82. Each stored short or long value indexes the input's list of key function names.
void DrawKeyTable(CReportCanvas& c, const SectionGeometry& g, const SettingValues& v, const ReportInputs& in)
{
    static const char* const kKeys[] = {"P0", "P1", "P2", "P3", "UP", "DOWN"};
    static const char* const kKeyNames[] = {"p0", "p1", "p2", "p3", "up", "down"};
    const int columns[] = {g.xm, g.xm + kKeyNameWidth * g.u, g.xm + kLongKeyFrom * g.u, g.x1};
    for (int k = 0; k < 6; ++k) {
        const int top = g.y0 + (2 * k + 71) * g.u;
        const int bottom = g.yb + (2 * k + 72) * g.u;
        const std::string key = std::string("keys.") + kKeyNames[k];
        c.DrawText(kKeys[k], {columns[0], top, columns[1], bottom}, TextStyle::Center);
        c.DrawText(in.keyFunctionNames[v(key + ".short")], {columns[1], top, columns[2], bottom}, TextStyle::Center);
        // Clear of the frame: "Lookback Channel Setting" fills the column.
        c.DrawText(in.keyFunctionNames[v(key + ".long")], {columns[2], top, columns[3] - g.u / 2, bottom},
                   TextStyle::Center);
    }
}

}  // namespace

void DrawOptionsSection(CReportCanvas& c, const CRadioImage& image, const ReportInputs& in, const PageMetrics& m)
{
    // The key table's box is the lowest: 82 line units below yb.
    const SectionGeometry g(m, m.h12, 82);
    const SettingValues v(image);
    const int u = g.u;
    // The medium font serves the password line, the frame titles and the table head. The caller's
    // font is restored at the end.
    const ReportFont previous = c.SelectFont(ReportFont::Medium);

    const std::string password = v.Text("option1.password");
    // The password itself is printed only when password_on is set.
    c.DrawText("Start Logo: " + v.Text("option1.start_logo") + "          Password: " +
                   (v.On("option1.password_on") ? "ON, " + password : std::string("OFF")),
               {g.x0, g.y0, g.x1, g.yb}, TextStyle::Left);
    struct Frame {
        Box rect;
        const char* title;
        Box titleBox;
    };
    // Each frame's top is y0 plus n units and its bottom is yb plus m units. Its title sits in the
    // frame's first row, half a unit in. The untitled last frame is the key table, whose column
    // heads are drawn separately.
    const Frame frames[] = {
        {{g.x0, g.y0 + 3 * u, g.x1 / 2, g.yb + 20 * u}, "SCAN", {g.x0 + u / 2, g.y0 + 3 * u, g.x1 / 2, g.yb + 4 * u}},
        {{g.xm, g.y0 + 3 * u, g.x1, g.yb + 20 * u}, "EMERGENCY", {g.xm + u / 2, g.y0 + 3 * u, g.x1, g.yb + 4 * u}},
        {{g.xm, g.y0 + 23 * u, g.x1, g.yb + 44 * u}, "USER SET MODE", {g.xm + u / 2, g.y0 + 23 * u, g.x1, g.yb + 24 * u}},
        {{g.x0, g.y0 + 23 * u, g.x1 / 2, g.yb + 44 * u}, "COMMON OPTIONS",
         {g.x0 + u / 2, g.y0 + 23 * u, g.x1 / 2, g.yb + 24 * u}},
        {{g.x0, g.y0 + 47 * u, g.x1 / 2, g.yb + 66 * u}, "ETC.", {g.x0 + u / 2, g.y0 + 47 * u, g.x1 / 2, g.yb + 48 * u}},
        {{g.x0, g.y0 + 69 * u, g.x1 / 2, g.yb + 82 * u}, "General Operation",
         {g.x0 + u / 2, g.y0 + 69 * u, g.x1 / 2, g.yb + 70 * u}},
        {{g.xm, g.y0 + 69 * u, g.x1, g.yb + 82 * u}, nullptr, {}},
    };
    for (const Frame& f : frames) {
        c.DrawRect(f.rect);
        if (f.title) c.DrawText(f.title, f.titleBox, TextStyle::Left);
    }
    // The head fills the key frame's first row, 69..70, split at the same columns as DrawKeyTable.
    const int headTop = g.y0 + 69 * u, headBottom = g.yb + 70 * u;
    c.DrawText("Key Name", {g.xm, headTop, g.xm + kKeyNameWidth * u, headBottom}, TextStyle::Center);
    c.DrawText("Short Key", {g.xm + kKeyNameWidth * u, headTop, g.xm + kLongKeyFrom * u, headBottom}, TextStyle::Center);
    c.DrawText("Long Key", {g.xm + kLongKeyFrom * u, headTop, g.x1, headBottom}, TextStyle::Center);

    // All values are drawn in the thin font; each helper writes only into its own frame's rows.
    c.SelectFont(ReportFont::Thin);
    DrawScan(c, g, v, in);
    DrawEmergency(c, g, v, in);
    DrawUserSetMode(c, g, v);
    DrawCommonOptions(c, g, v);
    DrawEtc(c, g, v);
    DrawGeneralOperation(c, g, v);
    DrawKeyTable(c, g, v, in);
    DrawMoreSettings(c, g, v);
    c.SelectFont(previous);
}

}  // namespace k900
