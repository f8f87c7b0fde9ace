// The channels as CSV: the reading of comma-separated text, the export and
// the import of a channel plan.
#include "image/ChannelCsv.h"
#include "image/ConfigText.h"
#include "image/CsvText.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "image/SystemOptions.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/RandomConfiguration.h"
#include "tests/fixtures/SettingPlaces.h"

#include <QtTest>

#include <clocale>
#include <map>

using namespace k900;
using namespace k900::test;

namespace {

const char* kHeader = "Group,Slot,Name,RX,TX,RX Tone,TX Tone,Space,Power,SL,LB,BCLO,M.IDLE,SCR,Signaling,Ch. ID,"
                      "5-Tone Format,2-Tone Type";

// Joins each problem's description with a trailing newline, so an empty list gives an empty
// string; tests use it both as a failure message and as the exact text they compare against.
QString Describe(const std::vector<CsvProblem>& problems)
{
    QString out;
    for (const CsvProblem& p : problems) out += QString::fromStdString(DescribeCsvProblem(p)) + QLatin1Char('\n');
    return out;
}

void FromJson(CRadioImage& image, const std::string& json)
{
    const auto problems = ImportJson(json, image);
    // Any problem from the JSON import fails the check, reporting only the first problem's path
    // and reason.
    QVERIFY2(problems.empty(), problems.empty() ? "" : (problems[0].path + ": " + problems[0].reason).c_str());
}

// A QV30DA: group 1 of 16 slots with channels 1 and 3, group 2 of 4 slots
// with channel 2 as the priority channel.
void Fleet(CRadioImage& image)
{
    FromJson(image, R"({"format": 1, "model": "QV30DA",
        "groups": [{"capacity": 16, "channels": [{"rx": "146.52000"}, null, {"rx": "147.00000", "name": "TAC"}]},
                   {"capacity": 4, "name": "FIRE", "channels": [null, {"rx": "150.00000"}]}],
        "option1": {"priority_channel": "2/2"}})");
}

// Collects the named values of every setting in the area that is present in the image; a value
// that cannot be read shows as "?". Absent settings are left out, so two maps compare only the
// settings each image holds.
std::map<std::string, std::string> ValuesOf(const CRadioImage& image, SettingArea area)
{
    std::map<std::string, std::string> out;
    for (const Setting& s : SettingsOf(image, area))
        if (IsPresent(s, image)) out[s.name] = ValueOf(s, image).value_or("?");
    return out;
}

}  // namespace

class TestChannelCsv : public QObject {
    Q_OBJECT
private slots:
    void readsSpreadsheetText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("records");   // cells joined by |, records by /, each led by its line
        QTest::newRow("plain") << QByteArray("a,b\n1,2\n") << "1:a|b/2:1|2";
        QTest::newRow("quoted separator and quote") << QByteArray("\"a,b\",\"say \"\"hi\"\"\"\n") << "1:a,b|say \"hi\"";
        QTest::newRow("line break inside quotes") << QByteArray("\"x\ny\",z\nq,r") << "1:x\ny|z/3:q|r";
        QTest::newRow("CRLF and lone CR") << QByteArray("a,b\r\n1,2\r3,4") << "1:a|b/2:1|2/3:3|4";
        QTest::newRow("BOM, comments, blank and empty rows") << QByteArray("\xEF\xBB\xBF# plan\na,b\n\n,\n#x,y\n1,2\n")
                                                             << "2:a|b/6:1|2";
        // Unquoted cells lose their surrounding spaces; a quoted cell keeps the spaces inside its
        // quotes.
        QTest::newRow("spaces around unquoted fields") << QByteArray(" a , \" b \" \n") << "1:a| b ";
        QTest::newRow("empty last field") << QByteArray("a,\n") << "1:a|";
        // Semicolons act as the separator here, so "1,5" stays one cell. The comma inside the
        // comment line does not count against that.
        QTest::newRow("semicolons") << QByteArray("# c,d\na;b\n1,5;2\n") << "2:a|b/3:1,5|2";
        QTest::newRow("tabs") << QByteArray("a\tb\n 1 \t2\n") << "1:a|b/2:1|2";
    }

    void readsSpreadsheetText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, records);
        const CsvText csv = ReadCsv(text.toStdString());
        // None of these inputs may set an error.
        QCOMPARE(QString::fromStdString(csv.error), QString());
        QStringList got;
        for (const CsvRecord& r : csv.records) {
            QStringList cells;
            for (const std::string& c : r.cells) cells << QString::fromStdString(c);
            got << QString::number(r.line) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
        QCOMPARE(got.join(QLatin1Char('/')), records);
    }

    // What the export quotes reads back as it was.
    void fieldsComeBackThroughQuoting()
    {
        // The list covers separators, quotes, a leading #, spaces at either end, an embedded line
        // break, an empty value, and cells that begin with =, @, + or -, a tab, or an existing
        // quote.
        const std::vector<std::string> values{"plain", "a,b", "say \"hi\"", "#1", " lead", "trail ", "x;y", "", "2\n3",
                                              "=1+1", "@SUM(1)", "+1", "-2", "'=1", "''@x", "'plain", "a=b", "\t=1"};
        std::string line;
        // Each value passes through CsvField and is joined with commas into one line, the way the
        // export writes a row.
        for (const std::string& v : values) line += (line.empty() ? "" : ",") + CsvField(v);
        // What a spreadsheet would run as a formula starts with a quote.
        for (const char* guarded : {",'=1+1,", ",'@SUM(1),", ",'+1,", ",'-2,", ",''=1,", ",'''@x,", ",'plain,", ",a=b,"})
            QVERIFY2(line.find(guarded) != std::string::npos, guarded);
        // The header is "h" followed by 17 commas, giving 18 columns to match the 18 values. The
        // quoted "2\n3" must not split the row, so exactly two records come back.
        const CsvText csv = ReadCsv("h" + std::string(values.size() - 1, ',') + "\n" + line + "\n");
        QCOMPARE(csv.records.size(), std::size_t(2));
        QCOMPARE(csv.records[1].cells, values);
    }

    // Every valid configuration of every model comes back byte for byte:
    // onto itself, and onto the same file with every channel record wiped.
    void roundTripGivesTheSameBytes()
    {
        // A fixed seed makes the random configurations the same on every run.
        std::mt19937 rng(2024);
        for (int model = 0; model < kModelCount; ++model) {
            for (int n = 0; n < 6; ++n) {
                CRadioImage image;
                RandomSettings(image, model, rng);
                std::vector<CsvProblem> unshown;
                // The export reports through this list any cell it could not write as text; for a
                // valid configuration the list must be empty.
                const std::string csv = ExportChannelsCsv(image, &unshown);
                QVERIFY2(unshown.empty(), qPrintable(Describe(unshown)));

                CRadioImage same;
                // Copies all kImageSize bytes, so "same" starts identical to "image".
                same.CopyIn(image.ImageData(), 0, 0, kImageSize);
                auto problems = ImportChannelsCsv(csv, same);
                QVERIFY2(problems.empty(), qPrintable(Describe(problems)));
                QVERIFY2(SameBytes(image, same), qPrintable(FirstDifference(image, same)));

                CRadioImage wiped;
                wiped.CopyIn(image.ImageData(), 0, 0, kImageSize);
                // Groups are numbered from 1 for GroupCapacity, but the record offset and scan-bit
                // calls take the 0-based index g - 1.
                for (int g = 1; g <= kGroupCount; ++g) {
                    for (int c = 0; c < image.GroupCapacity(g); ++c) {
                        const int rec = image.ChannelRecordOffset(g - 1, c);
                        // Slots with no record offset, or whose record's first byte is 0, are
                        // skipped; only channels that hold data are wiped.
                        if (rec < 0 || image.ReadByte(rec) == 0) continue;
                        wiped.ClearRange(rec, rec + kChannelRecordSize - 1);
                        // The scan bit is inverted rather than cleared, so the import must
                        // actively write it back to match the original.
                        wiped.SetScanBit(g - 1, c, !image.TestScanBit(g - 1, c));
                    }
                }
                problems = ImportChannelsCsv(csv, wiped);
                QVERIFY2(problems.empty(), qPrintable(Describe(problems)));
                QVERIFY2(SameBytes(image, wiped), qPrintable(QStringLiteral("model %1: ").arg(model) + FirstDifference(image, wiped)));
            }
        }
    }

    // Into a new configuration the plan makes the groups it needs and every
    // channel setting comes out the same.
    void planBuildsItsGroupsInANewConfiguration()
    {
        std::mt19937 rng(77);
        for (int model = 0; model < kModelCount; ++model) {
            CRadioImage image;
            RandomSettings(image, model, rng);
            CRadioImage fresh;
            MakeNewConfiguration(fresh, model);
            // Emptying group 1 of the fresh configuration means the plan's rows must create the
            // groups they use.
            fresh.SetGroupCapacity(1, 0);
            const auto problems = ImportChannelsCsv(ExportChannelsCsv(image), fresh);
            QVERIFY2(problems.empty(), qPrintable(Describe(problems)));
            QCOMPARE(ValuesOf(fresh, SettingArea::Channels), ValuesOf(image, SettingArea::Channels));
            for (int g = 1; g <= kGroupCount; ++g) {
                // The import may make a group only as large as the plan's rows need, so it can be
                // smaller than the source group but never larger.
                QVERIFY(fresh.GroupCapacity(g) <= image.GroupCapacity(g));
                QCOMPARE(fresh.GroupUsed(g), image.GroupUsed(g));
                // Every group the import creates gets the default name for its number, not the
                // source group's name.
                if (fresh.GroupCapacity(g) != 0) QCOMPARE(fresh.ReadGroupName(g), NewGroupName(g));
            }
        }
    }

    // The cells read as the Channel tab shows them, with the mapped columns.
    void exportShowsTheGridsTexts()
    {
        CRadioImage image;
        // One group of 16 slots holds channels 1 and 3; the null entry leaves slot 2 empty.
        FromJson(image, R"({"format": 1, "model": "QV30DB", "groups": [{"capacity": 16, "channels": [
            {"rx": "146.52000", "tx": "", "rx_tone": "67.0", "tx_tone": "D023I", "power": "M", "name": "A,B",
             "signaling": "5-Tone CCIR1", "channel_id": "00123", "two_tone_super_group": "ON", "two_tone_individual": "ON"},
            null, {"rx": "147.00000", "rx_tone": "USER-C3", "tx_tone": "D754N", "lb": "ON"}]}]})");
        const std::string csv = ExportChannelsCsv(image);
        // The expected text is a comment line naming the model and band, then the header, then one
        // row per used slot. The empty tx gives an empty TX cell, a missing tx repeats RX, a
        // missing name becomes "CH 3", and a name holding a comma is quoted.
        QCOMPARE(QString::fromStdString(csv),
                 QStringLiteral("# QV30DB channels, 136~174 MHz\n") + QLatin1String(kHeader) +
                     QStringLiteral("\n1,1,\"A,B\",146.52000,,CTCSS: 67.0,IDCS: 023,W,M,ON,OFF,OFF,OFF,OFF,5-Tone,00123,"
                                    "CCIR1,Super Group + Individual\n"
                                    "1,3,CH 3,147.00000,147.00000,USER-C3,DCS: 754,W,H,ON,ON,OFF,OFF,OFF,None,,,\n"));
    }

    // Columns by name in any order, the tab's headings, the JSON's words,
    // upper or lower case, and defaults for what is left out.
    void importReadsWhatASpreadsheetWrites()
    {
        CRadioImage image;
        Fleet(image);
        // The input uses a BOM, CRLF line ends, semicolons, mixed-case words and tab or JSON
        // headings in a new order. Columns such as Name and SL are missing and take their
        // defaults.
        const std::string csv = "\xEF\xBB\xBF# plan for the fire brigade\r\n"
                                "RX Freq.;group;TX Sub-audio;Signaling;Format;Slot;2-Tone Type;Power\r\n"
                                "146.52;1;67.0;5-Tone ccir2;;1;group+Super Group;l\r\n"
                                "147.00000;1;user: 54.9;dtmf;;;;\r\n"
                                "150.00000;2;d023i;None;;2;;\r\n";
        const auto problems = ImportChannelsCsv(csv, image);
        QVERIFY2(problems.empty(), qPrintable(Describe(problems)));
        const auto values = ValuesOf(image, SettingArea::Channels);
        QCOMPARE(values.at("groups[0].channels[0].rx"), std::string("146.52000"));
        QCOMPARE(values.at("groups[0].channels[0].tx"), std::string("146.52000"));
        QCOMPARE(values.at("groups[0].channels[0].tx_tone"), std::string("67.0"));
        QCOMPARE(values.at("groups[0].channels[0].signaling"), std::string("5-Tone CCIR2"));
        QCOMPARE(values.at("groups[0].channels[0].two_tone_super_group"), std::string("ON"));
        QCOMPARE(values.at("groups[0].channels[0].two_tone_group"), std::string("ON"));
        QCOMPARE(values.at("groups[0].channels[0].two_tone_individual"), std::string("OFF"));
        QCOMPARE(values.at("groups[0].channels[0].power"), std::string("L"));
        // The row without a slot takes the first free one; the name is the new channel's.
        QCOMPARE(values.at("groups[0].channels[1].rx"), std::string("147.00000"));
        // The second row has no slot. Slot 1 is taken by the first row, so it gets slot 2, and
        // with no Name column it gets the new channel's default name.
        QCOMPARE(values.at("groups[0].channels[1].name"), std::string("CH 2"));
        QCOMPARE(values.at("groups[0].channels[1].tx_tone"), std::string("USER-C12"));
        QCOMPARE(values.at("groups[0].channels[1].signaling"), std::string("DTMF"));
        QCOMPARE(values.at("groups[0].channels[1].sl"), std::string("ON"));
        QCOMPARE(values.at("groups[1].channels[1].tx_tone"), std::string("D023I"));
        // Channel 3 of group 1 has no row: it is deleted, and the counts follow.
        QVERIFY(!values.count("groups[0].channels[2].rx"));
        QCOMPARE(image.GroupUsed(1), 2);
        QCOMPARE(image.GroupUsed(2), 1);
    }

    // A group the plan names is made or grown, and the channels after it
    // keep their priority mark though their records move.
    void groupsGrowAndChoicesFollowTheirChannels()
    {
        CRadioImage image;
        Fleet(image);
        // A memory channel that a file left on an empty slot stays on that slot.
        int memory = 0;
        // Finds the byte offset of the first memory-channel setting so the test can write it
        // directly.
        for (const Setting& s : SettingsOf(image, SettingArea::Option2))
            if (s.name == "option2.memory_channels[0]") memory = s.owned[0].offset;
        // The byte is set to 16 + 4. After group 1 grows from 16 to 20 slots, the same slot is
        // expected as 20 + 4, so the value shifts by the 4 added slots.
        image.WriteByte(memory, 16 + 4);
        // Slot 20 grows group 1 from 16 to 20 slots, the row at group 2 slot 2 has an empty name,
        // and group 4 slot 3 creates group 4 with 3 slots. Group 3 is never named and stays at 0.
        const std::string csv = "Group,Slot,RX,Name\n1,20,146.52,FAR\n2,2,150,\n4,3,160,NEW\n";
        const auto problems = ImportChannelsCsv(csv, image);
        QVERIFY2(problems.empty(), qPrintable(Describe(problems)));
        QCOMPARE(image.GroupCapacity(1), 20);
        QCOMPARE(image.GroupCapacity(2), 4);
        QCOMPARE(image.GroupCapacity(3), 0);
        QCOMPARE(image.GroupCapacity(4), 3);
        QCOMPARE(image.ReadGroupName(2), std::string("FIRE"));
        QCOMPARE(image.ReadGroupName(4), std::string("GROUP 4"));
        QVERIFY(image.TestFlag(At("option1.password_on"), kSeveralGroupsBit));  // in the byte of the header flags
        const auto options = ValuesOf(image, SettingArea::Option1);
        // Group 2's records move when group 1 grows, yet the priority mark still points at group 2
        // channel 2.
        QCOMPARE(options.at("option1.priority_channel"), std::string("2/2"));
        QCOMPARE(image.ReadByte(memory), std::uint8_t(20 + 4));
        const auto values = ValuesOf(image, SettingArea::Channels);
        QCOMPARE(values.at("groups[0].channels[19].name"), std::string("FAR"));
        QCOMPARE(values.at("groups[1].channels[1].name"), std::string());
        QCOMPARE(values.at("groups[3].channels[2].rx"), std::string("160.00000"));
    }

    void importRefuses_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("reason");
        // The header has 11 columns, and the good row below fills all 11.
        const QString head = QStringLiteral("Group,Slot,RX,Power,SL,RX Tone,Signaling,5-Tone Format,2-Tone Type,Ch. ID,Name\n");
        const QString ok = QStringLiteral("1,1,146.52,H,ON,OFF,None,,,,A\n");
        QTest::newRow("slot as text") << head + ok + "1,x,146.52,H,ON,OFF,None,,,,B\n" << 3 << "Slot" << "\"x\" is not a slot number 1..255";
        QTest::newRow("group beyond 16") << head + "17,1,146.52,H,ON,OFF,None,,,,B\n" << 2 << "Group" << "not a group number 1..16";
        QTest::newRow("not a frequency") << head + "1,1,146.5x,H,ON,OFF,None,,,,B\n" << 2 << "RX" << "is not a frequency in MHz";
        QTest::newRow("out of band") << head + ok + "1,2,180.00000,H,ON,OFF,None,,,,B\n" << 3 << "RX" << "180.00000 is outside 136~174 MHz";
        QTest::newRow("off step") << head + "1,1,146.52130,H,ON,OFF,None,,,,B\n" << 2 << "RX" << "on none of the 2.5, 3.125, 5 and 6.25 kHz steps";
        QTest::newRow("no RX") << head + "1,1,,H,ON,OFF,None,,,,B\n" << 2 << "RX" << "a channel needs its RX frequency";
        QTest::newRow("power of another model") << head + "1,1,146.52,M,ON,OFF,None,,,,B\n" << 2 << "Power" << "not a power level of this model";
        QTest::newRow("flag") << head + "1,1,146.52,H,yes,OFF,None,,,,B\n" << 2 << "SL" << "\"yes\" is neither OFF nor ON";
        QTest::newRow("unknown tone") << head + "1,1,146.52,H,ON,CTCSS: 67.1,None,,,,B\n" << 2 << "RX Tone" << "not a sub-audio tone";
        QTest::newRow("unknown signaling") << head + "1,1,146.52,H,ON,OFF,Morse,,,,B\n" << 2 << "Signaling"
                                           << "\"Morse\" is not one of None, DTMF, 2-Tone, 5-Tone";
        QTest::newRow("unknown format") << head + "1,1,146.52,H,ON,OFF,5-Tone,XYZ,,,B\n" << 2 << "5-Tone Format" << "\"XYZ\" is not a 5-Tone format";
        QTest::newRow("format without 5-Tone") << head + "1,1,146.52,H,ON,OFF,DTMF,CCIR1,,,B\n" << 2 << "5-Tone Format" << "5-Tone signaling only";
        QTest::newRow("2-tone type") << head + "1,1,146.52,H,ON,OFF,2-Tone,,Group+All,,B\n" << 2 << "2-Tone Type" << "\"All\" is not a 2-Tone Type";
        QTest::newRow("short channel ID") << head + "1,1,146.52,H,ON,OFF,DTMF,,,12,B\n" << 2 << "Ch. ID" << "shorter than 3 characters";
        QTest::newRow("letter in channel ID") << head + "1,1,146.52,H,ON,OFF,DTMF,,,12A,B\n" << 2 << "Ch. ID" << "holds a character outside";
        QTest::newRow("long name") << head + "1,1,146.52,H,ON,OFF,None,,,,NINE CHRS\n" << 2 << "Name" << "longer than 8 characters";
        QTest::newRow("slot twice") << head + ok + "1,1,147,H,ON,OFF,None,,,,B\n" << 3 << "Slot" << "slot 1 of group 1 is also on line 2";
        // Fleet's groups keep 16 and 4 slots, and group 3 would need 250, giving 16 + 4 + 250 =
        // 270, which exceeds 255.
        QTest::newRow("beyond 255 slots") << head + ok + "3,250,147,H,ON,OFF,None,,,,B\n" << 3 << "Slot"
                                          << "group 3 needs 250 slots for this row, and the groups would take 270 of the 255 slots";
        QTest::newRow("unknown column") << "Group,Slot,RX,Colour\n1,1,146.52,red\n" << 1 << "Colour" << "unknown column; the columns are Group, Slot";
        QTest::newRow("column twice") << "RX,Power,power\n146.52,H,L\n" << 1 << "power" << "the column is named twice";
        QTest::newRow("no RX column") << "Group,Slot\n1,1\n" << 1 << "RX" << "the header line has no RX column";
        QTest::newRow("no header") << "# only a comment\n" << 0 << "" << "no header line";
        QTest::newRow("extra value") << head + "1,1,146.52,H,ON,OFF,None,,,,B,C\n" << 2 << "" << "the row has 12 values and the header 11 columns";
        // The last row has no newline and stops after three cells.
        QTest::newRow("truncated") << head + ok + "1,2,147.0" << 3 << "" << "the row has 3 values and the header 11 columns";
        QTest::newRow("open quote") << head + ok + "1,2,147,H,ON,OFF,None,,,,\"B\n" << 3 << "" << "a quoted value is not closed";
        QTest::newRow("text after quote") << head + "1,1,\"146.52\"0,H,ON,OFF,None,,,,B\n" << 2 << "" << "text after the closing quote";
        // Fleet's priority channel is 2/2, but this plan has a row only for 1/1, so 2/2 would be
        // deleted.
        QTest::newRow("priority channel without row") << head + ok << 0 << ""
                                                      << "Priority Group/Ch is channel 2/2, which has no row";
        QTest::newRow("LB on the priority channel") << "Group,Slot,RX,LB\n1,1,146.52,OFF\n2,2,150,ON\n" << 3 << ""
                                                    << "Priority Group/Ch 2/2: channel 2/2 has LB ON";
    }

    // Each bad input is refused with its line, column and reason, and the
    // image is left alone.
    void importRefuses()
    {
        QFETCH(QString, csv);
        QFETCH(int, line);
        QFETCH(QString, column);
        QFETCH(QString, reason);
        CRadioImage image;
        Fleet(image);
        // A byte copy taken before the import is compared afterwards to show that a refused import
        // writes nothing.
        CRadioImage before;
        before.CopyIn(image.ImageData(), 0, 0, kImageSize);
        const auto problems = ImportChannelsCsv(csv.toStdString(), image);
        bool found = false;
        // The case passes if any problem has the expected line and column and its reason contains
        // the expected text; other problems may also be listed.
        for (const CsvProblem& p : problems)
            found = found || (p.line == line && p.column == column.toStdString() &&
                              p.reason.find(reason.toStdString()) != std::string::npos);
        QVERIFY2(found, qPrintable(Describe(problems)));
        QVERIFY(SameBytes(image, before));
    }

    // Every bad row is listed, not only the first.
    void importListsEveryBadRow()
    {
        CRadioImage image;
        Fleet(image);
        const auto problems = ImportChannelsCsv("Group,Slot,RX,SL\n1,1,100,ON\n1,2,146.52,ON\n2,2,150,no\n", image);
        QCOMPARE(Describe(problems), QStringLiteral("line 2, RX: 100 is outside 136~174 MHz\nline 4, SL: \"no\" is neither OFF nor ON\n"));
    }

    // Names a spreadsheet would run as formulas are exported guarded and
    // come back as they were.
    void formulaNamesAreGuardedAndComeBack()
    {
        CRadioImage image;
        FromJson(image, R"json({"format": 1, "model": "QV30DA",
            "groups": [{"capacity": 16, "channels": [{"rx": "146.52000", "name": "=1+1"}, {"rx": "147.00000", "name": "@SUM(1)"},
                                                     {"rx": "147.50000", "name": "-2+3"}]}]})json");
        const std::string csv = ExportChannelsCsv(image);
        for (const char* cell : {",'=1+1,", ",'@SUM(1),", ",'-2+3,"})
            QVERIFY2(csv.find(cell) != std::string::npos, csv.c_str());
        CRadioImage back;
        back.CopyIn(image.ImageData(), 0, 0, kImageSize);
        const auto problems = ImportChannelsCsv(csv, back);
        QVERIFY2(problems.empty(), qPrintable(Describe(problems)));
        QVERIFY(SameBytes(image, back));
    }

    // Our keywords are ASCII: under a Turkish locale, where "I" lowers to a
    // dotless i, the header SIGNALING and the tone d023i are still known.
    void keywordsIgnoreTheLocale()
    {
        // The current locale name is copied into a string because the pointer setlocale returns
        // may be overwritten by the next setlocale call.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "tr_TR.UTF-8")) QFAIL("no tr_TR.UTF-8 locale: scripts/install-deps.sh makes it");
        CRadioImage image;
        MakeNewConfiguration(image, kQV30DA);
        const auto problems = ImportChannelsCsv("GROUP,SLOT,RX,RX TONE,SIGNALING\n1,1,146.52,d023i,dtmf\n", image);
        // The locale is restored before any check, because a failing QVERIFY returns at once and
        // would otherwise leave the Turkish locale in place for later tests.
        std::setlocale(LC_ALL, previous.c_str());
        QVERIFY2(problems.empty(), qPrintable(Describe(problems)));
        QCOMPARE(ValuesOf(image, SettingArea::Channels).at("groups[0].channels[0].rx_tone"), std::string("D023I"));
        QCOMPARE(ValuesOf(image, SettingArea::Channels).at("groups[0].channels[0].signaling"), std::string("DTMF"));
    }

    // More rows than the radio has slots are refused at once, naming the
    // first row too many; rows without a slot fill a group's slots in turn.
    void morePlanRowsThanSlotsAreRefused()
    {
        CRadioImage image;
        Fleet(image);
        std::string plan = "RX\n";
        for (int i = 0; i < 8000; ++i) plan += "146.52\n";
        const auto problems = ImportChannelsCsv(plan, image);
        QCOMPARE(Describe(problems), QStringLiteral("line 257: the plan has 8000 rows; a radio holds at most 255 channels\n"));
        plan = "RX\n";
        // With no Group or Slot column, all 255 rows go to group 1 and take its slots in turn.
        for (int i = 0; i < 255; ++i) plan += "146.52\n";
        CRadioImage fresh;
        MakeNewConfiguration(fresh, kQV30DA);
        const auto filled = ImportChannelsCsv(plan, fresh);
        QVERIFY2(filled.empty(), qPrintable(Describe(filled)));
        QCOMPARE(fresh.GroupUsed(1), 255);
    }

    void importRefusesAHugeText()
    {
        CRadioImage image;
        // The text is 100 MiB of commas; the import must refuse it with one size problem instead
        // of parsing it.
        const auto problems = ImportChannelsCsv(std::string(100 * 1024 * 1024, ','), image);
        QCOMPARE(problems.size(), std::size_t(1));
        QVERIFY(problems[0].reason.find("larger than") != std::string::npos);
    }

    // A record whose bytes hold what no cell can say is written as its
    // bytes and listed; the import refuses that cell rather than guess.
    void damagedRecordIsShownAsBytes()
    {
        CRadioImage image;
        Fleet(image);
        // Group index 0, slot index 2 is Fleet's channel 3 of group 1, named "TAC".
        const int rec = image.ChannelRecordOffset(0, 2);
        // The value 250 written into the RX tone byte is expected back in the cell as "bytes FA
        // 00", which is 250 in hex followed by the next byte.
        image.WriteByte(rec + kRecRxTone, 250);
        std::vector<CsvProblem> unshown;
        const std::string csv = ExportChannelsCsv(image, &unshown);
        QCOMPARE(unshown.size(), std::size_t(1));
        QCOMPARE(unshown[0].line, 4);
        QCOMPARE(unshown[0].column, std::string("RX Tone"));
        QVERIFY(csv.find(",bytes FA 00,") != std::string::npos);
        // Importing the exported text must reject that same cell rather than write the bytes back.
        const auto problems = ImportChannelsCsv(csv, image);
        QCOMPARE(problems.size(), std::size_t(1));
        QCOMPARE(problems[0].line, 4);
        QCOMPARE(problems[0].column, std::string("RX Tone"));
    }
};

// The tests create no QApplication, so the appless main is enough.
QTEST_APPLESS_MAIN(TestChannelCsv)
#include "tst_ChannelCsv.moc"
