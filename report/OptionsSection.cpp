#include "OptionsSection.h"

#include "SectionGeometry.h"
#include "image/RadioImage.h"
#include "image/Settings.h"

namespace k900 {

namespace {

struct Bits {
    const CRadioImage& image;
    bool operator()(int offset, int bit) const { return (image.ReadByte(offset) >> bit) & 1; }
    int Field(int offset, int shift, int mask) const { return (image.ReadByte(offset) >> shift) & mask; }
    int Byte(int offset) const { return image.ReadByte(offset); }
};

// The key table's columns, in line units from its left edge: "Key Name" in
// the medium font takes more than seven, and keeps clear of the frame.
constexpr int kKeyNameWidth = 9;
constexpr int kLongKeyFrom = 20;

std::string GroupChannel(const char* label, int group, int channel)
{
    return group == 0 ? std::string(label) + ": None" : Printf("%s: %d / %d", label, group, channel);
}

void DrawScan(CReportCanvas& c, const SectionGeometry& g, const Bits& bit, const ReportInputs& in)
{
    const int left = g.x0 + g.u / 2, right = g.x1 / 2 - g.u / 2;
    auto line = [&](double a, double b, const std::string& text) {
        c.DrawText(text, g.RowsFromYb(left, right, a, b), TextStyle::Wrap);
    };
    line(5, 6, GroupChannel("Priority Group/Channel", in.priorityGroup, in.priorityChannel));
    line(7, 8, Printf("Scan Speed Time: %0.2f sec", (bit.Byte(51) + 1) * 0.05));
    line(9, 10, Printf("Scan Delay Time: %0.2f sec", (bit.Byte(52) + 1) * 0.5));
    line(11, 12, Printf("Lookback Time: %0.1f sec", (bit.Byte(53) + 1) * 0.5));
    line(13, 14, "TX Channel(P): " + SettingChoice("option1.tx_channel_p", bit(50, 1)) +
                     "          TX Channel(N): " + SettingChoice("option1.tx_channel_n", bit(50, 2)));
    line(15, 16, "Scan Range: " + SettingChoice("option1.scan_range", bit(50, 0)));
    line(17, 20, "Power-ON Scan: " + OnOffText(bit(2, 3)));
}

void DrawEmergency(CReportCanvas& c, const SectionGeometry& g, const CRadioImage& image, const Bits& bit,
                   const ReportInputs& in)
{
    const int left = g.xm + g.u / 2, right = g.x1 - g.u / 2;
    auto line = [&](double a, double b, const std::string& text) {
        c.DrawText(text, g.RowsFromYb(left, right, a, b), TextStyle::Wrap);
    };
    line(5, 6, "Emergency Channel Type: " + SettingChoice("option1.emergency_type", bit(30, 1)));
    line(6.5, 7.5, GroupChannel("Emergency Group/Channel", in.emergencyGroup, in.emergencyChannel));
    line(8, 9, Printf("Cycle: %d", bit.Byte(31) + 1));
    line(9.5, 10.5, Printf("RX Time: %d sec", bit.Field(32, 4, 0x0F) * 5 + 5));
    line(11, 12, Printf("TX Time: %d sec", bit.Field(32, 0, 0x0F) * 5 + 5));
    line(12.5, 13.5, "Emergency ID: " + image.ReadDtmfDigits(33, 16));
    line(14, 15, "LoneWoker ID: " + image.ReadDtmfDigits(7910, 16));
    line(15.5, 16.5, bit(30, 0) ? "Emergency Effect: ON" : "Emergency Effect: OFF");
}

void DrawUserSetMode(CReportCanvas& c, const SectionGeometry& g, const Bits& bit)
{
    const int left = g.xm + g.u, right = g.x1 - g.u / 2;
    auto item = [&](int itemBit) { return bit(145, itemBit) ? std::string("* ") : std::string("   "); };
    auto line = [&](double a, double b, TextStyle style, const std::string& text) {
        c.DrawText(text, g.Rows(left, right, a, b), style);
    };
    line(26, 27, TextStyle::Wrap, item(0) + "Beep: " + OnOffText(bit(4, 0)));
    line(28, 29, TextStyle::Wrap, item(1) + "Backlight: " + SettingChoice("option1.backlight", bit.Field(4, 1, 3)));
    line(29, 30, TextStyle::Left, Printf("     - Duration: %d sec", bit.Byte(7) + 1));
    line(31, 32, TextStyle::Wrap, item(2) + "VOX: " + SettingChoice("option1.vox", bit.Field(4, 3, 3)));
    line(32, 33, TextStyle::Left,
         Printf("     - Sensitivity Level: %d      Delay Time: %d sec", bit.Byte(8) + 1, bit.Byte(9) + 1));
    line(34, 35, TextStyle::Wrap, item(3) + "TOT: " + OnOffText(bit(4, 5)));
    line(35, 36, TextStyle::Left,
         Printf("     - TOT Time: %d sec      TOT Warning: ", bit.Byte(26) * 5 + 5) + OnOffText(bit(3, 0)));
    line(36, 37, TextStyle::Left,
         Printf(bit(3, 1) ? "     - Penalty Timer: ON      Penalty Time: %d sec"
                          : "     - Penalty Timer: OFF      Penalty Time: %d sec",
                bit.Byte(27) * 5 + 5));
    line(38, 39, TextStyle::Wrap, item(4) + Printf("Squelch Level: %d", bit.Byte(6) + 1));
    line(40, 41, TextStyle::Wrap, item(5) + Printf("MIC Sense: %d", bit.Byte(5) + 1));
    line(42, 43, TextStyle::Wrap, item(6) + "Compander: " + OnOffText(bit(4, 6)));
}

std::string PttIdText(const CRadioImage& image, const Bits& bit)
{
    const int code = bit.Field(147, 3, 0x1F);
    std::string text;
    if (code == 1) text = "PTT ID: DTMF, " + image.ReadDtmfDigits(106, 16);
    else if (code >= 3 && code <= 14) text = "PTT ID: 5-Tone, " + image.ReadPackedDigits(106, 16, false);
    return text + (bit(3, 3) ? " (EOT)" : " (BOT)");
}

void DrawCommonOptions(CReportCanvas& c, const SectionGeometry& g, const CRadioImage& image, const Bits& bit)
{
    const int left = g.x0 + g.u / 2, right = g.x1 / 2 - g.u / 2;
    auto line = [&](double a, double b, const std::string& text) {
        c.DrawText(text, g.Rows(left, right, a, b), TextStyle::Wrap);
    };
    static const char* const kDisplay[] = {
        "Channel Display Option: Group/Channel No.", "Channel Display Option: Group/Channel Name",
        "Channel Display Option: Ch. Name", "Channel Display Option: Ch. No."};
    line(26, 27, kDisplay[bit.Field(10, 0, 3)]);
    line(28, 29, Printf("The Length of Group Name: %d", bit.Field(10, 2, 7) + 1));
    line(30, 31, bit(3, 6) ? "Roger Beep: ON" : "Roger Beep: OFF");
    line(32, 33, Printf(bit(3, 7) ? "Clear to Talk: ON      Clear Time: %0.1f sec"
                                  : "Clear to Talk: OFF      Clear Time: %0.1f sec",
                        (bit.Byte(28) + 1) * 0.1));
    line(34, 35, std::string(bit(3, 5) ? "TX Delay: ON      Turn Off Code: " : "TX Delay: OFF      Turn Off Code: ") +
                     SettingChoice("option2.turn_off_code", bit(3, 4)));
    line(36, 37, PttIdText(image, bit));
}

void DrawEtc(CReportCanvas& c, const SectionGeometry& g, const CRadioImage& image, const Bits& bit)
{
    const int left = g.x0 + g.u / 2, right = g.x1 / 2 - g.u / 2;
    auto line = [&](double a, double b, TextStyle style, const std::string& text) {
        c.DrawText(text, g.Rows(left, right, a, b), style);
    };
    const int model = image.ReadByte(kModelByte);
    const int interval = model == kQV30DB || model == kQU30DB ? bit.Byte(54) * 30 + 30 : bit.Byte(54) * 5 + 5;
    line(50, 51, TextStyle::Wrap, bit(2, 2) ? "Power Save: ON" : "Power Save: OFF");
    line(51, 52, TextStyle::Left, Printf(" - Power Save On Time: %0.2f sec", bit.Byte(23) * 0.01 + 0.05));
    line(52, 53, TextStyle::Left, Printf(" - Power Save Off Time: %0.2f sec", bit.Byte(24) * 0.01 + 0.05));
    line(53, 54, TextStyle::Left, Printf(" - Power Save Delay Time: %0.1f sec", (bit.Byte(25) + 1) * 0.1));
    line(55, 56, TextStyle::Wrap, bit(3, 2) ? "Lone Worker: ON" : "Lone Worker: OFF");
    line(56, 57, TextStyle::Left, Printf(" - Check Interval: %d sec", interval));
    line(57, 58, TextStyle::Left, Printf(" - Warning Duration: %d sec", bit.Byte(55) + 1));
    line(59, 60, TextStyle::Wrap, "Beep Control");
    line(60, 61, TextStyle::Left, bit(146, 0) ? " - Power-ON Beep: ON" : " - Power-ON Beep: OFF");
    line(61, 62, TextStyle::Left, bit(146, 1) ? " - Key Event Beep: ON" : " - Key Event Beep: OFF");
    line(62, 63, TextStyle::Left, bit(146, 2) ? " - Warning Beep: ON" : " - Warning Beep: OFF");
    line(63, 64, TextStyle::Left, bit(146, 3) ? " - Error Beep: ON" : " - Error Beep: OFF");
}

void DrawGeneralOperation(CReportCanvas& c, const SectionGeometry& g, const Bits& bit)
{
    const int left = g.x0 + g.u / 2, right = g.x1 / 2 - g.u / 2;
    auto line = [&](double a, double b, const std::string& text) {
        if (!text.empty()) c.DrawText(text, g.Rows(left, right, a, b), TextStyle::Wrap);
    };
    static const char* const kKeypad[] = {"Keypad: None", "Keypad: DTMF(Keypad Auto TX", "Keypad: DTMF(Store & Send",
                                          "Keypad: Direct Channel", "", "", "", ""};
    const std::string rotary = SettingChoice("keys.rotary_selector", bit.Field(122, 0, 3));
    line(72, 73, rotary.empty() ? rotary : "Rotary Selector: " + rotary);
    line(74, 75, kKeypad[bit.Field(122, 2, 7)]);
    line(76, 77, bit(122, 5) ? "Monitor: ON" : "Monitor: OFF");
}

void DrawKeyTable(CReportCanvas& c, const SectionGeometry& g, const Bits& bit, const ReportInputs& in)
{
    static const char* const kKeys[] = {"P0", "P1", "P2", "P3", "UP", "DOWN"};
    const int columns[] = {g.xm, g.xm + kKeyNameWidth * g.u, g.xm + kLongKeyFrom * g.u, g.x1};
    for (int k = 0; k < 6; ++k) {
        const int top = g.y0 + (2 * k + 71) * g.u;
        const int bottom = g.yb + (2 * k + 72) * g.u;
        c.DrawText(kKeys[k], {columns[0], top, columns[1], bottom}, TextStyle::Center);
        c.DrawText(in.keyFunctionNames[bit.Byte(123 + 2 * k)], {columns[1], top, columns[2], bottom}, TextStyle::Center);
        // Clear of the frame: "Lookback Channel Setting" fills the column.
        c.DrawText(in.keyFunctionNames[bit.Byte(124 + 2 * k)], {columns[2], top, columns[3] - g.u / 2, bottom},
                   TextStyle::Center);
    }
}

}  // namespace

void DrawOptionsSection(CReportCanvas& c, const CRadioImage& image, const ReportInputs& in, const PageMetrics& m)
{
    // The key table's box is the lowest: 82 line units below yb.
    const SectionGeometry g(m, m.h12, 82);
    const Bits bit{image};
    const int u = g.u;
    const ReportFont previous = c.SelectFont(ReportFont::Medium);

    c.DrawText("Start Logo: " + image.ReadText(15, 8) + "          Password: " + (bit(2, 4) ? "ON, " + image.ReadText(11, 4) : std::string("OFF")),
               {g.x0, g.y0, g.x1, g.yb}, TextStyle::Left);

    struct Frame {
        Box rect;
        const char* title;
        Box titleBox;
    };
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
    const int headTop = g.y0 + 69 * u, headBottom = g.yb + 70 * u;
    c.DrawText("Key Name", {g.xm, headTop, g.xm + kKeyNameWidth * u, headBottom}, TextStyle::Center);
    c.DrawText("Short Key", {g.xm + kKeyNameWidth * u, headTop, g.xm + kLongKeyFrom * u, headBottom}, TextStyle::Center);
    c.DrawText("Long Key", {g.xm + kLongKeyFrom * u, headTop, g.x1, headBottom}, TextStyle::Center);

    c.SelectFont(ReportFont::Thin);
    DrawScan(c, g, bit, in);
    DrawEmergency(c, g, image, bit, in);
    DrawUserSetMode(c, g, bit);
    DrawCommonOptions(c, g, image, bit);
    DrawEtc(c, g, image, bit);
    DrawGeneralOperation(c, g, bit);
    DrawKeyTable(c, g, bit, in);
    c.SelectFont(previous);
}

}  // namespace k900
