// The settings catalogue, the JSON export and import and the comparison of
// two configurations.
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/RandomConfiguration.h"
#include "image/ConfigText.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "image/SystemOptions.h"

#include <QtTest>

#include <map>

using namespace k900;
using namespace k900::test;

namespace {

const Setting* Find(const std::vector<Setting>& settings, const std::string& name)
{
    for (const Setting& s : settings)
        if (s.name == name) return &s;
    return nullptr;
}

// A QV30DA with group 1 of 16 slots holding one new channel at 146.52 MHz.
void SmallConfiguration(CRadioImage& image)
{
    const auto problems = ImportJson(
        R"({"format": 1, "model": "QV30DA", "groups": [{"capacity": 16, "channels": [{"rx": "146.52000"}]}]})", image);
    QVERIFY(problems.empty());
}

// The text is refused with this problem among its problems, and the image
// it was imported into is left as it was.
void ExpectRefused(const std::string& json, const std::string& path, const std::string& reason)
{
    CRadioImage target;
    for (int i = 0; i < kImageSize; ++i) target.WriteByte(i, 0xA5);
    const auto problems = ImportJson(json, target);
    QVERIFY(!problems.empty());
    bool found = false;
    for (const TextProblem& p : problems) found = found || (p.path == path && p.reason.find(reason) != std::string::npos);
    QVERIFY2(found, (problems[0].path + ": " + problems[0].reason).c_str());
    for (int i = 0; i < kImageSize; ++i) QCOMPARE(target.ReadByte(i), std::uint8_t(0xA5));
}

}  // namespace

class TestConfigText : public QObject {
    Q_OBJECT
private slots:
    // Two settings that claimed the same bit would overwrite each other on
    // import; a derived value over a setting would undo it.
    void everyBitHasOneOwner()
    {
        std::mt19937 rng(7);
        for (int model = 0; model < kModelCount; ++model) {
            CRadioImage image;
            RandomSettings(image, model, rng);
            std::map<int, std::pair<std::uint8_t, std::string>> owners;
            auto claim = [&](const OwnedBits& b, const std::string& who) {
                auto& [mask, name] = owners[b.offset];
                QVERIFY2(!(mask & b.mask), qPrintable(QString::fromStdString(who + " and " + name + " share byte " +
                                                                              std::to_string(b.offset))));
                mask |= b.mask;
                name = who;
            };
            for (const Setting& s : SettingsOf(image))
                if (IsPresent(s, image))
                    for (const OwnedBits& b : s.owned) claim(b, s.name);
            for (const DerivedBytes& d : Derived())
                for (const OwnedBits& b : d.owned) claim(b, "a derived value");
        }
    }

    // The pages take their lists by name, answered from lists kept per model:
    // every list, asked in any order and again, is the catalogue's own for
    // that model (Check Interval differs between models).
    void listsByNameMatchTheCatalogue()
    {
        const auto shortInterval = SettingChoices("option2.check_interval", kQV30DA);
        QVERIFY(!shortInterval.empty());
        QVERIFY(shortInterval != SettingChoices("option2.check_interval", kQV30DB));
        for (int round = 0; round < 2; ++round)
            for (int model = kModelCount - 1; model >= 0; --model) {
                CRadioImage image;
                image.MakeNew(model);
                for (const Setting& s : SettingsOf(image))
                    if (s.name.rfind("groups", 0) != 0 || s.name.find("channels[0].") != std::string::npos)
                        QVERIFY2(SettingChoices(s.name, model) == s.choices, s.name.c_str());
            }
        QVERIFY(SettingChoices("option1.no_such_setting").empty());
    }

    // Every value a page accepts exports as itself: no null, nothing left
    // over as unowned bytes, and the import gives back the same bytes.
    void acceptedValuesRoundTripAsWords()
    {
        std::mt19937 rng(12);
        for (int model = 0; model < kModelCount; ++model) {
            for (int n = 0; n < 5; ++n) {
                CRadioImage image;
                RandomSettings(image, model, rng);
                const std::string json = ExportJson(image);
                // (an empty slot in a channel list is null; a setting never is)
                const auto null = json.find("\": null");
                QVERIFY2(null == std::string::npos, json.substr(json.rfind('\n', null - 10), 100).c_str());
                QVERIFY2(json.find("\"unowned\": {}") != std::string::npos, json.c_str());
                CRadioImage back;
                const auto problems = ImportJson(json, back);
                QVERIFY2(problems.empty(), problems.empty() ? "" : (problems[0].path + ": " + problems[0].reason).c_str());
                QVERIFY2(SameBytes(image, back), qPrintable(FirstDifference(image, back)));
            }
        }
    }

    // Any file the program opens comes back byte for byte, whatever its
    // settings hold.
    void openableFilesRoundTripByteForByte()
    {
        std::mt19937 rng(99);
        for (int n = 0; n < 30; ++n) {
            CRadioImage image;
            RandomBytes(image, rng, n % 10 == 0);
            CRadioImage back;
            const auto problems = ImportJson(ExportJson(image), back);
            QVERIFY2(problems.empty(), problems.empty() ? "" : (problems[0].path + ": " + problems[0].reason).c_str());
            QVERIFY2(SameBytes(image, back), qPrintable(QStringLiteral("seed image %1: ").arg(n) + FirstDifference(image, back)));
        }
    }

    void importRefuses_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("number as text") << "\"capacity\": 16" << "\"capacity\": \"16\"" << "groups[0].capacity" << "expected a whole number";
        QTest::newRow("text as number") << "\"name\": \"CH 1\"" << "\"name\": 1" << "groups[0].channels[0].name" << "expected a text";
        QTest::newRow("out of band") << "\"rx\": \"146.52000\"" << "\"rx\": \"180.00000\"" << "groups[0].channels[0].rx"
                                     << "180.00000 is outside 136~174 MHz";
        QTest::newRow("off step") << "\"tx\": \"146.52000\"" << "\"tx\": \"146.52130\"" << "groups[0].channels[0].tx"
                                  << "on none of the 2.5, 3.125, 5 and 6.25 kHz steps";
        QTest::newRow("unknown list text") << "\"scan_speed\": \"0.10\"" << "\"scan_speed\": \"0.11\"" << "option1.scan_speed"
                                           << "\"0.11\" is not one of the values of the list";
        QTest::newRow("unknown tone") << "\"rx_tone\": \"OFF\"" << "\"rx_tone\": \"67.1\"" << "groups[0].channels[0].rx_tone"
                                      << "not a sub-audio tone";
        QTest::newRow("code character") << "\"emergency_id\": \"\"" << "\"emergency_id\": \"12X\"" << "option1.emergency_id"
                                        << "holds a character outside";
        QTest::newRow("capacity beyond a byte") << "\"capacity\": 16" << "\"capacity\": 256" << "groups[0].capacity" << "256 is outside 0..255";
        QTest::newRow("more than 255 slots") << "\"capacity\": 0" << "\"capacity\": 250" << "groups[1].capacity"
                                             << "the groups take more than 255 channel slots";
        QTest::newRow("unknown setting") << "\"scan_speed\"" << "\"scan_sped\"" << "option1.scan_sped" << "unknown setting";
        QTest::newRow("channel beyond its group") << "\"channels\": [" << "\"channels\": [null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null,"
                                                  << "groups[0].channels[16]" << "no such channel slot";
        QTest::newRow("scan on the UP key") << "\"short\": \"Channel Up\"" << "\"short\": \"Scan\"" << "keys.up.short"
                                            << "Scan cannot be assigned to the UP and DOWN keys";
        QTest::newRow("key against the rotary") << "\"rotary_selector\": \"None\"" << "\"rotary_selector\": \"Channel Selection\""
                                                << "keys.up.short" << "clashes with the rotary selector";
        QTest::newRow("long press of a step key") << "\"short\": \"Channel Down\",\n      \"long\": \"None\""
                                                  << "\"short\": \"Channel Down\",\n      \"long\": \"Beep\""
                                                  << "keys.down.long" << "the long press is None";
        QTest::newRow("other format") << "\"format\": 1" << "\"format\": 2" << "format" << "expected format 1";
        QTest::newRow("malformed") << "\"model\": \"QV30DA\"," << "\"model\": \"QV30DA\" \"x\"," << "" << "not valid JSON";
        QTest::newRow("truncated") << "\"option2\"" << "" << "" << "not valid JSON";
    }

    // A refused text lists its problem with the path and changes nothing.
    void importRefuses()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, path);
        QFETCH(QString, reason);
        CRadioImage image;
        SmallConfiguration(image);
        std::string json = ExportJson(image);
        const auto at = json.find(from.toStdString());
        QVERIFY(at != std::string::npos);
        if (to.isEmpty()) json.erase(at);
        else json.replace(at, from.size(), to.toStdString());

        ExpectRefused(json, path.toStdString(), reason.toStdString());
    }

    // Texts no export makes, each refused with the path of its fault: deep
    // nesting (refused before the parser walks it), a key given twice, a
    // name we do not know even when it holds nothing, and an unowned byte
    // that a setting given would overwrite.
    void hostileTextsAreRefused_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        const QString head = R"({"format": 1, "model": "QV30DA", )";
        const QString group = R"("groups": [{"capacity": 16, "channels": [{"rx": "146.52000"}]}])";
        QTest::newRow("20000 levels") << QString(20000, '[') + QString(20000, ']') << "" << "nested deeper than 8 levels";
        QTest::newRow("deep in a value") << head + R"("option1": {"x": )" + QString(10000, '[') << "" << "nested deeper than 8 levels";
        QTest::newRow("brackets in texts do not count")
            << head + group + ", \"option1\": {\"start_logo\": \"" + QString(12, '[') + "\", \"x\": 1}}" << "option1.x"
            << "unknown setting";
        QTest::newRow("model twice") << head + R"("model": "QV30DB"})" << "model" << "the key is given twice";
        QTest::newRow("key twice in a channel")
            << head + R"("groups": [{"capacity": 16, "channels": [{"rx": "146.52000", "rx": "147.00000"}]}]})"
            << "groups[0].channels[0].rx" << "the key is given twice";
        QTest::newRow("unknown key holding {}") << head + group + R"(, "colour": {}})" << "colour" << "unknown setting";
        QTest::newRow("unknown key holding []") << head + group + R"(, "option1": {"extras": []}})" << "option1.extras"
                                                << "unknown setting";
        QTest::newRow("unowned bytes on a frequency")
            << head + group + R"(, "unowned": {"0336": "0000"}})" << "unowned.0336" << "belongs to groups[0].channels[0].rx";
    }
    void hostileTextsAreRefused()
    {
        QFETCH(QString, json);
        QFETCH(QString, path);
        QFETCH(QString, reason);
        ExpectRefused(json.toStdString(), path.toStdString(), reason.toStdString());
    }

    // Empty parts where settings lie are no fault: they set nothing.
    void emptyKnownPartsSetNothing()
    {
        CRadioImage image;
        QVERIFY(ImportJson(R"({"format": 1, "model": "QV30DA", "groups": [{"capacity": 16, "channels": [{"rx": "146.52000"}]}],
                               "option1": {}, "keys": {}, "dtmf": {}, "unowned": {}})", image).empty());
        CRadioImage small;
        SmallConfiguration(small);
        QVERIFY(Compare(small, image).empty());
    }

    void importRefusesAHugeText()
    {
        CRadioImage image;
        const auto problems = ImportJson(std::string(100 * 1024 * 1024, ' '), image);
        QCOMPARE(problems.size(), std::size_t(1));
        QVERIFY(problems[0].reason.find("larger than") != std::string::npos);
    }

    // A missing key keeps what a new configuration has.
    void missingKeysKeepNewValues()
    {
        CRadioImage image;
        QVERIFY(ImportJson(R"({"format": 1, "model": "QV30NA", "groups": [{"capacity": 16, "channels": [{"rx": "150.00000"}]}]})", image).empty());
        CRadioImage fresh;
        MakeNewConfiguration(fresh, kQV30NA);
        const auto differences = Compare(fresh, image);
        std::map<std::string, std::string> after;
        for (const Difference& d : differences) after[d.name] = d.after;
        // The new channel takes the defaults the Channel tab gives a new one on this model.
        QCOMPARE(after["groups[0].channels[0].tx"], std::string("150.00000"));
        QCOMPARE(after["groups[0].channels[0].power"], std::string("L"));
        QCOMPARE(after["groups[0].channels[0].space"], std::string("N"));
        QCOMPARE(after["groups[0].channels[0].name"], std::string("CH 1"));
        QCOMPARE(after["groups[0].channels[0].sl"], std::string("ON"));
        QVERIFY(!after.count("option1.scan_speed"));
        QCOMPARE(image.GroupUsed(1), 1);
    }

    // The radio reads whether more than one group has slots: an import sets
    // it from the groups it is given, as the Group button does, and the
    // export does not list it as a byte no setting owns.
    void importMarksSeveralGroups_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<bool>("several");
        QTest::newRow("one group") << R"([{"capacity": 2, "channels": [{"rx": "146.52000"}]}])" << false;
        QTest::newRow("two groups")
            << R"([{"capacity": 1, "channels": [{"rx": "146.52000"}]}, {"capacity": 1, "channels": [{"rx": "147.00000"}]}])"
            << true;
        QTest::newRow("a second group of no slots")
            << R"([{"capacity": 1, "channels": [{"rx": "146.52000"}]}, {"capacity": 0}])" << false;
    }
    void importMarksSeveralGroups()
    {
        QFETCH(QString, groups);
        QFETCH(bool, several);
        CRadioImage image;
        const auto problems = ImportJson(R"({"format": 1, "model": "QV30DA", "groups": )" + groups.toStdString() + "}", image);
        QVERIFY2(problems.empty(), problems.empty() ? "" : (problems[0].path + ": " + problems[0].reason).c_str());
        QCOMPARE((image.ReadByte(kOptionByte2) & kSeveralGroupsBit) != 0, several);
        QVERIFY(ExportJson(image).find("\"unowned\": {}") != std::string::npos);
    }

    // A capacity stored alone through its row re-packs the channel area as
    // the group table does, so that it gives the bytes of an import of the
    // same text with that capacity: the groups after it keep their channels
    // and scan-list bits. What the import refuses (a channel beyond the
    // capacity, more than 255 slots) the row refuses.
    void capacityAloneMovesTheGroupsAfterIt_data()
    {
        QTest::addColumn<int>("group");   // 0-based
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("refusal");   // a piece of the row's refusal; empty: taken
        QTest::newRow("first group grows") << 0 << 5 << "";
        QTest::newRow("first group down to its last channel") << 0 << 1 << "";
        QTest::newRow("last group grows") << 2 << 3 << "";
        QTest::newRow("a group after the last") << 3 << 4 << "";
        QTest::newRow("below the last channel") << 1 << 1 << "holds a channel in slot 2";
        QTest::newRow("more than 255 slots") << 0 << 253 << "more than 255 channel slots";
    }
    void capacityAloneMovesTheGroupsAfterIt()
    {
        QFETCH(int, group);
        QFETCH(int, capacity);
        QFETCH(QString, refusal);
        // Three groups of 2, 2 and 1 slots, a channel in the first slot of
        // the first and third group and in the second slot of the second,
        // with its scan-list bit off, the priority and a memory channel on
        // the last two; then the capacity changed.
        const auto text = [](std::vector<int> capacities) {
            const char* channels[] = {R"([{"rx": "146.52000"}])", R"([null, {"rx": "147.00000", "sl": "OFF"}])",
                                      R"([{"rx": "148.00000"}])"};
            std::string groups;
            for (std::size_t g = 0; g < capacities.size(); ++g)
                groups += std::string(g ? ", " : "") + "{\"capacity\": " + std::to_string(capacities[g]) +
                          (g < 3 ? std::string(", \"channels\": ") + channels[g] : std::string()) + "}";
            return R"({"format": 1, "model": "QV30DA", "option1": {"priority_channel": "3/1"}, )"
                   R"("option2": {"memory_channels": ["2/2"]}, "groups": [)" +
                   groups + "]}";
        };
        std::vector<int> capacities{2, 2, 1, 0};
        CRadioImage start;
        QVERIFY(ImportJson(text(capacities), start).empty());
        capacities[static_cast<std::size_t>(group)] = capacity;

        CRadioImage viaRow;
        viaRow.CopyIn(start.ImageData(), 0, 0, kImageSize);
        const std::string reason = WriteSetting(viaRow, "groups[" + std::to_string(group) + "].capacity", std::to_string(capacity));
        CRadioImage viaImport;
        const auto problems = ImportJson(text(capacities), viaImport);
        if (!refusal.isEmpty()) {
            QVERIFY2(reason.find(refusal.toStdString()) != std::string::npos, reason.c_str());
            QVERIFY2(SameBytes(viaRow, start), "a refused capacity changed the image");
            QVERIFY(!problems.empty());
            return;
        }
        QVERIFY2(reason.empty(), reason.c_str());
        QVERIFY2(problems.empty(), problems.empty() ? "" : (problems[0].path + ": " + problems[0].reason).c_str());
        for (const DerivedBytes& d : Derived()) d.compute(viaRow);
        QVERIFY2(SameBytes(viaRow, viaImport), qPrintable(FirstDifference(viaRow, viaImport)));
        QCOMPARE(ReadSetting(viaRow, "groups[1].channels[1].rx"), std::optional<std::string>("147.00000"));
        QCOMPARE(ReadSetting(viaRow, "groups[1].channels[1].sl"), std::optional<std::string>("OFF"));
        QCOMPARE(ReadSetting(viaRow, "groups[2].channels[0].sl"), std::optional<std::string>("ON"));
        QCOMPARE(ReadSetting(viaRow, "option1.priority_channel"), std::optional<std::string>("3/1"));
        QCOMPARE(ReadSetting(viaRow, "option2.memory_channels[0]"), std::optional<std::string>("2/2"));
    }

    void compareNamesTheOneSetting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("before");
        QTest::newRow("rx") << "groups[0].channels[0].rx" << "146.53000" << "146.52000";
        QTest::newRow("tone") << "groups[0].channels[0].tx_tone" << "D023I" << "OFF";
        QTest::newRow("power") << "groups[0].channels[0].power" << "L" << "H";
        QTest::newRow("scan list") << "groups[0].channels[0].sl" << "OFF" << "ON";
        QTest::newRow("group name") << "groups[0].name" << "FIRE" << "GROUP 1";
        QTest::newRow("option1 list") << "option1.scan_speed" << "0.15" << "0.10";
        QTest::newRow("option1 bit") << "option1.power_on_scan" << "ON" << "OFF";
        QTest::newRow("shared byte") << "option1.channel_scan_no" << "3" << "OFF";
        QTest::newRow("option2") << "option2.check_interval" << "60" << "25";
        QTest::newRow("key") << "keys.p1.long" << "Key Lock" << "None";
        QTest::newRow("dtmf code") << "dtmf.rx_codes[3].code" << "12*#" << "";
        QTest::newRow("priority") << "option1.priority_channel" << "1/1" << "None";
        QTest::newRow("firmware") << "firmware" << "1.19" << "1.00";
    }

    void compareNamesTheOneSetting()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, before);
        CRadioImage a;
        SmallConfiguration(a);
        CRadioImage b;
        b.CopyIn(a.ImageData(), 0, 0, kImageSize);
        const std::vector<Setting> settings = SettingsOf(b);
        const Setting* s = Find(settings, name.toStdString());
        QVERIFY(s);
        QCOMPARE(QString::fromStdString(s->write(b, value.toStdString())), QString());
        for (const DerivedBytes& d : Derived()) d.compute(b);

        const auto differences = Compare(a, b);
        QCOMPARE(differences.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(differences[0].name), name);
        QCOMPARE(QString::fromStdString(differences[0].before), before);
        QCOMPARE(QString::fromStdString(differences[0].after), value);
    }

    void compareShowsUnownedBytesAndFilters()
    {
        CRadioImage a;
        SmallConfiguration(a);
        CRadioImage b;
        b.CopyIn(a.ImageData(), 0, 0, kImageSize);
        QVERIFY(Compare(a, b).empty());
        b.WriteByte(7926, 0x12);
        b.WriteByte(7927, 0x34);
        b.WriteByte(kOptionByteForTest, 0x01);   // an unowned bit beside owned ones
        const auto differences = Compare(a, b);
        QCOMPARE(differences.size(), std::size_t(2));
        QCOMPARE(differences[0].name, std::string("unowned[88]"));
        QCOMPARE(differences[1].name, std::string("unowned[7926..7927]"));
        QCOMPARE(differences[1].after, std::string("12 34"));

        CompareFilter filter;
        filter.unownedOffset = [](int offset) { return offset < 6711; };
        QCOMPARE(Compare(a, b, filter).size(), std::size_t(1));
        filter.areas = {SettingArea::Option1};
        filter.unownedBytes = false;
        QVERIFY(Compare(a, b, filter).empty());

        // --area limits the unowned bytes too: an unused channel slot's
        // byte is in the channels, not in the header.
        CRadioImage c;
        c.CopyIn(a.ImageData(), 0, 0, kImageSize);
        c.WriteByte(kChannelAreaEnd, 0x5A);
        CompareFilter header;
        header.areas = {SettingArea::Header};
        QVERIFY(Compare(a, c, header).empty());
        CompareFilter channels;
        channels.areas = {SettingArea::Channels};
        const auto inChannels = Compare(a, c, channels);
        QCOMPARE(inChannels.size(), std::size_t(1));
        QCOMPARE(inChannels[0].name, "unowned[" + std::to_string(kChannelAreaEnd) + "]");
    }

private:
    static constexpr int kOptionByteForTest = 88;
};

QTEST_APPLESS_MAIN(TestConfigText)
#include "tst_ConfigText.moc"
