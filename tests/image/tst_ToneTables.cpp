/*
 * Tests the text shown for a channel's tone code and the number forms behind it. Codes 1 to 50
 * name the CTCSS table and 51 to 154 DCS codes. Codes 155 to 184 are the user CTCSS slots and 185
 * to 214 the user DCS slots, both read from the image; anything above 214 is Error. The inverted
 * flag changes only the built-in DCS names, and on a channel each side reads its own inverted
 * bits. The last cases check the user-tone word formats, tone periods and BCD conversion.
 */
#include "image/ChannelFields.h"
#include "image/RadioImage.h"
#include "image/ToneTables.h"
#include "tests/fixtures/SettingPlaces.h"

#include <QtTest>

using namespace k900;

class TestToneTables : public QObject {
    Q_OBJECT
private slots:
    void codeTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QString>("text");
        QTest::newRow("off") << 0 << false << "OFF";
        QTest::newRow("off inverted") << 0 << true << "OFF";
        QTest::newRow("first ctcss") << 1 << false << "CTCSS: 67.0";
        QTest::newRow("ctcss 12") << 12 << false << "CTCSS: 100.0";
        QTest::newRow("ctcss 12 inverted bit ignored") << 12 << true << "CTCSS: 100.0";
        // The CTCSS table is not in frequency order: code 39 is 69.4, below the 100.0 of code 12.
        QTest::newRow("ctcss 39") << 39 << false << "CTCSS: 69.4";
        QTest::newRow("last ctcss") << 50 << false << "CTCSS: 254.1";
        QTest::newRow("dcs 51") << 51 << false << "DCS: 023";
        QTest::newRow("idcs 51") << 51 << true << "IDCS: 023";
        QTest::newRow("dcs 154") << 154 << false << "DCS: 754";
        // User slots count from 1: code 155 is slot 1 and 184 is slot 30. The inverted flag is
        // ignored for user codes too.
        QTest::newRow("user ctcss 1") << 155 << false << "USER: 30.0";
        QTest::newRow("user ctcss 22") << 176 << true << "USER: 149.2";
        QTest::newRow("user ctcss 30") << 184 << false << "USER: 77.7";
        QTest::newRow("user dcs 1") << 185 << false << "USER: 010";
        QTest::newRow("user dcs 16") << 200 << false << "USER: 475";
        QTest::newRow("user dcs 30") << 214 << true << "USER: 776";
        QTest::newRow("invalid 215") << 215 << false << "Error";
        QTest::newRow("invalid 220") << 220 << false << "Error";
        QTest::newRow("invalid 255") << 255 << false << "Error";
    }
    void codeTexts()
    {
        QFETCH(int, code);
        QFETCH(bool, inverted);
        QFETCH(QString, text);
        CRadioImage img;
        // User rows read their frequencies from the image, so its defaults must be in place.
        img.ApplyNewDefaults();
        QCOMPARE(QString::fromStdString(ToneCodeText(img, static_cast<std::uint8_t>(code), inverted)), text);
    }

    void channelSidesUseTheirOwnInvertedBit()
    {
        CRadioImage img;
        img.MakeNew(kQV30DA);
        img.WriteToneCode(0, 0, true, 51);
        img.WriteToneCode(0, 0, false, 52);
        WriteRecordBits(img, 0, 0, kRxInvertedBits, 1);
        QCOMPARE(ToneCodeText(img, 0, 0, true), std::string("IDCS: 023"));
        QCOMPARE(ToneCodeText(img, 0, 0, false), std::string("DCS: 025"));
        WriteRecordBits(img, 0, 0, kTxInvertedBits, 1);
        QCOMPARE(ToneCodeText(img, 0, 0, false), std::string("IDCS: 025"));
    }

    void userToneTexts()
    {
        CRadioImage img;
        // UserCtcssText takes a 1-based slot, so slot 5 reads ctcss[4]. The word holds four BCD
        // digits with one decimal, so 0x1000 gives 100.0.
        img.WriteWord(test::At("user_tones.ctcss[4]"), 0x1000);
        QCOMPARE(UserCtcssText(img, 5), std::string("100.0"));
        img.WriteWord(test::At("user_tones.ctcss[0]"), 0x0670);
        QCOMPARE(UserCtcssText(img, 1), std::string("67.0"));
        img.WriteWord(test::At("user_tones.ctcss[0]"), 0x2541);
        QCOMPARE(UserCtcssText(img, 1), std::string("254.1"));
        // DCS words are binary, shown as three octal digits: 0x01FF is 511, octal 777, and 0x0008
        // is octal 010.
        img.WriteWord(test::At("user_tones.dcs[2]"), 0x01FF);
        QCOMPARE(UserDcsText(img, 3), std::string("777"));
        img.WriteWord(test::At("user_tones.dcs[0]"), 0x0008);
        QCOMPARE(UserDcsText(img, 1), std::string("010"));
    }

    void periods()
    {
        // TonePeriod rounds to nearest: 500000 / 67 is 7462.7, giving 7463, and 500000 / 2400 is
        // 208.3, giving 208. Zero and negative frequencies give 0.
        QCOMPARE(TonePeriod(67.0), 7463);
        QCOMPARE(TonePeriod(2400), 208);
        QCOMPARE(TonePeriod(0), 0);
        QCOMPARE(TonePeriod(-5), 0);
        QCOMPARE(BinaryToBcd(810), 0x0810);
        QCOMPARE(BcdToBinary(0x2693), 2693);
    }
};

QTEST_GUILESS_MAIN(TestToneTables)
#include "tst_ToneTables.moc"
