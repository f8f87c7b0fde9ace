// Differences as the window shows them: page and label, counted from 1, a
// channel that one side lacks as one line.
#include "image/ConfigText.h"
#include "image/DifferenceWords.h"
#include "image/RadioImage.h"
#include "image/Settings.h"

#include <QtTest>

using namespace k900;

namespace {

// Turns each difference into the one line the window shows, in the input order, so that a whole
// comparison can be checked with a single QCOMPARE against a list of strings.
QStringList Lines(const std::vector<Difference>& differences)
{
    QStringList lines;
    for (const Difference& d : differences) lines << QString::fromStdString(DescribeDifference(d));
    return lines;
}

// Writes value through every setting that SettingsOfPart gives for the name and whose name matches
// exactly. A non-empty result from write is an error and fails the test, with the name as its
// message. If no setting matches, nothing is written and nothing fails.
void Write(CRadioImage& image, const std::string& name, const std::string& value)
{
    for (const Setting& s : SettingsOfPart(image, name))
        if (s.name == name) QVERIFY2(s.write(image, value).empty(), name.c_str());
}

}  // namespace

class TestDifferenceWords : public QObject {
    Q_OBJECT
private slots:
    // Paths count from 0 and titles count from 1, so groups[15].channels[254] becomes "Group 16,
    // channel 255". 2-Tone RX rows are lettered, unowned byte ranges get their own form, and a
    // name no page knows comes back unchanged.
    void titlesSpeakThePagesLanguage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("DTMF option") << "dtmf.led_blinking" << "DTMF: LED Blinking";
        QTest::newRow("channel field") << "groups[0].channels[3].rx" << "Group 1, channel 4: RX Freq.";
        QTest::newRow("last slot") << "groups[15].channels[254].tx_tone" << "Group 16, channel 255: TX Sub-audio";
        QTest::newRow("group table") << "groups[2].name" << "Group 3: Group Name";
        QTest::newRow("Option1") << "option1.scan_speed" << "Option1: Scan Speed Time (s)";
        QTest::newRow("Option2 list") << "option2.memory_channels[4]" << "Option2: MEM 5";
        QTest::newRow("key") << "keys.p0.short" << "Key Setting: P0 Short Key";
        QTest::newRow("DTMF row") << "dtmf.rx_codes[7].stun" << "DTMF, RX row 8: Stun";
        QTest::newRow("2-Tone row") << "two_tone.rx_codes.g.tolerance" << "2-Tone, RX row G: Tolerance (%)";
        QTest::newRow("5-Tone row") << "five_tone.tx_codes[15].text" << "5-Tone, TX row 16: Text";
        QTest::newRow("header") << "model" << "Model";
        QTest::newRow("bytes of no setting") << "unowned[100..102]" << "Bytes 100..102 (no setting)";
        QTest::newRow("unknown name") << "something.else" << "something.else";
    }
    void titlesSpeakThePagesLanguage()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(QString::fromStdString(SettingTitle(name.toStdString())), title);
    }

    // Before holds channels 3 and 4 of group 1 (slots 2 and 3), each with an RX frequency and a
    // name. After gives channel 4 an RX tone, turns on a DTMF option and deletes channel 3.
    void aChannelOneSideLacksIsOneLine()
    {
        CRadioImage before;
        MakeNewConfiguration(before, kQV30DB);
        for (const auto& [slot, rx] : {std::pair{"groups[0].channels[2].", "146.52"}, {"groups[0].channels[3].", "147"}}) {
            Write(before, slot + std::string("rx"), rx);
            Write(before, slot + std::string("name"), "TAXI");
        }
        CRadioImage after;
        after.CopyIn(before.ImageData(), 0, 0, kImageSize);
        Write(after, "groups[0].channels[3].rx_tone", "67.0");
        Write(after, "dtmf.led_blinking", "ON");
        // Channel 3 deleted as the Channel tab deletes it.
        const int rec = after.ChannelRecordOffset(0, 2);
        // The deletion zeroes the first 21 bytes of the record, fills the rest with 0xFF and
        // clears the channel's scan bit.
        for (int i = 0; i < kChannelRecordSize; ++i) after.WriteByte(rec + i, i < 21 ? 0 : 0xFF);
        after.SetScanBit(0, 2, false);

        CompareFilter settingsOnly;
        // With unownedBytes off, bytes that no setting owns are left out, so only setting
        // differences count.
        settingsOnly.unownedBytes = false;
        const std::vector<Difference> differences = Compare(before, after, settingsOnly);
        QVERIFY(differences.size() > 10);  // every field of the deleted channel
        // InPageWords folds the many field differences of the deleted channel into one line that
        // shows its RX frequency. That turns more than ten differences into three lines.
        QCOMPARE(Lines(InPageWords(differences)),
                 (QStringList{QStringLiteral("Group 1, channel 3: RX 146.52000 -> no channel"),
                              QStringLiteral("Group 1, channel 4: RX Sub-audio: OFF -> 67.0"),
                              QStringLiteral("DTMF: LED Blinking: OFF -> ON")}));
        // Compared the other way, the channel comes back. There are still three lines, and the
        // channel's line reads in the reverse direction.
        const QStringList added = Lines(InPageWords(Compare(after, before, settingsOnly)));
        QCOMPARE(added.size(), 3);
        QVERIFY2(added.contains(QStringLiteral("Group 1, channel 3: no channel -> RX 146.52000")), qPrintable(added.join('|')));
    }
};

QTEST_GUILESS_MAIN(TestDifferenceWords)
#include "tst_DifferenceWords.moc"
