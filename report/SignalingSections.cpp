/*
 * Draws the DTMF, 2-Tone and 5-Tone pages onto a report canvas. Each section builds a
 * SectionGeometry from the page metrics and places titles, boxes, text and tables in line units
 * below its top. The DTMF page reads everything from the image through SettingValues. The 2-Tone
 * and 5-Tone code lists and the 5-Tone selections come from ReportInputs as the editor pages show
 * them; only their shared timing values are read from the image. Each section sets titles in the
 * medium font and values in the thin font, then restores the font it found.
 */
#include "SignalingSections.h"

#include "SectionGeometry.h"
#include "image/RadioImage.h"
#include "SettingValues.h"
#include "image/SignalingLayout.h"

#include <vector>

namespace k900 {

namespace {

// The times that the DTMF, 2-tone and 5-tone pages share, as "OFF" or a
// value of their lists.
std::string FirstToneDelay(const SettingValues& v, const std::string& name)
{
    // The fallback is the byte times 0.05 with two decimals, used only when the list has no text
    // for the byte; byte 7 gives "First Tone Delay Time: 0.35 sec", and a list text of OFF gives
    // "First Tone Delay Time: OFF".
    return OffOr("First Tone Delay Time", v.Listed(name, "%0.2f", v(name) * 0.05), "sec");
}

std::string AutoReset(const SettingValues& v, const std::string& name)
{
    // The fallback is the raw byte as whole seconds.
    return OffOr("Auto Reset Time", v.Listed(name, "%d", v(name)), "sec");
}

std::string Remind(const SettingValues& v, const std::string& name)
{
    return OffOr("Remind Time", v.Listed(name, "%d", v(name)), "sec");
}

// A table: its rectangle, the heads in the first two rows, and the cells of
// each row centred between the column edges.
struct Table {
    // Held by reference, so a Table must not outlive the geometry it was built with.
    const SectionGeometry& g;
    std::vector<int> edges;  // x of every column edge, left to right
    double headRow;          // first row of the head (two rows high)
    double lastRow;          // last row of the rectangle

    // The rectangle's top is counted from y0 and its bottom from yb. Each head reads edges[i + 1],
    // so there must be fewer heads than edges. With yb = y0 + u, as on the 2-Tone page, a head at
    // row 20 spans from y0 + 20u to y0 + 22u, which makes it two rows high.
    void DrawFrame(CReportCanvas& c, const std::vector<const char*>& heads) const
    {
        c.DrawRect(g.Rows(edges.front(), edges.back(), headRow, lastRow));
        for (std::size_t i = 0; i < heads.size(); ++i)
            c.DrawText(heads[i], g.Rows(edges[i], edges[i + 1], headRow, headRow + 1), TextStyle::Center);
    }
    // Cells fill the columns from the left, so passing fewer cells than there are columns leaves
    // the rest blank. The rule at the row's top edge separates it from the head or from the row
    // above.
    void DrawRow(CReportCanvas& c, double top, double bottom, const std::vector<std::string>& cells) const
    {
        for (std::size_t i = 0; i < cells.size(); ++i)
            c.DrawText(cells[i], g.Rows(edges[i], edges[i + 1], top, bottom), TextStyle::Center);
        const int y = g.y0 + g.U(top);
        c.DrawLine(edges.front(), y, edges.back(), y);
    }
    // Only the inner edges get a rule, because the outer two are the rectangle's sides.
    void DrawColumnRules(CReportCanvas& c) const
    {
        const int top = g.y0 + g.U(headRow), bottom = g.yb + g.U(lastRow);
        for (std::size_t i = 1; i + 1 < edges.size(); ++i) c.DrawLine(edges[i], top, edges[i], bottom);
    }
};

// With a = b = 0 the box runs from y0 to yb, so the title sits in the band above the section body.
void Title(CReportCanvas& c, const SectionGeometry& g, int left, int right, double a, double b, const std::string& text)
{
    c.DrawText(text, g.Rows(left, right, a, b), TextStyle::Left);
}

}  // namespace

void PrintDtmfSection(CReportCanvas& c, const CRadioImage& image, const PageMetrics& m)
{
    // No row count is passed, so Top places the section as if nothing reached below yb.
    const SectionGeometry g(m, m.h12);
    const SettingValues v(image);
    const int u = g.u;
    const ReportFont previous = c.SelectFont(ReportFont::Medium);

    Title(c, g, g.x0, g.x1, 0, 0, "DTMF Signaling Operation: " + SettingChoice("dtmf.signaling_operation", v("dtmf.signaling_operation")));
    // The Selcall box ends at x1 / 2 and the Option box starts at xm, which leaves a gap between
    // them; with W = 3200, x1 / 2 is 1500 and xm is 1600.
    c.DrawRect(g.Rows(g.x0, g.x1 / 2, 3, 20));
    Title(c, g, g.x0 + u / 2, g.x1 / 2, 3, 4, "Selcall Action");
    c.DrawRect(g.Rows(g.xm, g.x1, 3, 20));
    Title(c, g, g.xm + u / 2, g.x1, 3, 4, "Option");
    Title(c, g, g.x0, g.x1 / 2, 23, 24, "TX Code List");
    Title(c, g, g.x0, g.x1 / 2, 46, 47, "RX Code List");

    c.SelectFont(ReportFont::Thin);
    auto left = [&](double a, double b, const std::string& text) {
        c.DrawText(text, g.Rows(g.x0 + u / 2, g.x1 / 2, a, b), TextStyle::TopLeft);
    };
    left(6, 7, "LED Blink: " + OnOffText(v.On("dtmf.led_blinking")));
    left(8, 9, "ICON Blink: " + OnOffText(v.On("dtmf.icon_blinking")));
    left(10, 11, "Alert Tone: " + OnOffText(v.On("dtmf.alert_tone")));
    left(12, 13, "Squelch: " + OnOffText(v.On("dtmf.code_squelch")));
    left(14, 15, "Transponder: " + OnOffText(v.On("dtmf.transponder")));

    auto right = [&](double a, double b, const std::string& text, int from, int to) {
        c.DrawText(text, g.Rows(from, to, a, b), TextStyle::TopLeft);
    };
    const int r0 = g.xm + u / 2, r1 = g.x1;
    right(6, 7, FirstToneDelay(v, "dtmf.first_tone_delay"), r0, r1);
    right(8, 9, OffOr("First Tone Time", v.Listed("dtmf.first_tone_time", "%0.2f", v("dtmf.first_tone_time") * 0.05), "sec"), r0, r1);
    // Two decimals, where the page shows one.
    right(10, 11, Printf("TX Hold Time: %0.2f sec", 0.5 + v("dtmf.tx_hold_time") * 0.1), r0, r1);
    // Unlike OffOr, this always appends "sec". Byte 5 falls back to 0.05 + 0.05 = "0.10".
    right(12, 13, "Mark Time: " + v.Listed("dtmf.mark_time", "%0.2f", 0.05 + v("dtmf.mark_time") * 0.01) + " sec", r0, r1);
    right(14, 15, "Space Time: " + v.Listed("dtmf.space_time", "%0.2f", 0.05 + v("dtmf.space_time") * 0.01) + " sec", r0, r1);
    // Auto Reset and Remind share one row, which is split at three quarters of x1.
    right(16, 17, AutoReset(v, "dtmf.auto_reset_time"), r0, 3 * g.x1 / 4);
    right(16, 17, Remind(v, "dtmf.remind_time"), 3 * g.x1 / 4, r1);
    right(18, 19, "Side Tone: " + OnOffText(v.On("dtmf.side_tone")), r0, r1);

    // NO is four units wide and CODE sixteen, and TEXT runs to x1 / 2. Code k fills rows 2k + 28
    // to 2k + 29, so code 0 spans rows 28 to 29, and the frame ends at row 43.
    const Table tx{g, {g.x0, g.x0 + 4 * u, g.x0 + 20 * u, g.x1 / 2}, 26, 43};
    tx.DrawFrame(c, {"NO", "CODE", "TEXT"});
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        const std::string entry = "dtmf.tx_codes[" + std::to_string(k) + "].";
        const std::string code = v.Text(entry + "code");
        // An empty code blanks the TEXT cell even if text is stored, but the three cells still
        // draw the row's rule.
        tx.DrawRow(c, 2 * k + 28, 2 * k + 29, {std::to_string(k + 1), code, code.empty() ? std::string() : v.Text(entry + "text")});
    }
    tx.DrawColumnRules(c);

    const int h = g.x1 / 2;
    const Table rx{g, {g.x0, g.x0 + 4 * u, g.x0 + 20 * u, h, h + 5 * u, h + 10 * u, h + 15 * u, h + 20 * u, h + 25 * u},
                   49, 66};
    rx.DrawFrame(c, {"NO", "CODE", "TEXT", "LED", "ICON", "ALERT", "STUN", "REVIVE"});
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        const std::string entry = "dtmf.rx_codes[" + std::to_string(k) + "].";
        const std::string code = v.Text(entry + "code");
        // Only the number and the code are shown for an empty code. Otherwise each action key adds
        // one ON/OFF cell, filling the columns from LED to REVIVE.
        std::vector<std::string> cells = {std::to_string(k + 1), code};
        if (!code.empty()) {
            cells.push_back(v.Text(entry + "text"));
            for (const char* action : kActionKeys) cells.push_back(OnOffText(v.On(entry + action)));
        }
        rx.DrawRow(c, 2 * k + 51, 2 * k + 52, cells);
    }
    rx.DrawColumnRules(c);
    c.SelectFont(previous);
}

void Print2ToneSection(CReportCanvas& c, const CRadioImage& image, const ReportInputs& in, const PageMetrics& m)
{
    // yb lies one unit below y0 here, so every head and row box is one unit taller than its row
    // numbers say.
    const SectionGeometry g(m, m.u);
    const int u = g.u;
    const ReportFont previous = c.SelectFont(ReportFont::Medium);
    c.DrawRect(g.Rows(g.x0, g.x1 / 2, 3, 14));
    Title(c, g, g.x0 + u / 2, g.x1 / 2, 3, 4, "Option");
    Title(c, g, g.x0, g.x1 / 2, 17, 18, "TX Code List");
    Title(c, g, g.x0, g.x1 / 2, 40, 41, "RX Code List");
    Title(c, g, g.x0, g.x1 / 2, 53, 54, "RX Code List - Action");

    c.SelectFont(ReportFont::Thin);
    auto option = [&](double a, double b, const std::string& text) {
        c.DrawText(text, g.Rows(g.x0 + u / 2, g.x1 / 2, a, b), TextStyle::TopLeft);
    };
    const SettingValues v(image);
    option(6, 7, "2-Tone Code Squelch Option: " + OnOffText(v.On("two_tone.code_squelch")));
    option(8, 9, FirstToneDelay(v, "two_tone.first_tone_delay"));
    option(10, 11, AutoReset(v, "two_tone.auto_reset_time"));
    option(12, 13, Remind(v, "two_tone.remind_time"));

    const int x0 = g.x0;
    const std::vector<const char*> heads = {"NO", "FREQUENCY 1", "FREQUENCY 2", "DURATION 1",
                                            "DURATION 2", "GAP TIME", "TEXT", "TOLERANCE"};
    const Table tx{g, {x0, x0 + 4 * u, x0 + 12 * u, x0 + 20 * u, x0 + 28 * u, x0 + 36 * u, x0 + 44 * u, x0 + 52 * u},
                   20, 37};
    // The TX list has eight edges, which make seven columns, so TOLERANCE is left out. DrawFrame
    // reads one edge past each head.
    tx.DrawFrame(c, {heads.begin(), heads.end() - 1});
    for (int k = 0; k < 8; ++k) {
        const TwoToneReportRow& r = in.twoToneTx[k];
        std::vector<std::string> cells = {std::to_string(k + 1), r.freq1};
        // A row with no first frequency shows only its number and the blank frequency.
        if (!r.freq1.empty()) cells.insert(cells.end(), {r.freq2, r.dur1, r.dur2, r.gap, r.text});
        tx.DrawRow(c, 2 * k + 22, 2 * k + 23, cells);
    }
    tx.DrawColumnRules(c);

    // The three RX rows are labelled by these letters instead of numbers, both here and in the
    // action table.
    static const char* const kRxLabels[3] = {"S", "G", "I"};
    // The copy keeps the TX columns and geometry, adds a TOLERANCE column eight units wide, and
    // moves down to rows 43 to 50.
    Table rx = tx;
    rx.edges.push_back(x0 + 60 * u);
    rx.headRow = 43;
    rx.lastRow = 50;
    rx.DrawFrame(c, heads);
    for (int k = 0; k < 3; ++k) {
        const TwoToneReportRow& r = in.twoToneRx[k];
        std::vector<std::string> cells = {kRxLabels[k], r.freq1};
        if (!r.freq1.empty()) cells.insert(cells.end(), {r.freq2, r.dur1, r.dur2, r.gap, r.text, r.tolerance});
        rx.DrawRow(c, 2 * k + 45, 2 * k + 46, cells);
    }
    rx.DrawColumnRules(c);

    const Table action{g, {x0, x0 + 4 * u, x0 + 10 * u, x0 + 16 * u, x0 + 22 * u, x0 + 28 * u, x0 + 34 * u}, 57, 64};
    action.DrawFrame(c, {"NO", "LED", "ICON", "ALERT", "STUN", "REVIVE"});
    for (int k = 0; k < 3; ++k) {
        const TwoToneReportRow& r = in.twoToneRx[k];
        std::vector<std::string> cells = {kRxLabels[k]};
        // Actions are shown only for RX rows that hold a first frequency, matching the RX list
        // above.
        if (!r.freq1.empty()) cells.insert(cells.end(), {r.led, r.icon, r.alert, r.stun, r.revive});
        action.DrawRow(c, 2 * k + 59, 2 * k + 60, cells);
    }
    action.DrawColumnRules(c);
    c.SelectFont(previous);
}

namespace {

// Rows of a table whose every row lies between its two rules: a head row
// and code rows of one pitch, in pixels from the table's top.
struct PitchedTable {
    std::vector<int> edges;  // x of every column edge, left to right
    int top;                 // the table's top edge
    int headHeight;
    int pitch;               // height of a code row
    int rows;

    // With top 1000, head 80 and pitch 60, row 2 starts at 1000 + 80 + 120 = 1200, and Bottom is
    // the top of the row after the last one.
    int RowTop(int k) const { return top + headHeight + k * pitch; }
    int Bottom() const { return RowTop(rows); }
    // Row heights are known in advance, so the column rules are drawn with the frame instead of
    // after the rows.
    void DrawFrame(CReportCanvas& c, const std::vector<const char*>& heads) const
    {
        c.DrawRect({edges.front(), top, edges.back(), Bottom()});
        for (std::size_t i = 0; i < heads.size(); ++i)
            c.DrawText(heads[i], {edges[i], top, edges[i + 1], top + headHeight}, TextStyle::Center);
        for (std::size_t i = 1; i + 1 < edges.size(); ++i) c.DrawLine(edges[i], top, edges[i], Bottom());
    }
    void DrawRow(CReportCanvas& c, int k, const std::vector<std::string>& cells) const
    {
        // The rule above each row is drawn first, and the cell boxes fill exactly the space
        // between two rules.
        const int y = RowTop(k);
        c.DrawLine(edges.front(), y, edges.back(), y);
        for (std::size_t i = 0; i < cells.size(); ++i)
            c.DrawText(cells[i], {edges[i], y, edges[i + 1], y + pitch}, TextStyle::Center);
    }
};

// The 5-Tone page holds 16 TX and 24 RX codes: the TX list stands on the
// left beside the Selcall Action and Option boxes, the RX list below them,
// each row a line and a half high so that no rule runs through its text.
constexpr double kFiveToneRowPitch = 1.5;
constexpr double kFiveToneTxTop = 6;     // rows below y0
constexpr double kFiveToneRxTop = 38;
constexpr double kFiveToneHeadHeight = 2;
// With 24 RX rows this gives 38 + 2 + 36 = 76 units.
constexpr double kFiveToneBottom = kFiveToneRxTop + kFiveToneHeadHeight + kFiveToneRxCount * kFiveToneRowPitch;

}  // namespace

void Print5ToneSection(CReportCanvas& c, const CRadioImage& image, const ReportInputs& in, const PageMetrics& m)
{
    // This row count lets Top start the section higher on a short page; kFiveToneBottom + 1 is
    // truncated to whole units, for example 77.
    const SectionGeometry g(m, m.h12, static_cast<int>(kFiveToneBottom + 1));
    const int u = g.u;
    const ReportFont previous = c.SelectFont(ReportFont::Medium);
    Title(c, g, g.x0, g.x1, 0, 0,
          in.fiveToneSelcall ? "5-Tone Signaling Operation: Selcall" : "5-Tone Signaling Operation: ANI");
    Title(c, g, g.x0, g.x1 / 2, 3, 4, "TX Code List");
    // The boxes stand right of the TX list.
    const int boxLeft = g.x0 + 35 * u;
    c.DrawRect(g.Rows(boxLeft, g.x1, 3, 13));
    Title(c, g, boxLeft + u / 2, g.x1, 3, 4, "Selcall Action");
    c.DrawRect(g.Rows(boxLeft, g.x1, 16, 24));
    Title(c, g, boxLeft + u / 2, g.x1, 16, 17, "Option");
    Title(c, g, g.x0, g.x1 / 2, kFiveToneRxTop - 3, kFiveToneRxTop - 2, "RX Code List");

    const int x0 = g.x0;
    // The head height and pitch are converted to pixels once. Every row then has the same pixel
    // height, and truncation does not accumulate down the list; with u = 37, pitch is 55 and head
    // is 74.
    const int head = g.U(kFiveToneHeadHeight), pitch = g.U(kFiveToneRowPitch);
    // The NO column is a unit wider than on the DTMF page, EDITABLE DIGIT
    // six: their heads are set in the medium font, clear of the rules.
    const PitchedTable tx{{x0, x0 + 3 * u, x0 + 11 * u, x0 + 19 * u, x0 + 33 * u}, g.y0 + g.U(kFiveToneTxTop), head,
                          pitch, kFiveToneTxCount};
    // Both frames are drawn before the thin font is selected, so their heads are set in the medium
    // font.
    tx.DrawFrame(c, {"NO", "CODE", "TEXT", "EDITABLE DIGIT"});
    const PitchedTable rx{{x0, x0 + 3 * u, x0 + 11 * u, x0 + 19 * u, x0 + 25 * u, x0 + 31 * u, x0 + 37 * u,
                           x0 + 43 * u, x0 + 49 * u},
                          g.y0 + g.U(kFiveToneRxTop), head, pitch, kFiveToneRxCount};
    rx.DrawFrame(c, {"NO", "CODE", "TEXT", "LED", "ICON", "ALERT", "STUN", "REVIVE"});

    c.SelectFont(ReportFont::Thin);
    auto text = [&](int from, int to, double a, double b, const std::string& s) {
        c.DrawText(s, g.Rows(from, to, a, b), TextStyle::TopLeft);
    };
    // r1 keeps the texts half a unit inside the box's right edge.
    const int r0 = boxLeft + u / 2, r1 = g.x1 - u / 2;
    text(r0, r1, 6, 7, "LED Blink: " + OnOffText(in.fiveToneLedBlink));
    text(r0, r1, 8, 9, "ICON Blink: " + OnOffText(in.fiveToneIconBlink));
    text(r0, r1, 10, 11, "Alert Tone: " + OnOffText(in.fiveToneAlertTone));
    text(r0, r1, 12, 13, "Squelch: " + OnOffText(in.fiveToneSquelch));
    // The Option timings come from the image, while the Selcall Action flags above come from the
    // inputs.
    const SettingValues v(image);
    text(r0, r1, 19, 20, FirstToneDelay(v, "five_tone.first_tone_delay"));
    text(r0, r1, 21, 22, AutoReset(v, "five_tone.auto_reset_time"));
    text(r0, r1, 23, 24, Remind(v, "five_tone.remind_time"));

    for (int k = 0; k < kFiveToneTxCount; ++k) {
        const FiveToneReportRow& r = in.fiveToneTx[k];
        std::vector<std::string> cells = {std::to_string(k + 1), r.code};
        if (!r.code.empty()) cells.insert(cells.end(), {r.text, r.editableDigit});
        tx.DrawRow(c, k, cells);
    }
    for (int k = 0; k < kFiveToneRxCount; ++k) {
        const FiveToneReportRow& r = in.fiveToneRx[k];
        std::vector<std::string> cells = {std::to_string(k + 1), r.code};
        // An empty code leaves everything after the code cell blank.
        if (!r.code.empty()) cells.insert(cells.end(), {r.text, r.led, r.icon, r.alert, r.stun, r.revive});
        rx.DrawRow(c, k, cells);
    }
    c.SelectFont(previous);
}

}  // namespace k900
