// The report's layout, recorded on a canvas: which text in which box, which
// lines and rectangles.
#include "image/ChannelFields.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "report/ConfigurationReport.h"
#include "tests/fixtures/RecordingCanvas.h"
#include "tests/fixtures/SettingPlaces.h"

#include <QtTest>

#include <map>
#include <set>

using namespace k900;
using namespace k900::test;

namespace {

// A4 at 1200 dpi, as the PDF writer lays it out.
const PageMetrics kA4 = PageMetrics::For(9583, 13699, 1200);

// Builds the report inputs every test starts from; the model, band and date texts are fixed, so
// what is drawn never depends on the clock or on a real radio, and tests look for exactly these
// strings, such as "Date: 2012-05-31 Thu".
ReportInputs Inputs()
{
    ReportInputs in;
    in.modelText = "QV30DB";
    in.bandText = "136~174 MHz";
    in.dateText = "2012-05-31 Thu";
    return in;
}

// Every slot number drawn in the "No." column on the channel pages, by group.
std::map<int, std::vector<int>> SlotsDrawn(const CConfigurationReport& report)
{
    // Maps each group number to its slot numbers in drawing order, so a slot that is lost or drawn
    // twice shows up when the test compares the whole list.
    std::map<int, std::vector<int>> drawn;
    // Channel pages are the first ChannelPageCount() pages; the section pages after them are not
    // scanned.
    for (int page = 1; page <= report.ChannelPageCount(); ++page) {
        CRecordingCanvas canvas;
        report.DrawPage(canvas, page);
        // The group heading is drawn before its rows; group stays 0 until the first heading on the
        // page, so numbers above it are not counted.
        int group = 0;
        for (const DrawnText& t : canvas.texts) {
            // "Group " is six characters, so atoi starts at the number: "Group 12: [..." gives 12.
            if (t.text.rfind("Group ", 0) == 0) group = std::atoi(t.text.c_str() + 6);
            else if (group && t.font == ReportFont::Thin && t.style == TextStyle::Center && !t.text.empty() &&
                     std::isdigit(static_cast<unsigned char>(t.text[0])) && t.box.right < kA4.W / 16)
                drawn[group].push_back(std::atoi(t.text.c_str()));
        }
    }
    // A group with no rows drawn has no key here, so callers using at() fail on it instead of
    // getting an empty list.
    return drawn;
}

// Stores a value through the setting's catalogue row, as an import does.
void Store(CRadioImage& image, const std::string& name, const std::string& value)
{
    // Only the row whose name matches exactly is written; write() returns an empty string on
    // success, which the comparison requires.
    for (const Setting& s : SettingsOfPart(image, name))
        if (s.name == name) QCOMPARE(s.write(image, value), std::string());
}

// Whether a drawn text holds needle as a whole: at the text's end or before a
// space or a bracket, so "Cycle: 1" is not found in "Cycle: 12".
bool Shows(const CRecordingCanvas& canvas, const std::string& needle)
{
    for (const DrawnText& t : canvas.texts) {
        // Only the first occurrence of the needle in each text is checked.
        const std::size_t at = t.text.find(needle);
        if (at == std::string::npos) continue;
        const std::size_t end = at + needle.size();
        // For the needle "Cycle: 1" in "Cycle: 12", end falls on '2', so that text does not match;
        // a ')' ending accepts values printed in brackets such as "(BOT)".
        if (end == t.text.size() || t.text[end] == ' ' || t.text[end] == ')') return true;
    }
    return false;
}

}  // namespace

// Qt Test slots; each draws pages onto a recording canvas and checks the texts, boxes, rectangles
// and lines it recorded.
class TestReport : public QObject {
    Q_OBJECT
private slots:
    // The weekday is the English one, as "%Y-%m-%d %a" promises, whatever the
    // user's locale (strftime gave a Spanish or Russian one, garbled).
    void dateIsInEnglish()
    {
        // tm_year counts from 1900 and tm_mon from 0, so 11 is December; tm_wday is set to match
        // each date, 0 for Sunday and 6 for Saturday.
        std::tm date{};
        date.tm_year = 2026 - 1900;
        date.tm_mon = 11;
        date.tm_mday = 13;
        date.tm_wday = 0;
        QCOMPARE(DateText(date), std::string("2026-12-13 Sun"));
        date.tm_mday = 19;
        date.tm_wday = 6;
        QCOMPARE(DateText(date), std::string("2026-12-19 Sat"));
    }

    // Nothing of a page comes within half a line of the footer's page number
    // or off the page, on
    // the paper sizes and resolutions printers offer: a full radio's channel
    // pages and every other section.
    void everyPageStaysAboveItsFooter_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("dpi");
        // Each row gives the printable width and height in device pixels at the given resolution,
        // from which PageMetrics::For derives the line unit u.
        QTest::newRow("A4 1200 dpi") << 9583 << 13699 << 1200;
        QTest::newRow("A4 PDF, 6.35 mm margins") << 9321 << 13431 << 1200;
        QTest::newRow("A4 600 dpi") << 4791 << 6849 << 600;
        QTest::newRow("Letter 1200 dpi") << 9888 << 12888 << 1200;
        QTest::newRow("Letter 300 dpi") << 2472 << 3222 << 300;
        QTest::newRow("Letter 96 dpi") << 791 << 1031 << 96;
    }
    void everyPageStaysAboveItsFooter()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, dpi);
        const PageMetrics m = PageMetrics::For(width, height, dpi);
        // Every group is given 17 slots so the channel pages are as full as the model allows.
        CRadioImage image;
        image.MakeNew(kQV30DB);
        for (int g = 1; g <= 15; ++g) image.SetGroupCapacity(g, 17);
        const ReportInputs in = Inputs();
        const CConfigurationReport report(image, in, m);
        QStringList faults;
        for (int page = 1; page <= report.PageCount(); ++page) {
            CRecordingCanvas canvas;
            report.DrawPage(canvas, page);
            // The footer reads "page / count", such as "3 / 12"; it is left out of the maximum
            // because it sits in the footer box itself.
            const std::string footer = std::to_string(page) + " / " + std::to_string(report.PageCount());
            int bottom = 0;
            for (const DrawnText& t : canvas.texts)
                if (t.text != footer) bottom = std::max(bottom, t.box.bottom);
            for (const Box& r : canvas.rects) bottom = std::max(bottom, r.bottom);
            // A line reaches as low as the larger of its two end points.
            for (const DrawnLine& l : canvas.lines) bottom = std::max({bottom, l.y1, l.y2});
            // The limit is half a unit above the footer box: on A4 at 1200 dpi, 13699 - 133 - 66 =
            // 13500.
            if (bottom > m.H - m.u - m.u / 2)
                faults << QStringLiteral("page %1 (%2) reaches %3, footer from %4")
                              .arg(page).arg(QString::fromStdString(report.PageTitle(page))).arg(bottom).arg(m.H - m.u);
        }
        // Faults are collected over all pages so one run reports every page that overflows, not
        // just the first.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    void metrics()
    {
        QCOMPARE(kA4.u, 133);
        QCOMPARE(kA4.h12, 200);
        QCOMPARE(kA4.h24, 400);
        QCOMPARE(kA4.L, 77);  // (13699 * 5 / 6) / 146 - 1
    }

    void newConfigurationHasFivePages()
    {
        CRadioImage image;
        image.MakeNew(kQV30DB);
        const ReportInputs in = Inputs();
        const CConfigurationReport report(image, in, kA4);
        // A new configuration has one channel page followed by the four section pages named below.
        QCOMPARE(report.PageCount(), 5);
        const char* titles[] = {"Channel Information", "System Option and Key Setting", "DTMF", "2-Tone", "5-Tone"};
        for (int page = 1; page <= 5; ++page) QCOMPARE(report.PageTitle(page), std::string(titles[page - 1]));

        CRecordingCanvas canvas;
        report.DrawPage(canvas, 1);
        const DrawnText* title = canvas.Find("Channel Information");
        QVERIFY(title);
        QCOMPARE(title->font, ReportFont::Title);
        // The title spans from 1/16 to 15/16 of the width, starting 1/16 down with a height of
        // h24; on A4 that is the box 598, 856, 8984, 1256.
        QCOMPARE(title->box, (Box{kA4.W / 16, kA4.H / 16, 15 * kA4.W / 16, kA4.H / 16 + kA4.h24}));
        QVERIFY(canvas.Find("Model: QV30DB"));
        QVERIFY(canvas.Find("Frequency: 136~174 MHz"));
        const DrawnText* date = canvas.Find("Date: 2012-05-31 Thu");
        QVERIFY(date);
        QCOMPARE(date->style, TextStyle::Right);
        const DrawnText* footer = canvas.Find("1 / 5");
        QVERIFY(footer);
        // The footer box is the full width and the last unit of the page: 0, 13566, 9583, 13699 on
        // A4.
        QCOMPARE(footer->box, (Box{0, kA4.H - kA4.u, kA4.W, kA4.H}));

        // The heading text ends with a space after the bracketed name, and Find needs it exactly.
        const DrawnText* group = canvas.Find("Group 1: [GROUP 1] ");
        QVERIFY(group);
        QCOMPARE(group->font, ReportFont::Bold);
        for (const char* head : {"No.", "RX FREQ.", "RX TONE", "TX FREQ.", "TX TONE", "W/N", "P", "LIST", "LB",
                                 "CH. NAME", "BCLO", "M. I", "SCR.", "Signaling", "Ch. ID"})
            QVERIFY2(canvas.Find(head) && canvas.Find(head)->font == ReportFont::Bold, head);
        // A new QV30DB configuration gives group 1 sixteen slots, all drawn, including empty ones.
        QCOMPARE(SlotsDrawn(report)[1], (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
        // One table: its rectangle, a line under each of the 16 empty rows and
        // the 16 column rules.
        QCOMPARE(int(canvas.rects.size()), 1);
        QCOMPARE(int(canvas.lines.size()), 16 + 16);

        CRecordingCanvas last;
        report.DrawPage(last, 5);
        QVERIFY(last.Find("5 / 5"));
        QVERIFY(last.Find("5-Tone"));
    }

    void groupsSplitOverPagesWithNothingLostOrRepeated()
    {
        CRadioImage image;
        // Only groups 1 and 3 are given capacities, on an image without MakeNew.
        image.SetGroupCapacity(1, 1);
        image.SetGroupCapacity(3, 12);  // group 2 does not exist
        image.WriteGroupName(3, "THIRD");
        PageMetrics small = kA4;
        // With L = 10 a page has room for only a few rows under the heading and column header,
        // forcing group 3 to split.
        small.L = 10;
        const ReportInputs in = Inputs();
        const CConfigurationReport report(image, in, small);
        // Each entry reads as a group and its first slot on that page: group 3 starts a page of
        // its own, though group 1 used only one slot, and continues from slot 7 on the next page.
        QCOMPARE(report.ChannelPages(), (std::vector<ChannelPageStart>{{1, 1}, {3, 1}, {3, 7}}));
        // Three channel pages plus the four section pages.
        QCOMPARE(report.PageCount(), 7);
        const auto drawn = SlotsDrawn(report);
        QCOMPARE(drawn.at(1), std::vector<int>{1});
        QCOMPARE(drawn.at(3), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        // Both pages of group 3 repeat its heading and the column header exactly once.
        for (int page = 2; page <= 3; ++page) {
            CRecordingCanvas canvas;
            report.DrawPage(canvas, page);
            QCOMPARE(canvas.Count("Group 3: [THIRD] "), 1);
            QCOMPARE(canvas.Count("CH. NAME"), 1);
        }
    }

    void everySlotOfAFullRadioIsPrinted()
    {
        // 255 drawn on pages that hold two drawn each: far more than 16 pages.
        CRadioImage image;
        // Fifteen groups of 16 plus one of 15 make 255 slots.
        for (int g = 1; g <= 15; ++g) image.SetGroupCapacity(g, 16);
        image.SetGroupCapacity(16, 15);
        PageMetrics tiny = kA4;
        tiny.L = 6;
        const ReportInputs in = Inputs();
        const CConfigurationReport report(image, in, tiny);
        // L = 6 leaves room for very few rows per page, so the report needs more than a hundred
        // channel pages.
        QVERIFY(report.ChannelPageCount() > 100);
        const auto drawn = SlotsDrawn(report);
        for (int g = 1; g <= 16; ++g) {
            // Group 16 has 15 slots, the others 16, numbered from 1.
            std::vector<int> expected(g == 16 ? 15 : 16);
            std::iota(expected.begin(), expected.end(), 1);
            QCOMPARE(drawn.at(g), expected);
        }
    }

    void channelCells()
    {
        CRadioImage image;
        image.MakeNew(kQV30DB);
        // Writes the same frequency for RX (true) and TX (false) and names channel index c "CH
        // c+1", so index 0 prints as row "1".
        auto channel = [&](int c, const char* frequency) {
            image.WriteFrequency(0, c, true, frequency);
            image.WriteFrequency(0, c, false, frequency);
            image.WriteChannelName(0, c, "CH " + std::to_string(c + 1));
        };
        channel(0, "146.52000");
        // Channel 0 sets the low-power, model and narrow bits; the row below expects "N" under W/N
        // and "M" under P.
        WriteRecordBits(image, 0, 0, kLowPowerBits, 1);
        WriteRecordBits(image, 0, 0, kModelBits, 1);  // medium power on a QV30DB
        WriteRecordBits(image, 0, 0, kNarrowBits, 1);
        // Tone code 12 on the RX side is expected to print as "CTCSS: 100.0", while the TX tone
        // shows "OFF".
        image.WriteToneCode(0, 0, true, 12);
        channel(1, "150.00000");
        WriteRecordBits(image, 0, 1, kSignalingBits, 2);
        WriteRecordBits(image, 0, 1, kGroupCallBits, 1);
        WriteRecordBits(image, 0, 1, kIndividualBits, 1);
        WriteChannelId(image, 0, 1, "999");
        channel(2, "160.00000");
        WriteRecordBits(image, 0, 2, kSignalingBits, 1);
        WriteChannelId(image, 0, 2, "123");
        // Setting the scan bit turns channel 2's LIST cell from "X" into "O".
        image.SetScanBit(0, 2, true);
        channel(3, "161.00000");
        WriteRecordBits(image, 0, 3, kSignalingBits, 8);
        WriteChannelId(image, 0, 3, "4567");
        // Clearing the TX frequency leaves that cell empty in the row check below.
        image.WriteFrequency(0, 3, false, "");  // no TX frequency
        channel(4, "162.00000");
        // A frequency nibble no entry writes (a damaged file) prints as the Channel tab shows it.
        image.WriteByte(image.ChannelRecordOffset(0, 4) + kRecRxFrequency + 1, 0x2A);

        const ReportInputs in = Inputs();
        const CConfigurationReport report(image, in, kA4);
        CRecordingCanvas canvas;
        report.DrawPage(canvas, 1);
        // Row returns the texts lying on the same row as the given box, in column order: 0 No., 1
        // RX FREQ., 3 TX FREQ., 6 P, 7 LIST, 13 Signaling, 14 Ch. ID.
        auto rowOf = [&](const char* frequency) { return canvas.Row(canvas.Find(frequency)->box); };
        QCOMPARE(rowOf("146.52000"), (std::vector<std::string>{"1", "146.52000", "CTCSS: 100.0", "146.52000", "OFF",
                                                                "N", "M", "X", "X", "CH 1", "X", "X", "X", "None", ""}));
        // The two-tone cell keeps its inner and trailing spaces when the group call and individual
        // bits are set.
        QCOMPARE(rowOf("150.00000")[13], std::string("2-Tone: G  I "));
        QCOMPARE(rowOf("150.00000")[14], std::string());  // a 2-tone channel shows no ID
        QCOMPARE(rowOf("160.00000")[7], std::string("O"));
        QCOMPARE(rowOf("160.00000")[13], std::string("DTMF"));
        QCOMPARE(rowOf("160.00000")[14], std::string("123"));
        const auto fiveTone = rowOf("161.00000");
        QCOMPARE(fiveTone[3], std::string());
        QCOMPARE(fiveTone[13], std::string("5-Tone: CCIR1"));
        QCOMPARE(fiveTone[14], std::string("4567"));
        QCOMPARE(rowOf("162.a0000")[3], std::string("162.00000"));
    }

    // The P column prints the level the Channel tab shows for the model.
    void powerAsTheChannelTabShowsIt_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("flagsA");
        QTest::addColumn<QString>("shown");
        // The same flags byte can print differently by model: 0x88 shows "M" on the QV30DB and
        // QU30DB but "L" on the QV30DA and QV30NA.
        QTest::newRow("QV30DB high") << int(kQV30DB) << 0x00 << "H";
        QTest::newRow("QV30DB medium") << int(kQV30DB) << 0x88 << "M";
        QTest::newRow("QV30DB low") << int(kQV30DB) << 0x80 << "L";
        QTest::newRow("QU30DB medium") << int(kQU30DB) << 0x88 << "M";
        QTest::newRow("QV30DA low, model bit set") << int(kQV30DA) << 0x88 << "L";
        QTest::newRow("QV30NA high") << int(kQV30NA) << 0x08 << "H";
        QTest::newRow("QV30NA low") << int(kQV30NA) << 0x88 << "L";
    }
    void powerAsTheChannelTabShowsIt()
    {
        QFETCH(int, model);
        QFETCH(int, flagsA);
        QFETCH(QString, shown);
        CRadioImage image;
        image.MakeNew(model);
        // The QU30DB gets a 440 MHz frequency and the others 146.52 MHz; the digits are written
        // without a point and read back with one.
        image.WriteFrequency(0, 0, true, model == kQU30DB ? "44000000" : "14652000");
        image.WriteRecordByte(0, 0, kRecFlagsA, static_cast<std::uint8_t>(flagsA));
        const ReportInputs in = Inputs();
        const CConfigurationReport report(image, in, kA4);
        CRecordingCanvas canvas;
        report.DrawPage(canvas, 1);
        const DrawnText* rx = canvas.Find(model == kQU30DB ? "440.00000" : "146.52000");
        QVERIFY(rx);
        // Column 6 is the P column.
        QCOMPARE(QString::fromStdString(canvas.Row(rx->box).at(6)), shown);
    }

    void optionsSection()
    {
        CRadioImage image;
        image.MakeNew(kQV30DB);
        // The logo keeps its leading spaces; the expected line prints it as stored before
        // "Password:".
        image.WriteText(At("option1.start_logo"), "  KORVA ", 8);
        PutByteOf(image, "option1.scan_speed", 1);
        PutByteOf(image, "option1.scan_delay", 7);
        PutByteOf(image, "option1.lookback_time", 5);
        PutByteOf(image, "option1.emergency_effect", 0x01);    // the whole byte: effect ON, fixed channel, 1 beep
        PutByteOf(image, "option1.beep", 0x04);                // the whole byte: backlight AUTO, the rest off
        PutByteOf(image, "option1.user_set_mode.beep", 0xDF);  // every item but MIC Sense (bit 5)
        PutByteOf(image, "option1.mic_sense", 1);
        PutByteOf(image, "option1.tot_warning", 0x02);  // the whole byte: penalty timer on
        PutByteOf(image, "option1.penalty_time", 3);
        PutByteOf(image, "option2.check_interval", 59);
        PutByteOf(image, "option2.ptt_id_type", 8 << 3);  // PTT ID 5-tone CCIR1, no signaling types
        image.WritePackedDigits(At("option2.ptt_id"), "123", 16, false);
        PutByteOf(image, "keys.rotary_selector", 0x01 | 0x04);  // group selection, keypad DTMF, monitor OFF
        const char* const keys[] = {"p0", "p1", "p2", "p3", "up", "down"};
        // k runs over the six keys twice: even k writes the short press as 20 + k, odd k writes 0
        // to the long press, so P0 short is 20 and DOWN short is 30.
        for (int k = 0; k < 12; ++k)
            PutByteOf(image, std::string("keys.") + keys[k / 2] + (k % 2 ? ".long" : ".short"), k % 2 ? 0 : 20 + k);
        ReportInputs in = Inputs();
        // Key function names are indexed by key code; codes 20 and 30 map to the names the key
        // table is expected to show.
        in.keyFunctionNames[0] = "None";
        in.keyFunctionNames[20] = "Backlight";
        in.keyFunctionNames[30] = "Channel Down";
        // The emergency group and channel come from the inputs and are printed as "2 / 5".
        in.emergencyGroup = 2;
        in.emergencyChannel = 5;
        const CConfigurationReport report(image, in, kA4);
        CRecordingCanvas canvas;
        report.DrawPage(canvas, 2);
        for (const char* line : {"Start Logo:   KORVA           Password: OFF", "Priority Group/Channel: None",
                                  "Scan Speed Time: 0.10 sec", "Scan Delay Time: 4.00 sec", "Lookback Time: 3.0 sec",
                                  "Emergency Channel Type: Fixed Channel", "Emergency Group/Channel: 2 / 5",
                                  "Emergency Effect: ON", "* Backlight: AUTO", "     - Duration: 1 sec",
                                  "   MIC Sense: 2", "* Beep: OFF",
                                  "     - Penalty Timer: ON      Penalty Time: 20 sec",
                                  "Channel Display Option: Group/Channel No.", "The Length of Group Name: 1",
                                  "PTT ID: 5-Tone, 123 (BOT)", " - Check Interval: 1800 sec",
                                  "Rotary Selector: Group Selection", "Keypad: DTMF(Keypad Auto TX", "Monitor: OFF"})
            QVERIFY2(canvas.Find(line), line);
        // Section headings use the Medium font and setting lines the Thin one.
        QCOMPARE(canvas.Find("SCAN")->font, ReportFont::Medium);
        QCOMPARE(canvas.Find("Scan Speed Time: 0.10 sec")->font, ReportFont::Thin);
        QCOMPARE(int(canvas.rects.size()), 7);
        // Key table: P0 short key code 20, long key 0; DOWN short key 30.
        QCOMPARE(canvas.Row(canvas.Find("P0")->box), (std::vector<std::string>{"P0", "Backlight", "None"}));
        // Only the six keys written above have rows.
        QVERIFY(!canvas.Find("P4"));
        QCOMPARE(canvas.Row(canvas.Find("DOWN")->box), (std::vector<std::string>{"DOWN", "Channel Down", "None"}));

        // The same report object is drawn again after the image changes, and the changed values
        // appear, so DrawPage reads the image when it draws, not when the report is built.
        image.WriteByte(kModelByte, kQV30DA);
        WriteSettingField(image, "option1.password_on", 1);
        image.WriteText(At("option1.password"), "1234", 4);
        canvas.Clear();
        report.DrawPage(canvas, 2);
        // The stored check-interval value 59 prints as 1800 sec on the QV30DB but as 300 sec after
        // the model byte becomes QV30DA.
        QVERIFY(canvas.Find(" - Check Interval: 300 sec"));
        QVERIFY(canvas.Find("Start Logo:   KORVA           Password: ON, 1234"));
    }

    void dtmfSection()
    {
        CRadioImage image;
        image.MakeNew(kQV30DA);
        PutByteOf(image, "dtmf.signaling_operation", 0x04);  // the whole byte: Selcall, the rest off
        PutByteOf(image, "dtmf.code_squelch", 0x08);         // the whole byte: squelch ON, the rest off
        PutByteOf(image, "dtmf.mark_time", 5);
        PutByteOf(image, "dtmf.space_time", 5);
        // CodeEntry index 2 is the third RX code, printed as row "3".
        const std::string rx3 = CodeEntry("dtmf.rx_codes", 2);
        image.WriteDtmfDigits(At(rx3 + "code"), "12", 16);
        image.WriteText(At(rx3 + "text"), "BASE", 8);
        PutByteOf(image, rx3 + "led", 0x01 | 0x10);  // LED and Stun
        const ReportInputs in = Inputs();
        const CConfigurationReport report(image, in, kA4);
        CRecordingCanvas canvas;
        report.DrawPage(canvas, 3);
        for (const char* line : {"DTMF Signaling Operation: Selcall", "Squelch: ON", "TX Hold Time: 0.50 sec",
                                 "Mark Time: 0.10 sec", "Space Time: 0.10 sec", "Auto Reset Time: OFF",
                                 "First Tone Delay Time: OFF"})
            QVERIFY2(canvas.Find(line), line);
        // The row shows the code, its text and the flag columns, with "ON" where the LED and Stun
        // bits were written.
        QCOMPARE(canvas.Row(canvas.Find("12")->box),
                 (std::vector<std::string>{"3", "12", "BASE", "ON", "OFF", "OFF", "ON", "OFF"}));
        // Every number from 1 to 8 appears twice on the DTMF page, once in each numbered table.
        for (int k = 1; k <= 8; ++k) QCOMPARE(canvas.Count(std::to_string(k)), 2);  // both tables numbered
    }

    // Every value of the listed settings, stored through the catalogue, is
    // printed in the catalogue's words: the report reads them by name.
    void printsTheCatalogueValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("unit");
        // unit defaults to empty for settings printed without one.
        const auto row = [](const char* name, int page, const char* before, const char* unit = "") {
            QTest::newRow(name) << QString(name) << page << QString(before) << QString(unit);
        };
        row("option1.scan_speed", 2, "Scan Speed Time: ", " sec");
        row("option1.lookback_time", 2, "Lookback Time: ", " sec");
        row("option1.tx_channel_p", 2, "TX Channel(P): ");
        row("option1.tx_channel_n", 2, "TX Channel(N): ");
        row("option1.scan_range", 2, "Scan Range: ");
        row("option1.power_on_scan", 2, "Power-ON Scan: ");
        row("option1.emergency_type", 2, "Emergency Channel Type: ");
        row("option1.cycle", 2, "Cycle: ");
        row("option1.rx_time", 2, "RX Time: ", " sec");
        row("option1.tx_time", 2, "TX Time: ", " sec");
        row("option1.emergency_effect", 2, "Emergency Effect: ");
        row("option1.beep", 2, "* Beep: ");
        row("option1.backlight", 2, "Backlight: ");
        row("option1.backlight_duration", 2, "     - Duration: ", " sec");
        row("option1.vox", 2, "VOX: ");
        row("option1.vox_level", 2, "Sensitivity Level: ");
        row("option1.vox_delay", 2, "      Delay Time: ", " sec");
        row("option1.tot", 2, "* TOT: ");
        row("option1.tot_time", 2, "TOT Time: ", " sec");
        row("option1.tot_warning", 2, "TOT Warning: ");
        row("option1.penalty_timer", 2, "Penalty Timer: ");
        row("option1.penalty_time", 2, "Penalty Time: ", " sec");
        row("option1.squelch", 2, "Squelch Level: ");
        row("option1.mic_sense", 2, "MIC Sense: ");
        row("option1.compander", 2, "Compander: ");
        row("option2.group_name_length", 2, "The Length of Group Name: ");
        row("option2.roger_beep", 2, "Roger Beep: ");
        row("option2.clear_to_talk", 2, "Clear to Talk: ");
        row("option2.clear_time", 2, "Clear Time: ", " sec");
        row("option2.tx_delay", 2, "TX Delay: ");
        row("option2.turn_off_code", 2, "Turn Off Code: ");
        // The PTT ID position is printed inside brackets after the PTT ID, as in "(BOT)", so the
        // text before its value is "(".
        row("option2.ptt_id_position", 2, "(");
        row("option2.power_save", 2, "Power Save: ");
        row("option2.save_on_time", 2, "Power Save On Time: ", " sec");
        row("option2.save_off_time", 2, "Power Save Off Time: ", " sec");
        row("option2.save_delay_time", 2, "Power Save Delay Time: ", " sec");
        row("option2.lone_worker", 2, "Lone Worker: ");
        row("option2.check_interval", 2, "Check Interval: ", " sec");
        row("option2.warning_duration", 2, "Warning Duration: ", " sec");
        row("option2.error_beep", 2, "Error Beep: ");
        row("keys.rotary_selector", 2, "Rotary Selector: ");
        row("keys.monitor", 2, "Monitor: ");
        row("dtmf.signaling_operation", 3, "DTMF Signaling Operation: ");
        row("dtmf.led_blinking", 3, "LED Blink: ");
        row("dtmf.code_squelch", 3, "Squelch: ");
        row("dtmf.side_tone", 3, "Side Tone: ");
        row("dtmf.first_tone_delay", 3, "First Tone Delay Time: ", " sec");
        row("dtmf.first_tone_time", 3, "First Tone Time: ", " sec");
        row("dtmf.mark_time", 3, "Mark Time: ", " sec");
        row("dtmf.space_time", 3, "Space Time: ", " sec");
        row("dtmf.auto_reset_time", 3, "Auto Reset Time: ", " sec");
        row("dtmf.remind_time", 3, "Remind Time: ", " sec");
        row("two_tone.code_squelch", 4, "2-Tone Code Squelch Option: ");
        row("two_tone.first_tone_delay", 4, "First Tone Delay Time: ", " sec");
        row("two_tone.remind_time", 4, "Remind Time: ", " sec");
        row("five_tone.auto_reset_time", 5, "Auto Reset Time: ", " sec");
    }

    void printsTheCatalogueValues()
    {
        QFETCH(QString, name);
        QFETCH(int, page);
        QFETCH(QString, before);
        QFETCH(QString, unit);
        // The check interval's list is the model's; "User" is a turn-off code
        // of the narrow models only.
        const std::vector<int> models = name == "option2.check_interval" ? std::vector<int>{kQV30DB, kQV30DA}
                                        : name == "option2.turn_off_code" ? std::vector<int>{kQV30NA}
                                                                          : std::vector<int>{kQV30DB};
        for (int model : models) {
            CRadioImage image;
            // One image per model; the stored values pile up across the inner loop, and each value
            // gets a fresh report.
            MakeNewConfiguration(image, model);
            const std::vector<std::string> values = SettingChoices(name.toStdString(), model);
            // An empty choice list would let the check pass without testing anything, so it fails
            // here.
            QVERIFY(!values.empty());
            for (const std::string& value : values) {
                Store(image, name.toStdString(), value);
                const ReportInputs in = Inputs();
                const CConfigurationReport report(image, in, kA4);
                CRecordingCanvas canvas;
                report.DrawPage(canvas, page);
                // "OFF" is printed without the unit; otherwise "0.10" for the scan speed is
                // expected as "Scan Speed Time: 0.10 sec".
                const std::string shown = before.toStdString() + value + (value == "OFF" ? "" : unit.toStdString());
                QVERIFY2(Shows(canvas, shown), shown.c_str());
            }
        }
    }

    void twoAndFiveToneSections()
    {
        CRadioImage image;
        image.MakeNew(kQV30DA);
        ReportInputs in = Inputs();
        // Only the first seven fields show in the RX table row, after the row label "S".
        in.twoToneRx[0] = {"1000.0", "", "0.5", "", "", "HOME", "3.0", "ON", "OFF", "ON", "OFF", "OFF"};
        // The test expects "ignored" not to appear anywhere on the 2-Tone page.
        in.twoToneTx[1] = {"", "ignored", "", "", "", "", "", "", "", "", "", ""};
        // With Selcall off the 5-tone operation prints as "ANI"; the squelch flag prints as
        // "Squelch: ON".
        in.fiveToneSelcall = false;
        in.fiveToneSquelch = true;
        in.fiveToneTx[0] = {"12345", "ONE", "00011", "", "", "", "", ""};
        // Index 7 is the eighth RX code, so its row is numbered "8"; entries are set out of order
        // with gaps.
        in.fiveToneRx[7] = {"1234E678", "EIGHT", "", "ON", "ON", "OFF", "OFF", "OFF"};
        in.fiveToneRx[8] = {"99999", "NINE", "", "ON", "ON", "ON", "ON", "ON"};
        in.fiveToneRx[19] = {"2020", "TWENTY", "", "OFF", "ON", "OFF", "ON", "OFF"};
        in.fiveToneRx[23] = {"2424", "LAST", "", "OFF", "OFF", "OFF", "OFF", "ON"};
        const CConfigurationReport report(image, in, kA4);

        CRecordingCanvas twoTone;
        report.DrawPage(twoTone, 4);
        const auto rows = twoTone.texts;
        int sRows = 0;
        // Row labels are counted by exact text, so "S" inside longer texts is not counted.
        for (const DrawnText& t : rows) sRows += t.text == "S";
        QCOMPARE(sRows, 2);  // in the RX table and in the action table
        const DrawnText* freq = twoTone.Find("1000.0");
        QVERIFY(freq);
        QCOMPARE(twoTone.Row(freq->box), (std::vector<std::string>{"S", "1000.0", "", "0.5", "", "", "HOME", "3.0"}));
        QVERIFY(!twoTone.Find("ignored"));
        QVERIFY(twoTone.Find("2-Tone Code Squelch Option: OFF"));
        QVERIFY(twoTone.Find("RX Code List - Action"));

        CRecordingCanvas fiveTone;
        report.DrawPage(fiveTone, 5);
        QVERIFY(fiveTone.Find("5-Tone Signaling Operation: ANI"));
        QVERIFY(fiveTone.Find("Squelch: ON"));
        QVERIFY(fiveTone.Find("LED Blink: OFF"));
        // The TX row holds the number, code, text and the third field; empty fields are not part
        // of the row.
        QCOMPARE(fiveTone.Row(fiveTone.Find("12345")->box), (std::vector<std::string>{"1", "12345", "ONE", "00011"}));
        QCOMPARE(fiveTone.Row(fiveTone.Find("1234E678")->box),
                 (std::vector<std::string>{"8", "1234E678", "EIGHT", "ON", "ON", "OFF", "OFF", "OFF"}));
        // Every RX code that is set, the rows numbered 1 to 24.
        QCOMPARE(fiveTone.Row(fiveTone.Find("99999")->box),
                 (std::vector<std::string>{"9", "99999", "NINE", "ON", "ON", "ON", "ON", "ON"}));
        QCOMPARE(fiveTone.Row(fiveTone.Find("2020")->box),
                 (std::vector<std::string>{"20", "2020", "TWENTY", "OFF", "ON", "OFF", "ON", "OFF"}));
        QCOMPARE(fiveTone.Row(fiveTone.Find("2424")->box)[0], std::string("24"));
        // Numbers 1 to 16 appear twice and 17 to 24 once, which matches a 16-row TX table beside
        // the 24-row RX table.
        for (int k = 1; k <= 16; ++k) QCOMPARE(fiveTone.Count(std::to_string(k)), 2);  // both tables numbered
        for (int k = 17; k <= 24; ++k) QCOMPARE(fiveTone.Count(std::to_string(k)), 1);
    }
};

// Runs the tests with a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestReport)
#include "tst_Report.moc"
