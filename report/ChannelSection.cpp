#include "ChannelSection.h"

#include "image/ChannelFields.h"
#include "image/ChannelValues.h"
#include "image/FiveToneFormats.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "image/ToneTables.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace k900 {

namespace {

constexpr int kTitleLines = 4;  // group title and table head
constexpr int kTailLines = 4;   // after a group's last slot
// A page needs room for a group title, its head and one slot at least.
constexpr int kMinLines = kTitleLines + 2;

// Columns as multiples of the line unit from the left edge of "RX FREQ.".
struct Column {
    const char* head;
    double from;
    double to;  // < -100: to the right edge of the table
};
constexpr double kToEdge = -1000;
constexpr Column kColumns[] = {
    {"No.", -4, -0.5},     {"RX FREQ.", 0, 4},  {"RX TONE", 5, 10},  {"TX FREQ.", 11, 15},
    {"TX TONE", 16, 21},   {"W/N", 22, 24},     {"P", 25, 27},       {"LIST", 28, 30},
    {"LB", 31, 33},        {"CH. NAME", 34, 39}, {"BCLO", 40, 42},   {"M. I", 43, 45},
    {"SCR.", 46, 49},      {"Signaling", 50, 58}, {"Ch. ID", 59, kToEdge},
};
constexpr int kColumnCount = sizeof kColumns / sizeof kColumns[0];
constexpr double kRules[] = {-0.5, 4.5, 10.5, 15.5, 21.5, 24.5, 27.5, 30.5, 33.5, 39.5, 42.5, 45.5, 49.5, 58.5};

int Units(double n, int u)
{
    return static_cast<int>(n * u);
}

struct Geometry {
    int R;  // left edge of "RX FREQ."
    int X;  // left edge of the table
    int E;  // right edge
    int u;
    int x(double n) const { return R + Units(n, u); }
    Box Cell(int column, int top, int bottom) const
    {
        const Column& c = kColumns[column];
        return {x(c.from), top, c.to < -100 ? E : x(c.to), bottom};
    }
};

// The report marks a setting that is on with O and one that is off with X,
// where the page shows ON and OFF: the printout's own marks, on purpose.
std::string Mark(const ChannelSlotSettings& settings, const CRadioImage& image, const char* key)
{
    return settings.On(image, key) ? "O" : "X";
}

// The signaling with its details, where the page shows the type alone and the
// details in its status line: "2-Tone: S  G  I ", "5-Tone: ZVEI1".
std::string SignalingCell(const ChannelSlotSettings& settings, const CRadioImage& image, int signaling)
{
    const std::optional<std::string> text = settings.Read(image, "signaling");
    if (signaling == kSignaling2Tone) {
        std::string out = "2-Tone:";
        if (settings.On(image, "two_tone_super_group")) out += " S ";
        if (settings.On(image, "two_tone_group")) out += " G ";
        if (settings.On(image, "two_tone_individual")) out += " I ";
        return out;
    }
    if (signaling < kSignalingFirst5Tone) return text.value_or(std::string());
    // A value beyond the formats reads as no text of the list: its format is "Unknown".
    return "5-Tone: " + FiveToneFormatName(signaling);
}

void DrawCells(CReportCanvas& canvas, const CRadioImage& image, const Geometry& g, int groupIndex, int channel,
               int top, int bottom)
{
    const ChannelSlotSettings settings(image, groupIndex, channel);
    const auto read = [&](const char* key) { return settings.Read(image, key).value_or(std::string()); };
    const int signaling = ReadRecordBits(image, groupIndex, channel, kSignalingBits);
    const std::string cells[kColumnCount] = {
        std::string(),
        read("rx"),
        // Tones in the page's words ("CTCSS: 67.0", "IDCS: 023"), not the catalogue's ("67.0", "D023I").
        ToneCodeText(image, groupIndex, channel, true),
        read("tx"),
        ToneCodeText(image, groupIndex, channel, false),
        read("space"),
        // Bits that are no level of the model print as the page shows them.
        settings.Read(image, "power").value_or(PowerText(image.ModelCode(), ReadPowerBits(image, groupIndex, channel))),
        Mark(settings, image, "sl"),
        Mark(settings, image, "lb"),
        read("name"),
        Mark(settings, image, "bclo"),
        Mark(settings, image, "m_idle"),
        Mark(settings, image, "scr"),
        SignalingCell(settings, image, signaling),
        signaling == kSignalingDtmf || signaling >= kSignalingFirst5Tone ? read("channel_id") : std::string(),
    };
    for (int column = 1; column < kColumnCount; ++column)
        canvas.DrawText(cells[column], g.Cell(column, top, bottom), TextStyle::Center);
}

void DrawRules(CReportCanvas& canvas, const Geometry& g, int top, int bottom)
{
    canvas.DrawLine(g.X, top, g.X, bottom);
    for (double rule : kRules) canvas.DrawLine(g.x(rule), top, g.x(rule), bottom);
    canvas.DrawLine(g.E, top, g.E, bottom);
}

int FirstGroupFrom(const CRadioImage& image, int group)
{
    while (group <= kGroupCount && image.GroupCapacity(group) == 0) ++group;
    return group;
}

}  // namespace

std::vector<ChannelPageStart> CountChannelPages(const CRadioImage& image, int linesPerPage)
{
    const int L = std::max(linesPerPage, kMinLines);
    std::vector<ChannelPageStart> pages;
    int group = FirstGroupFrom(image, 1);
    int slot = 1;
    while (group <= kGroupCount) {
        pages.push_back({group, slot});
        int lines = 0;
        bool pageFull = false;
        while (group <= kGroupCount && !pageFull) {
            lines += kTitleLines;
            if (lines >= L) break;  // the group starts again on the next page
            const int capacity = image.GroupCapacity(group);
            for (; slot <= capacity; ++slot) {
                if (++lines > L) {
                    pageFull = true;
                    break;
                }
            }
            if (pageFull) break;
            group = FirstGroupFrom(image, group + 1);
            slot = 1;
            lines += kTailLines;
            if (lines >= L) pageFull = true;
        }
    }
    return pages;
}

void DrawChannelPage(CReportCanvas& canvas, const CRadioImage& image, const PageMetrics& m,
                     const ChannelPageStart& start)
{
    const int L = std::max(m.L, kMinLines);
    const int u = m.u;
    Geometry g;
    g.R = m.W / 16;
    g.X = g.R - 4 * u;
    // As far from the right edge as the table's left edge is from the left:
    // the Ch. ID column then holds eight digits clear of its rules.
    g.E = m.W - g.X;
    g.u = u;

    const ReportFont previous = canvas.SelectFont(ReportFont::Bold);
    int lines = 0;
    int S = m.H / 6;
    int V = m.H / 6 + u;
    for (int group = FirstGroupFrom(image, start.group); group <= kGroupCount;
         group = FirstGroupFrom(image, group + 1)) {
        const int firstSlot = group == start.group ? start.slot : 1;
        lines += kTitleLines;
        if (lines >= L) break;

        canvas.SelectFont(ReportFont::Bold);
        char title[64];
        std::snprintf(title, sizeof title, "Group %d: [%s] ", group, image.ReadGroupName(group).c_str());
        canvas.DrawText(title, {g.X, S, g.E, V}, TextStyle::Left);
        S += Units(3.3, u);
        V += Units(3.3, u);
        const int tableTop = S - Units(0.5, u);
        canvas.DrawRect({g.X, tableTop, g.E, V});
        for (int column = 0; column < kColumnCount; ++column)
            canvas.DrawText(kColumns[column].head, g.Cell(column, tableTop, V), TextStyle::Center);
        int lastRowBottom = V;
        S += Units(1.1, u);
        V += Units(1.1, u);

        canvas.SelectFont(ReportFont::Thin);
        const int capacity = image.GroupCapacity(group);
        bool pageFull = false;
        for (int slot = firstSlot; slot <= capacity; ++slot) {
            if (++lines > L) {
                pageFull = true;
                break;
            }
            // The row's texts stand between its rule and the one above, so
            // that a descender keeps clear of the rule below.
            const int top = V - Units(1.1, u);
            canvas.DrawText(std::to_string(slot), g.Cell(0, top, V), TextStyle::Center);
            if (!image.ReadFrequency(group - 1, slot - 1, true).empty())
                DrawCells(canvas, image, g, group - 1, slot - 1, top, V);
            canvas.DrawLine(g.X, V, g.E, V);
            lastRowBottom = V;
            S += Units(1.1, u);
            V += Units(1.1, u);
        }
        DrawRules(canvas, g, tableTop, lastRowBottom);
        if (pageFull) break;
        lines += kTailLines;
        if (lines >= L) break;
        S += Units(3.3, u);
        V += Units(3.3, u);
    }
    canvas.SelectFont(previous);
}

}  // namespace k900
