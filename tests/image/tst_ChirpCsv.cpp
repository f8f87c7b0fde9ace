// Channel lists in CHIRP's CSV layout: each of CHIRP's rules against the
// channel it must give, the refusals, lists CHIRP ships, and the round trip.
#include "image/ChirpCsv.h"
#include "image/ChirpTone.h"
#include "image/ConfigText.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "image/ToneTables.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/RandomConfiguration.h"
#include "tests/fixtures/SettingPlaces.h"
#include "tests/fixtures/TestFiles.h"

#include <QtTest>

#include <map>

using namespace k900;
using namespace k900::test;

namespace {

// CHIRP's current column order. Row writes its cells in this order and List writes it as the
// header. The reordered-layout test reverses it, so the importer must find columns by header name,
// not by position.
const QStringList kColumns{"Location", "Name",     "Frequency", "Duplex", "Offset",  "Tone",    "rToneFreq",
                           "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
                           "Skip",     "Power",    "Comment",   "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"};

// A row of CHIRP's current layout: its defaults, then the cells given as
// "Column=value;Column=value".
QString Row(int location, const QString& cells = {})
{
    // Defaults for each row. Columns not given here, such as Duplex, Tone, Skip and Power, come
    // out empty because operator[] at the join inserts an empty string. An empty Duplex and Tone
    // is what the "simplex" case expects: no offset and no tones.
    std::map<QString, QString> row{{"Location", QString::number(location)},
                                   {"Name", "CH"},
                                   {"Frequency", "146.520000"},
                                   {"Offset", "0.600000"},
                                   {"rToneFreq", "88.5"},
                                   {"cToneFreq", "88.5"},
                                   {"DtcsCode", "023"},
                                   {"DtcsPolarity", "NN"},
                                   {"RxDtcsCode", "023"},
                                   {"CrossMode", "Tone->Tone"},
                                   {"Mode", "FM"},
                                   {"TStep", "5.00"}};
    // SkipEmptyParts lets an empty cells string add nothing. Each cell is split at its first '=',
    // so "Name=" gives an empty Name, as the "empty name" case needs.
    for (const QString& cell : cells.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = static_cast<int>(cell.indexOf(QLatin1Char('=')));
        // A cell either overrides a default or adds a column. A key that is not in kColumns is
        // stored but never written out.
        row[cell.left(eq)] = cell.mid(eq + 1);
    }
    QStringList out;
    // Cells are joined with bare commas and no quoting, so a test value must not hold a comma.
    for (const QString& column : kColumns) out << row[column];
    return out.join(QLatin1Char(','));
}

std::string List(const QStringList& rows, const QString& end = QStringLiteral("\n"))
{
    // The trailing end is appended so the CRLF variant ends every line, the last one too, with
    // "\r\n".
    return (QStringList{kColumns.join(QLatin1Char(','))} + rows).join(end).append(end).toStdString();
}

// Problems are joined with newlines, so an exact compare fails on any extra problem. An empty
// vector gives an empty QString, which the no-warning checks compare against.
QString Describe(const std::vector<CsvProblem>& problems)
{
    QStringList out;
    for (const CsvProblem& p : problems) out << QString::fromStdString(DescribeCsvProblem(p));
    return out.join(QLatin1Char('\n'));
}

// A new configuration of the model with user tones 55.5 Hz (USER-C1) and DCS 017 (USER-D1).
void NewConfiguration(CRadioImage& image, int model)
{
    // 555 is in tenths of a hertz (55.5 Hz). 017 is a C++ octal literal (15 decimal). Rows naming
    // these tones must map to USER-C1 and USER-D1.
    MakeNewConfiguration(image, model);
    WriteUserCtcss(image, 1, 555);
    WriteUserDcs(image, 1, 017);
}

// "rx|tx|rx_tone|tx_tone|space|power|sl|name" of every programmed channel, by "group/slot".
std::map<QString, QString> Channels(const CRadioImage& image)
{
    // Keyed by "group/slot", counted from 1, then by field. Split steps 1 and 3 carry the 0-based
    // group and channel indexes and step 4 names the field.
    std::map<QString, std::map<std::string, std::string>> fields;
    SettingReader reader(image);
    for (const Setting& s : SettingsOf(image, SettingArea::Channels)) {
        // Settings of slots that are not programmed are skipped. An empty slot therefore has no
        // entry, and Channel reports "(no channel)" for it.
        if (!IsPresent(s, image)) continue;
        const std::vector<PathStep> steps = SplitName(s.name);
        // A setting the reader gives no value for shows as "(none)", so it stays distinct from an
        // empty value.
        fields[QStringLiteral("%1/%2").arg(steps[1].index + 1).arg(steps[3].index + 1)][steps[4].key] =
            reader.ValueOf(s).value_or("(none)");
    }
    std::map<QString, QString> out;
    for (auto& [place, values] : fields) {
        QStringList cells;
        // Fixed field order gives positions 0 to 7, which the tests address with section(): 5 is
        // power and 7 is name. A field with no entry becomes an empty cell.
        for (const char* key : {"rx", "tx", "rx_tone", "tx_tone", "space", "power", "sl", "name"})
            cells << QString::fromStdString(values[key]);
        out[place] = cells.join(QLatin1Char('|'));
    }
    return out;
}

// group and slot are counted from 1, as in the keys Channels builds.
QString Channel(const CRadioImage& image, int group, int slot)
{
    const auto channels = Channels(image);
    const auto it = channels.find(QStringLiteral("%1/%2").arg(group).arg(slot));
    return it == channels.end() ? QStringLiteral("(no channel)") : it->second;
}

}  // namespace

class TestChirpCsv : public QObject {
    Q_OBJECT
private slots:
    // One row per rule, into a QV30DB (three power levels).
    void rowGivesItsChannel_data()
    {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("channel");
        // Every tone column gets a distinct value, so each expected channel shows which column a
        // rule reads. Tone sends rToneFreq (100.0), TSQL uses cToneFreq (123.0) on both sides,
        // DtcsCode (047) is the TX code and RxDtcsCode (065) the RX code. The first polarity
        // letter is TX: RN gives D047I on TX.
        const QString t = QStringLiteral("rToneFreq=100.0;cToneFreq=123.0;DtcsCode=047;RxDtcsCode=065;");
        // With Duplex empty, the default Offset of 0.6 is ignored and TX equals RX.
        QTest::newRow("simplex") << "" << "146.52000|146.52000|OFF|OFF|W|H|ON|CH";
        // 146.52 + 0.6 gives a TX of 147.12.
        QTest::newRow("duplex +") << "Duplex=+" << "146.52000|147.12000|OFF|OFF|W|H|ON|CH";
        QTest::newRow("duplex -") << "Duplex=-;Offset=0.6" << "146.52000|145.92000|OFF|OFF|W|H|ON|CH";
        // With split, Offset is the transmit frequency itself, not a difference.
        QTest::newRow("split") << "Duplex=split;Offset=150.0125" << "146.52000|150.01250|OFF|OFF|W|H|ON|CH";
        QTest::newRow("off: receive only") << "Duplex=off" << "146.52000||OFF|OFF|W|H|ON|CH";
        QTest::newRow("Tone") << t + "Tone=Tone" << "146.52000|146.52000|OFF|100.0|W|H|ON|CH";
        QTest::newRow("TSQL") << t + "Tone=TSQL" << "146.52000|146.52000|123.0|123.0|W|H|ON|CH";
        QTest::newRow("DTCS NN") << t + "Tone=DTCS" << "146.52000|146.52000|D047N|D047N|W|H|ON|CH";
        QTest::newRow("DTCS RN") << t + "Tone=DTCS;DtcsPolarity=RN" << "146.52000|146.52000|D047N|D047I|W|H|ON|CH";
        QTest::newRow("DTCS NR") << t + "Tone=DTCS;DtcsPolarity=NR" << "146.52000|146.52000|D047I|D047N|W|H|ON|CH";
        QTest::newRow("Cross Tone->Tone") << t + "Tone=Cross;CrossMode=Tone->Tone" << "146.52000|146.52000|123.0|100.0|W|H|ON|CH";
        // Tone->DTCS sends rToneFreq 100.0 and receives RxDtcsCode 065. The second letter R of RR
        // inverts the receive code, giving D065I.
        QTest::newRow("Cross Tone->DTCS") << t + "Tone=Cross;CrossMode=Tone->DTCS;DtcsPolarity=RR"
                                          << "146.52000|146.52000|D065I|100.0|W|H|ON|CH";
        QTest::newRow("Cross DTCS->Tone") << t + "Tone=Cross;CrossMode=DTCS->Tone;DtcsPolarity=RN"
                                          << "146.52000|146.52000|123.0|D047I|W|H|ON|CH";
        QTest::newRow("Cross DTCS->DTCS") << t + "Tone=Cross;CrossMode=DTCS->DTCS;DtcsPolarity=NR"
                                          << "146.52000|146.52000|D065I|D047N|W|H|ON|CH";
        QTest::newRow("Cross ->Tone") << t + "Tone=Cross;CrossMode=->Tone" << "146.52000|146.52000|123.0|OFF|W|H|ON|CH";
        QTest::newRow("Cross ->DTCS") << t + "Tone=Cross;CrossMode=->DTCS" << "146.52000|146.52000|D065N|OFF|W|H|ON|CH";
        QTest::newRow("Cross DTCS->") << t + "Tone=Cross;CrossMode=DTCS->" << "146.52000|146.52000|OFF|D047N|W|H|ON|CH";
        QTest::newRow("Cross Tone->") << t + "Tone=Cross;CrossMode=Tone->" << "146.52000|146.52000|OFF|100.0|W|H|ON|CH";
        // Both names are one tone. The radio stores it as 69.4, and the export writes 69.3 back.
        QTest::newRow("CHIRP's 69.3 is our 69.4") << "Tone=TSQL;cToneFreq=69.3" << "146.52000|146.52000|69.4|69.4|W|H|ON|CH";
        QTest::newRow("user CTCSS slot") << "Tone=Tone;rToneFreq=55.5" << "146.52000|146.52000|OFF|USER-C1|W|H|ON|CH";
        QTest::newRow("user DCS slot") << "Tone=DTCS;DtcsCode=017" << "146.52000|146.52000|USER-D1|USER-D1|W|H|ON|CH";
        QTest::newRow("NFM is narrow") << "Mode=NFM" << "146.52000|146.52000|OFF|OFF|N|H|ON|CH";
        QTest::newRow("Skip S") << "Skip=S" << "146.52000|146.52000|OFF|OFF|W|H|OFF|CH";
        QTest::newRow("Skip P scans") << "Skip=P" << "146.52000|146.52000|OFF|OFF|W|H|ON|CH";
        // The name is cut to 8 characters: "MARINE C".
        QTest::newRow("long name") << "Name=MARINE CH 16" << "146.52000|146.52000|OFF|OFF|W|H|ON|MARINE C";
        QTest::newRow("empty name") << "Name=" << "146.52000|146.52000|OFF|OFF|W|H|ON|";
        QTest::newRow("Power Mid") << "Power=Mid" << "146.52000|146.52000|OFF|OFF|W|M|ON|CH";
        QTest::newRow("Power Low") << "Power=Low" << "146.52000|146.52000|OFF|OFF|W|L|ON|CH";
        // A list whose only wattage is 0.5W still maps that wattage to the highest level.
        QTest::newRow("one wattage is H") << "Power=0.5W" << "146.52000|146.52000|OFF|OFF|W|H|ON|CH";
        QTest::newRow("frequency with unit, few decimals") << "Frequency=146.5 MHz" << "146.50000|146.50000|OFF|OFF|W|H|ON|CH";
    }

    // QV30DB has three power levels, so Mid stays M instead of folding into L or H.
    void rowGivesItsChannel()
    {
        QFETCH(QString, cells);
        QFETCH(QString, channel);
        CRadioImage image;
        NewConfiguration(image, kQV30DB);
        // No options given; the checks read the channel at group 1 slot 1.
        const ChirpImport result = ImportChirpCsv(List({Row(1, cells)}), image);
        QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
        QCOMPARE(result.channels, 1);
        QCOMPARE(Channel(image, 1, 1), channel);
    }

    // Power levels of a whole list on a model with two and one with three.
    void powerLevelsFollowTheListsOrder_data()
    {
        QTest::addColumn<int>("model");
        // Power cells are ranked within the whole list, not row by row. On two levels the highest
        // wattage is H and all others L, with a warning for a middle value. Names fold the same
        // way (Mid to L). An unknown name warns and the channel shows H. An empty cell takes the
        // model's default, which is L on QV30NA.
        QTest::addColumn<QString>("powers");   // one row each
        QTest::addColumn<QString>("levels");
        QTest::addColumn<QString>("warnings");
        QTest::newRow("three wattages, three levels") << int(kQV30DB) << "5.0W,2.5W,1.0W" << "H,M,L" << "";
        QTest::newRow("two wattages, three levels") << int(kQV30DB) << "8W,4W" << "H,L" << "";
        QTest::newRow("three wattages, two levels")
            << int(kQV30DA) << "5.0W,4.0W,0.5W" << "H,H,L" << "line 3, Power: \"4.0W\" is taken as H";
        QTest::newRow("names, two levels")
            << int(kQV30DA) << "High,Mid,Low,Mid" << "H,L,L,L" << "line 3, Power: \"Mid\" is taken as L";
        QTest::newRow("unknown name") << int(kQV30DA) << "Turbo,low" << "H,L" << "line 2, Power: \"Turbo\" is no power level";
        QTest::newRow("narrow model's default") << int(kQV30NA) << ",HI" << "L,H" << "";
    }

    void powerLevelsFollowTheListsOrder()
    {
        QFETCH(int, model);
        QFETCH(QString, powers);
        QFETCH(QString, levels);
        QFETCH(QString, warnings);
        QStringList rows;
        const QStringList cells = powers.split(QLatin1Char(','));
        // An empty entry in powers, as in ",HI", gives an empty Power cell.
        for (int i = 0; i < cells.size(); ++i) rows << Row(i + 1, "Power=" + cells[i]);
        CRadioImage image;
        NewConfiguration(image, model);
        const ChirpImport result = ImportChirpCsv(List(rows), image);
        QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
        QStringList got;
        for (int slot = 1; slot <= cells.size(); ++slot) got << Channel(image, 1, slot).section(QLatin1Char('|'), 5, 5);
        QCOMPARE(got.join(QLatin1Char(',')), levels);
        // Only the first warning is checked when one is expected; with none expected, the whole
        // text must be empty.
        if (warnings.isEmpty()) QCOMPARE(Describe(result.warnings), QString());
        else QVERIFY2(Describe(result.warnings).startsWith(warnings), qPrintable(Describe(result.warnings)));
    }

    // A shortened name is told with the channel it names.
    void shortenedNameIsTold()
    {
        CRadioImage image;
        NewConfiguration(image, kQV30DA);
        const ChirpImport result = ImportChirpCsv(List({Row(1), Row(2, "Name=Green Dot")}), image, {3, false});
        QCOMPARE(Describe(result.warnings),
                 QStringLiteral("line 3, Name: channel 3/2 is named \"Green Do\": the radio holds 8 ASCII characters of "
                                "\"Green Dot\""));
    }

    // CRLF or LF, columns in any order, the older layout without the newer
    // columns: the same channels.
    void layoutsGiveTheSameChannels()
    {
        // DTCS->Tone sends DtcsCode 047, inverted by the first polarity letter R, and receives
        // cToneFreq 100.0.
        const QString t = QStringLiteral("Tone=Cross;CrossMode=DTCS->Tone;DtcsCode=047;cToneFreq=100.0;DtcsPolarity=RN");
        // Rows are given out of Location order; channels are packed by Location, so A (Location 1)
        // is in slot 1.
        const QStringList rows{Row(3, "Name=C;Duplex=-;Skip=S"), Row(1, "Name=A;" + t), Row(2, "Name=B;Mode=NFM")};
        CRadioImage expected;
        NewConfiguration(expected, kQV30DA);
        QVERIFY(ImportChirpCsv(List(rows), expected).problems.empty());
        QCOMPARE(Channel(expected, 1, 1), QStringLiteral("146.52000|146.52000|100.0|D047I|W|H|ON|A"));
        QCOMPARE(Channel(expected, 1, 3), QStringLiteral("146.52000|145.92000|OFF|OFF|W|H|OFF|C"));

        // The same rows with the columns in reverse order.
        QStringList reversedRows;
        // The header is reversed along with every row. Splitting on commas is enough here because
        // no cell holds one.
        for (const QString& text : QStringList{kColumns.join(QLatin1Char(','))} + rows) {
            QStringList cells = text.split(QLatin1Char(','));
            std::reverse(cells.begin(), cells.end());
            reversedRows << cells.join(QLatin1Char(','));
        }
        // CHIRP before its newer columns: no RxDtcsCode, CrossMode or Power
        // (so no Cross row here), and "Tstep" as some shipped lists spell it.
        const std::string old = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                                "Mode,Tstep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL\n"
                                "3,C,146.520000,-,0.600000,,88.5,88.5,023,NN,FM,5.00,S,,,,\n"
                                "1,A,146.520000,,0.600000,DTCS,88.5,88.5,047,RN,FM,5.00,,,,,\n"
                                "2,B,146.520000,,0.600000,,88.5,88.5,023,NN,NFM,5.00,,,,,\n";
        for (const auto& [name, text] : std::map<QString, std::string>{
                 {"CRLF", List(rows, QStringLiteral("\r\n"))},
                 {"reordered", reversedRows.join(QLatin1Char('\n')).append(QLatin1Char('\n')).toStdString()},
                 {"old layout", old}}) {
            CRadioImage image;
            NewConfiguration(image, kQV30DA);
            const ChirpImport result = ImportChirpCsv(text, image);
            QVERIFY2(result.problems.empty(), qPrintable(name + ": " + Describe(result.problems)));
            // Slots 2 and 3 hold no Cross row, so every layout must match the expected image
            // there. Slot 1 differs only for the old layout.
            for (int slot : {2, 3}) QCOMPARE(Channel(image, 1, slot), Channel(expected, 1, slot));
            QCOMPARE(Channel(image, 1, 1), name == "old layout" ? QStringLiteral("146.52000|146.52000|D047N|D047I|W|H|ON|A")
                                                                : Channel(expected, 1, 1));
        }
    }

    // A row the radio cannot hold is refused with its line and reason and
    // nothing changes; with skipUnfit the others are imported and the row is
    // listed.
    void unfitRowsAreRefused_data()
    {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("problem");
        QTest::newRow("out of band") << "Frequency=446.000000" << "line 3, Frequency: 446.00000 is outside 136~174 MHz";
        QTest::newRow("off every step")
            << "Frequency=146.521000" << "line 3, Frequency: 146.52100 is on none of the 2.5, 3.125, 5 and 6.25 kHz steps";
        // 146.52 + 30 gives a TX of 176.52, above 174 MHz.
        QTest::newRow("TX out of band") << "Duplex=+;Offset=30" << "line 3, Offset: 176.52000 is outside 136~174 MHz";
        QTest::newRow("AM") << "Mode=AM" << "line 3, Mode: AM is a mode this radio has not: it works FM (wide) and NFM (narrow)";
        QTest::newRow("DV") << "Mode=DV" << "line 3, Mode: DV is a mode this radio has not: it works FM (wide) and NFM (narrow)";
        QTest::newRow("tone it cannot send")
            << "Tone=Tone;rToneFreq=123.4"
            << "line 3, Tone: TX 123.4 Hz is no CTCSS tone of this radio: give it a user tone slot first";
        QTest::newRow("DCS code it cannot send")
            << "Tone=DTCS;DtcsCode=016" << "line 3, Tone: TX DCS 016 is no DCS code of this radio: give it a user tone slot first";
        QTest::newRow("reverse squelch")
            << "Tone=TSQL-R" << "line 3, Tone: TSQL-R is reverse squelch (the speaker mutes on the tone), which this radio has not";
        QTest::newRow("malformed frequency") << "Frequency=146.52x" << "line 3, Frequency: \"146.52x\" is not a frequency in MHz";
        QTest::newRow("malformed tone") << "Tone=TSQL;cToneFreq=1o0.0" << "line 3, cToneFreq: \"1o0.0\" is not a tone in Hz";
        QTest::newRow("malformed DCS code") << "Tone=DTCS;DtcsCode=089" << "line 3, DtcsCode: \"089\" is not a DCS code such as 023";
        QTest::newRow("malformed location") << "Location=x" << "line 3, Location: \"x\" is not a memory number";
    }

    void unfitRowsAreRefused()
    {
        QFETCH(QString, cells);
        QFETCH(QString, problem);
        const std::string list = List({Row(1, "Name=ONE"), Row(2, "Name=BAD;" + cells), Row(3, "Name=THREE")});
        CRadioImage image;
        NewConfiguration(image, kQV30DA);
        CRadioImage before;
        // A byte copy of the image from before the import, compared afterwards to prove a refusal
        // writes nothing.
        before.CopyIn(image.ImageData(), 0, 0, kImageSize);

        // Without skipUnfit, one unfit row refuses the whole list: no channel is written and every
        // byte stays.
        ChirpImport result = ImportChirpCsv(list, image);
        QCOMPARE(Describe(result.problems), problem);
        QVERIFY(SameBytes(image, before));
        QCOMPARE(result.channels, 0);

        // With skipUnfit set, the same text goes to leftOut instead of problems. ONE and THREE are
        // packed into slots 1 and 2, leaving slot 3 empty.
        result = ImportChirpCsv(list, image, {1, true});
        QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
        QCOMPARE(Describe(result.leftOut), problem);
        QCOMPARE(result.channels, 2);
        QCOMPARE(Channel(image, 1, 1).section(QLatin1Char('|'), 7), QStringLiteral("ONE"));
        QCOMPARE(Channel(image, 1, 2).section(QLatin1Char('|'), 7), QStringLiteral("THREE"));
        QCOMPARE(Channel(image, 1, 3), QStringLiteral("(no channel)"));
    }

    // Lists that CHIRP ships: US MURS into a VHF model, US FRS/GMRS into a
    // UHF model; each refused as a whole by the other band.
    void listsCHIRPShipsImport()
    {
        const std::string murs = ReadAll(SourcePath("tests/fixtures/chirp/us-murs.csv")).toStdString();
        const std::string frs = ReadAll(SourcePath("tests/fixtures/chirp/us-frs-gmrs.csv")).toStdString();
        QVERIFY(IsChirpCsv(murs) && IsChirpCsv(frs));

        CRadioImage vhf;
        NewConfiguration(vhf, kQV30DA);
        // The list goes to group 2. Its capacity becomes 5, the number of rows imported.
        ChirpImport result = ImportChirpCsv(murs, vhf, {2, false});
        QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
        QCOMPARE(result.channels, 5);
        QCOMPARE(vhf.GroupCapacity(2), 5);
        QCOMPARE(Channel(vhf, 2, 1), QStringLiteral("151.82000|151.82000|OFF|OFF|N|H|ON|MURS 1"));
        QCOMPARE(Channel(vhf, 2, 5), QStringLiteral("154.60000|154.60000|OFF|OFF|W|H|ON|Green Do"));
        // No newline means at most one warning: the name "Green Dot" cut to 8 characters.
        QCOMPARE(Describe(result.warnings).count(QLatin1Char('\n')), 0);   // the one long name

        CRadioImage uhf;
        NewConfiguration(uhf, kQU30DB);
        result = ImportChirpCsv(frs, uhf);
        QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
        QCOMPARE(result.channels, 52);
        QCOMPARE(Channel(uhf, 1, 1), QStringLiteral("462.56250|462.56250|OFF|OFF|N|H|ON|FRS 1"));
        QCOMPARE(Channel(uhf, 1, 23), QStringLiteral("462.56250|462.56250|OFF|OFF|W|H|ON|GMRS 1"));
        QCOMPARE(Channel(uhf, 1, 45), QStringLiteral("462.55000|467.55000|OFF|OFF|W|H|ON|GMRS 550"));
        // Eight warnings are expected, one each for the GMRS rows 550/15R to 725/22R.
        QCOMPARE(result.warnings.size(), std::size_t(8));   // GMRS 550/15R .. 725/22R

        CRadioImage before;
        before.CopyIn(uhf.ImageData(), 0, 0, kImageSize);
        // Even with skipUnfit, a list where every row is left out is refused as a whole, and the
        // image keeps its bytes.
        result = ImportChirpCsv(murs, uhf, {1, true});
        QCOMPARE(result.leftOut.size(), std::size_t(5));
        QCOMPARE(Describe(result.problems), QStringLiteral("no row of the list fits this radio"));
        QVERIFY(SameBytes(uhf, before));
    }

    // The list replaces the channels of its group; the other groups, and the
    // priority channel in one of them, stay.
    void otherGroupsKeepTheirChannels()
    {
        CRadioImage image;
        // Group 1 has channels in slots 1 and 3, group 2 (FIRE) in slot 2, and the priority
        // channel is 2/2.
        const auto problems = ImportJson(R"({"format": 1, "model": "QV30DA",
            "groups": [{"capacity": 16, "channels": [{"rx": "146.52000"}, null, {"rx": "147.00000", "name": "TAC"}]},
                       {"capacity": 4, "name": "FIRE", "channels": [null, {"rx": "150.00000"}]}],
            "option1": {"priority_channel": "2/2"}})", image);
        QVERIFY(problems.empty());
        // Location 7 still lands in slot 1. The old slot-3 channel disappears because the list
        // replaces every channel of group 1.
        const ChirpImport result = ImportChirpCsv(List({Row(7, "Frequency=151.000000")}), image);
        QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
        QCOMPARE(Channel(image, 1, 1).section(QLatin1Char('|'), 0, 0), QStringLiteral("151.00000"));
        QCOMPARE(Channel(image, 1, 3), QStringLiteral("(no channel)"));
        QCOMPARE(Channel(image, 2, 2).section(QLatin1Char('|'), 0, 0), QStringLiteral("150.00000"));
        for (const Setting& s : SettingsOf(image, SettingArea::Option1))
            if (s.name == "option1.priority_channel") QCOMPARE(ValueOf(s, image).value_or(""), std::string("2/2"));
    }

    // More rows than the slots the other groups leave: the rows beyond are
    // unfit; a group number outside 1..16 is refused.
    void slotsRunOut()
    {
        CRadioImage image;
        NewConfiguration(image, kQV30DA);
        image.SetGroupCapacity(2, 234);
        QStringList rows;
        for (int i = 1; i <= 25; ++i) rows << Row(i);
        ChirpImport result = ImportChirpCsv(List(rows), image, {1, true});
        QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
        QCOMPARE(result.channels, 21);
        QCOMPARE(result.leftOut.size(), std::size_t(4));
        QVERIFY2(Describe(result.leftOut).startsWith("line 23, Location: no slot left for this row: group 1 has at most 21 slots"),
                 qPrintable(Describe(result.leftOut)));
        // Group numbers are checked against 1..16 before any row, so 17 is refused as a whole.
        result = ImportChirpCsv(List(rows), image, {17, false});
        QCOMPARE(Describe(result.problems), QStringLiteral("group 17 is not one of 1..16"));
    }

    // The export writes CHIRP's columns with its rules for the tone modes.
    void exportWritesCHIRPsLayout()
    {
        CRadioImage image;
        // Channel A has an empty tx, 67.0 RX and D023I TX. It exports as Duplex off and Cross
        // DTCS->Tone with RN, and its name is quoted because it holds a comma. The null slot is
        // skipped and Locations run on across groups.
        const auto problems = ImportJson(R"({"format": 1, "model": "QV30DB", "groups": [{"capacity": 16, "channels": [
            {"rx": "146.52000", "tx": "", "rx_tone": "67.0", "tx_tone": "D023I", "power": "M", "name": "A,B"},
            null, {"rx": "147.00000", "tx": "147.60000", "rx_tone": "69.4", "tx_tone": "69.4", "space": "N", "sl": "OFF"}]},
            {"capacity": 2, "channels": [{"rx": "150.00625", "tx": "149.00625", "rx_tone": "D047N", "tx_tone": "D047I"}]}]})",
                                         image);
        QVERIFY(problems.empty());
        // 147.6 is +0.6 from 147.0. 69.4 is written as 69.3, N as NFM, and sl OFF as Skip S.
        // 150.00625 to 149.00625 is -1.0 with TStep 6.25. The final empty element comes from the
        // trailing newline.
        QCOMPARE(QString::fromStdString(ExportChirpCsv(image)).split(QLatin1Char('\n')),
                 QStringList({kColumns.join(QLatin1Char(',')),
                              "1,\"A,B\",146.520000,off,0.000000,Cross,88.5,67.0,023,RN,023,DTCS->Tone,FM,5.00,,Mid,,,,,",
                              "2,CH 3,147.000000,+,0.600000,TSQL,69.3,69.3,023,NN,023,Tone->Tone,NFM,5.00,S,High,,,,,",
                              "3,CH 1,150.006250,-,1.000000,DTCS,88.5,88.5,047,RN,047,Tone->Tone,FM,6.25,,High,,,,,", ""}));
    }

    // .qvd -> CHIRP -> .qvd keeps every property the layout carries, over
    // random configurations of every model: the channels in group and slot
    // order become group 1 of a new configuration with the same user tones.
    void roundTripKeepsWhatTheLayoutCarries()
    {
        // A fixed seed makes the random configurations the same on every run.
        std::mt19937 rng(27);
        for (int model = 0; model < kModelCount; ++model) {
            for (int n = 0; n < 3; ++n) {
                CRadioImage image;
                RandomSettings(image, model, rng);
                std::vector<CsvProblem> unshown;
                // unshown collects properties the CSV layout cannot carry. The random
                // configurations must produce none, or the comparison below would be unfair.
                const std::string csv = ExportChirpCsv(image, &unshown);
                QVERIFY2(unshown.empty(), qPrintable(Describe(unshown)));

                CRadioImage back;
                MakeNewConfiguration(back, model);
                // The user tone slot bytes are copied so USER-Cn and USER-Dn resolve to the same
                // tones in both images.
                for (const char* list : {"user_tones.ctcss", "user_tones.dcs"})
                    for (int slot = 0; slot < kUserToneSlots; ++slot)
                        for (const OwnedBits& bits : SettingBits(list + ("[" + std::to_string(slot) + "]")))
                            back.WriteByte(bits.offset, image.ReadByte(bits.offset));
                const ChirpImport result = ImportChirpCsv(csv, back);
                QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
                QVERIFY2(result.warnings.empty(), qPrintable(Describe(result.warnings)));

                // Tones are compared by kind, tenths, code and inversion rather than by text, with
                // 69.3 counted as 69.4.
                const auto tone = [](const CRadioImage& in, const QString& text) {
                    const ChirpTone t = ChirpToneOf(in, text.toStdString());
                    const int tenths = t.tenths == 693 ? 694 : t.tenths;   // one tone by two names
                    return QStringLiteral("%1:%2:%3:%4").arg(t.kind).arg(tenths).arg(t.code).arg(t.inverted);
                };
                const std::map<QString, QString> was = Channels(image);
                const std::map<QString, QString> now = Channels(back);
                QCOMPARE(now.size(), was.size());
                // Walking group by group and slot by slot, the k-th programmed channel of the
                // original must be slot k of group 1 after the round trip.
                int slot = 0;
                for (int g = 1; g <= kGroupCount; ++g) {
                    for (int c = 1; c <= image.GroupCapacity(g); ++c) {
                        const auto it = was.find(QStringLiteral("%1/%2").arg(g).arg(c));
                        if (it == was.end()) continue;
                        QStringList before = it->second.split(QLatin1Char('|'));
                        QStringList after = now.at(QStringLiteral("1/%1").arg(++slot)).split(QLatin1Char('|'));
                        // Fields 2 and 3 are rx_tone and tx_tone.
                        for (int side : {2, 3}) {
                            before[side] = tone(image, before[side]);
                            after[side] = tone(back, after[side]);
                        }
                        QCOMPARE(after.join(QLatin1Char('|')), before.join(QLatin1Char('|')));
                    }
                }
                // The import reports exactly as many channels as the original had programmed.
                QCOMPARE(result.channels, slot);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestChirpCsv)
#include "tst_ChirpCsv.moc"
