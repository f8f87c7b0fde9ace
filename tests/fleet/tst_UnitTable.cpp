// The units table: its CSV, the check of every row before a radio is
// touched, and the values it gives each radio.
#include "fleet/UnitTable.h"
#include "image/ConfigText.h"
#include "image/Models.h"
#include "image/SettingFields.h"
#include "image/Settings.h"
#include "tests/fixtures/JsonPut.h"
#include "tests/fixtures/RandomConfiguration.h"
#include "tests/fixtures/SettingPlaces.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <map>

using namespace k900;

namespace {

std::string Value(const CRadioImage& image, const std::string& name)
{
    for (const Setting& s : SettingsOf(image))
        if (s.name == name) return ValueOf(s, image).value_or("(no value)");
    return "(no setting)";
}

void MakeReference(CRadioImage& image)
{
    MakeNewConfiguration(image, kQV30DB);
}

std::string CsvCell(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string FirstDifference(const CRadioImage& a, const CRadioImage& b)
{
    for (int i = 0; i < kImageSize; ++i)
        if (a.ReadByte(i) != b.ReadByte(i))
            return "byte " + std::to_string(i) + ": " + std::to_string(a.ReadByte(i)) + " against " +
                   std::to_string(b.ReadByte(i));
    return {};
}

}  // namespace

class TestUnitTable : public QObject {
    Q_OBJECT
private slots:
    // What a spreadsheet writes: quotes, doubled quotes, commas inside
    // quotes, CRLF, a byte-order mark, blank lines at the end.
    void csvAsSpreadsheetsWriteIt()
    {
        CUnitTable table;
        std::string error;
        QVERIFY2(table.Parse("\xEF\xBB\xBFoption1.emergency_id, option1.start_logo\r\n"
                             "101,\"A,B\"\r\n"
                             "102,\"say \"\"hi\"\"\"\r\n"
                             "\r\n",
                             error),
                 error.c_str());
        QCOMPARE(table.Names(), (std::vector<std::string>{"option1.emergency_id", "option1.start_logo"}));
        QCOMPARE(table.Rows().size(), std::size_t(2));
        QCOMPARE(table.Rows()[0].line, 2);
        QCOMPARE(table.Rows()[1].values, (std::vector<std::string>{"102", "say \"hi\""}));
        QCOMPARE(table.Values(0), (UnitValues{{"option1.emergency_id", "101"}, {"option1.start_logo", "A,B"}}));
    }

    // A unit whose one value is empty is written as "" on its line: it is a
    // row, so the units after it keep their own values.
    void quotedEmptyValueIsARow()
    {
        CUnitTable table;
        std::string error;
        QVERIFY2(table.Parse("option1.start_logo\n\"A\"\n\"\"\n\"B\"\n\n", error), error.c_str());
        QCOMPARE(table.Rows().size(), std::size_t(3));
        QCOMPARE(table.Values(1), (UnitValues{{"option1.start_logo", ""}}));
        QCOMPARE(table.Values(2), (UnitValues{{"option1.start_logo", "B"}}));
        QCOMPARE(table.Rows()[2].line, 4);
    }

    void badCsvNamesItsLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "" << "line 1: no header naming the settings";
        QTest::newRow("header only") << "option1.emergency_id\n" << "line 2: no unit rows below the header";
        QTest::newRow("short row") << "a,b\n1,2\n3\n" << "line 3: 1 values for 2 settings";
        QTest::newRow("open quote") << "a\n\"1\n2\n" << "line 2: a quoted value is not closed";
        QTest::newRow("after quote") << "a\n\"1\"x\n" << "line 2: text after a quoted value";
        QTest::newRow("twice") << "a,a\n1,2\n" << "line 1: a is named twice";
        QTest::newRow("nameless") << "a,\n1,2\n" << "line 1: a column has no setting name";
        // A quoted value over two lines: the next row's line is counted on.
        QTest::newRow("line after multi-line") << "a,b\n\"x\ny\",1\n2\n" << "line 4: 1 values for 2 settings";
    }
    void badCsvNamesItsLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        CUnitTable table;
        std::string why;
        QVERIFY(!table.Parse(text.toStdString(), why));
        QCOMPARE(QString::fromStdString(why), error);
        QVERIFY(table.Empty());
    }

    // Every bad row is named with its line and the catalogue's reason; good
    // rows say nothing.
    void checkNamesEveryBadRow()
    {
        CRadioImage reference;
        MakeReference(reference);
        CUnitTable table;
        std::string error;
        QVERIFY(table.Parse("option1.emergency_id,option2.ptt_id\n"
                            "101,2001\n"
                            "10X,2002\n"
                            "103,2003\n"
                            "104,12345678901234567\n",
                            error));
        const std::vector<std::string> problems = table.Check(reference);
        QCOMPARE(problems.size(), std::size_t(2));
        QVERIFY2(QString::fromStdString(problems[0]).startsWith("line 3: option1.emergency_id: "), problems[0].c_str());
        QVERIFY2(QString::fromStdString(problems[1]).startsWith("line 5: option2.ptt_id: "), problems[1].c_str());

        const auto only = [&](const std::string& text) {
            CUnitTable t;
            std::string e;
            if (!t.Parse(text, e)) return "parse: " + e;
            const std::vector<std::string> p = t.Check(reference);
            return p.empty() ? std::string() : p[0];
        };
        QCOMPARE(only("option1.no_such_thing\n1\n"), std::string("line 2: option1.no_such_thing: no such setting in this configuration"));
        QCOMPARE(only("model\nQU30DB\n"),
                 std::string("line 2: model: the model and firmware are the configuration's, not a unit's"));
        QCOMPARE(only("signaling_types\nDTMF\n"),
                 std::string("line 2: signaling_types: the signaling types are the configuration's, not a unit's"));
        QCOMPARE(only("groups[0].capacity\n20\n"),
                 std::string("line 2: groups[0].capacity: a group's capacity is the configuration's, not a unit's: "
                             "change it in the configuration"));
        // A channel field of a slot that holds no channel is not in this configuration.
        QCOMPARE(only("groups[0].channels[5].name\nX\n"),
                 std::string("line 2: groups[0].channels[5].name: no such setting in this configuration"));
    }

    // Each radio's configuration is the reference with its row's values;
    // what follows from them (the start-logo flag) follows.
    void applyGivesEachRadioItsValues()
    {
        CRadioImage reference;
        MakeReference(reference);
        CUnitTable table;
        std::string error;
        QVERIFY(table.Parse("option1.emergency_id,option1.start_logo,dtmf.tx_codes[0].code\n"
                            "101,UNIT 1,*123#\n"
                            "102,,*456#\n",
                            error));
        QVERIFY(table.Check(reference).empty());
        const std::string before = Value(reference, "option1.emergency_id");
        CRadioImage unit;
        QVERIFY(table.Apply(reference, 0, unit, error));
        QCOMPARE(Value(unit, "option1.emergency_id"), std::string("101"));
        QCOMPARE(Value(unit, "option1.start_logo"), std::string("UNIT 1"));
        QCOMPARE(Value(unit, "dtmf.tx_codes[0].code"), std::string("*123#"));
        const OwnedBits logoPresent = test::DerivedBitsOf("start_logo_present");
        QVERIFY(unit.TestFlag(logoPresent.offset, logoPresent.mask));
        QVERIFY(table.Apply(reference, 1, unit, error));
        QCOMPARE(Value(unit, "option1.emergency_id"), std::string("102"));
        QVERIFY(!unit.TestFlag(logoPresent.offset, logoPresent.mask));
        // The reference itself is untouched; every other setting is the reference's.
        QCOMPARE(Value(reference, "option1.emergency_id"), before);
        QStringList differing;
        for (const Setting& s : SettingsOf(reference))
            if (ValueOf(s, reference) != ValueOf(s, unit)) differing << QString::fromStdString(s.name);
        QVERIFY(differing.contains("option1.emergency_id"));
        for (const QString& name : differing)
            QVERIFY2(std::count(table.Names().begin(), table.Names().end(), name.toStdString()) == 1, qPrintable(name));
    }

    // One row may name the group table and a channel's fields.
    void aRowNamesTheGroupTableAndAChannel()
    {
        CRadioImage reference;
        MakeReference(reference);
        reference.WriteFrequency(0, 3, true, "146.52000");
        CUnitTable table;
        std::string error;
        QVERIFY(table.Parse("groups[0].name,groups[0].channels[3].rx,groups[0].channels[3].name\n"
                            "CREW 7,147.00000,UNIT7\n",
                            error));
        QCOMPARE(table.Check(reference), std::vector<std::string>());
        CRadioImage unit;
        QVERIFY2(table.Apply(reference, 0, unit, error), error.c_str());
        QCOMPARE(Value(unit, "groups[0].name"), std::string("CREW 7"));
        QCOMPARE(Value(unit, "groups[0].channels[3].rx"), std::string("147.00000"));
        QCOMPARE(Value(unit, "groups[0].channels[3].name"), std::string("UNIT7"));
    }
    // For every setting of every model that a unit may have, a value stored
    // through its catalogue row (as a page stores it), through a JSON import
    // and through a units row gives the same bytes. The values are those of
    // a random configuration, stored in catalogue order onto a new one; a
    // value the new configuration refuses (a channel it lacks) is left out
    // of all three.
    void oneValueThreeWays()
    {
        std::mt19937 rng(26);
        for (int model = 0; model < kModelCount; ++model) {
            CRadioImage reference, random;
            MakeNewConfiguration(reference, model);
            test::RandomSettings(random, model, rng);
            std::map<std::string, std::optional<std::string>> wanted;
            for (const Setting& s : SettingsOf(random))
                if (s.area != SettingArea::Header && s.area != SettingArea::Groups && s.area != SettingArea::Channels)
                    wanted[s.name] = ValueOf(s, random);

            CRadioImage viaRows;
            viaRows.CopyIn(reference.ImageData(), 0, 0, kImageSize);
            std::vector<const DerivedBytes*> held;
            for (const DerivedBytes& d : Derived())
                if (DerivedHolds(d, reference)) held.push_back(&d);
            QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(ExportJson(reference))).object();
            std::string header, row;
            int stored = 0;
            for (const Setting& s : SettingsOf(reference)) {
                const auto it = wanted.find(s.name);
                if (it == wanted.end() || !it->second || !s.write(viaRows, *it->second).empty()) continue;
                const std::string& value = *it->second;
                json = test::Put(json, SplitName(s.name), 0,
                                s.kind == SettingKind::Number ? QJsonValue(std::stoi(value))
                                                              : QJsonValue(QString::fromStdString(value)))
                           .toObject();
                header += (header.empty() ? "" : ",") + s.name;
                row += (row.empty() ? "" : ",") + CsvCell(value);
                ++stored;
            }
            for (const DerivedBytes* d : held) d->compute(viaRows);
            QVERIFY(stored > 300);

            CRadioImage viaJson;
            const auto problems = ImportJson(QJsonDocument(json).toJson().toStdString(), viaJson);
            QVERIFY2(problems.empty(), problems.empty() ? "" : (problems[0].path + ": " + problems[0].reason).c_str());
            QVERIFY2(FirstDifference(viaRows, viaJson).empty(), FirstDifference(viaRows, viaJson).c_str());

            CUnitTable table;
            std::string error;
            QVERIFY2(table.Parse(header + "\n" + row + "\n", error), error.c_str());
            CRadioImage viaUnits;
            QVERIFY2(table.Apply(reference, 0, viaUnits, error), error.c_str());
            QVERIFY2(FirstDifference(viaRows, viaUnits).empty(), FirstDifference(viaRows, viaUnits).c_str());
        }
    }

    // The rotary selector against the keys' short presses, through a JSON
    // import and through a units row onto the configuration the same import
    // makes (whose UP and DOWN keys step channels): the clash is refused
    // whichever setting comes first, and the values that agree are taken.
    void rotaryAgainstTheKeys_data()
    {
        QTest::addColumn<QStringList>("values");  // "name=value", in the units row's column order
        QTest::addColumn<QString>("refusal");     // a piece of both refusals; empty: both take them, with the same bytes
        QTest::newRow("channel rotary against UP and DOWN")
            << QStringList{"keys.rotary_selector=Channel Selection"} << "keys.up.short";
        QTest::newRow("group rotary after a group key")
            << QStringList{"keys.p0.short=Group Up", "keys.rotary_selector=Group Selection"} << "keys.p0.short";
        QTest::newRow("channel rotary with the keys moved to groups")
            << QStringList{"keys.rotary_selector=Channel Selection", "keys.up.short=Group Up", "keys.down.short=Group Down"}
            << "";
        QTest::newRow("the keys moved before the rotary")
            << QStringList{"keys.up.short=Group Up", "keys.down.short=Group Down", "keys.rotary_selector=Channel Selection"}
            << "";
        QTest::newRow("group rotary with the new keys") << QStringList{"keys.rotary_selector=Group Selection"} << "";
    }
    void rotaryAgainstTheKeys()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, refusal);
        QJsonObject json{{"format", kConfigFormatVersion}, {"model", "QV30DB"}};
        json = test::Put(json, SplitName("groups[0].capacity"), 0, 16).toObject();
        json = test::Put(json, SplitName("groups[0].channels[0].rx"), 0, "146.52000").toObject();
        CRadioImage reference;
        QVERIFY(ImportJson(QJsonDocument(json).toJson().toStdString(), reference).empty());
        std::string header, row;
        for (const QString& value : values) {
            const QStringList pair = value.split('=');
            json = test::Put(json, SplitName(pair[0].toStdString()), 0, pair[1]).toObject();
            header += (header.empty() ? "" : ",") + pair[0].toStdString();
            row += (row.empty() ? "" : ",") + CsvCell(pair[1].toStdString());
        }

        CRadioImage viaJson;
        viaJson.CopyIn(reference.ImageData(), 0, 0, kImageSize);
        const auto problems = ImportJson(QJsonDocument(json).toJson().toStdString(), viaJson);
        const std::string jsonRefusal = problems.empty() ? std::string() : problems[0].path + ": " + problems[0].reason;
        CUnitTable table;
        std::string unitsRefusal;
        QVERIFY(table.Parse(header + "\n" + row + "\n", unitsRefusal));
        CRadioImage viaUnits;
        const bool unitsTake = table.Apply(reference, 0, viaUnits, unitsRefusal);
        QCOMPARE(table.Check(reference).empty(), unitsTake);

        if (refusal.isEmpty()) {
            QVERIFY2(problems.empty(), jsonRefusal.c_str());
            QVERIFY2(unitsTake, unitsRefusal.c_str());
            QVERIFY2(FirstDifference(viaJson, viaUnits).empty(), FirstDifference(viaJson, viaUnits).c_str());
            return;
        }
        QVERIFY2(jsonRefusal.find(refusal.toStdString()) != std::string::npos, jsonRefusal.c_str());
        QVERIFY2(FirstDifference(viaJson, reference).empty(), "a refused import changed the image");
        QVERIFY2(!unitsTake && unitsRefusal.starts_with("line 2: ") && unitsRefusal.find(refusal.toStdString()) != std::string::npos,
                 unitsRefusal.c_str());
    }

    // A configuration that came with a clash (a file as it was opened) keeps
    // it: a units row that leaves the keys alone is taken, and its JSON
    // export comes back byte for byte.
    void aClashTheConfigurationHadStays()
    {
        CRadioImage reference;
        MakeReference(reference);
        WriteSettingField(reference, "keys.rotary_selector", 2);   // against UP and DOWN, which step channels
        CUnitTable table;
        std::string error;
        QVERIFY(table.Parse("option1.emergency_id\n101\n", error));
        CRadioImage unit;
        QVERIFY2(table.Apply(reference, 0, unit, error), error.c_str());
        CRadioImage back;
        const auto problems = ImportJson(ExportJson(reference), back);
        QVERIFY2(problems.empty(), problems.empty() ? "" : (problems[0].path + ": " + problems[0].reason).c_str());
        QVERIFY2(FirstDifference(reference, back).empty(), FirstDifference(reference, back).c_str());
    }
};

QTEST_APPLESS_MAIN(TestUnitTable)
#include "tst_UnitTable.moc"
