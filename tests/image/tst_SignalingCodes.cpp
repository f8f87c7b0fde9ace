// The signaling codecs without a window: number rules, lists and the byte
// layouts that the pages and the report share.
#include "image/DtmfCodes.h"
#include "image/FiveToneCodes.h"
#include "image/FiveToneFormats.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "image/TwoToneCodes.h"
#include "image/UserTones.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/SettingPlaces.h"

#include <QtTest>

using namespace k900;

using namespace k900::test;

class TestSignalingCodes : public QObject {
    Q_OBJECT
private slots:
    // RoundToTenths is expected to round the stored double half away from zero, so only 0.25 and
    // -0.25 are true ties. 0.15 and 0.35 are held just below their halves and 0.05 just above,
    // which is why 0.15 and 0.05 both give 1.
    void roundToTenths_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("tenths");
        QTest::newRow("exact tie goes up") << 0.25 << 3;
        QTest::newRow("0.15 lies below the tie") << 0.15 << 1;
        QTest::newRow("0.05 lies above the tie") << 0.05 << 1;
        QTest::newRow("0.35 lies below the tie") << 0.35 << 3;
        QTest::newRow("5.0") << 5.0 << 50;
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("negative tie away from zero") << -0.25 << -3;
    }
    void roundToTenths()
    {
        QFETCH(double, value);
        QFETCH(int, tenths);
        QCOMPARE(RoundToTenths(value), tenths);
    }

    // The two parts always add up to the duration in tenths, but not as halves: 0.5 is 5 tenths
    // split 2 then 3, 0.3 is 3 tenths split 2 then 1, and 0.1 puts its single tenth in the second
    // part.
    void durationSplit_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("0.5") << 0.5 << 2 << 3;
        QTest::newRow("0.1") << 0.1 << 0 << 1;
        QTest::newRow("0.3") << 0.3 << 2 << 1;
        QTest::newRow("1.0") << 1.0 << 5 << 5;
        QTest::newRow("10.0") << 10.0 << 50 << 50;
    }
    void durationSplit()
    {
        QFETCH(double, seconds);
        QFETCH(int, first);
        QFETCH(int, second);
        const DurationSplit split = SplitDuration(seconds);
        QCOMPARE(split.first, first);
        QCOMPARE(split.second, second);
    }

    void chooserLists()
    {
        // Every list ends on its last value, whatever the double products do.
        const auto delay = FirstToneDelayList();
        // After OFF the delay list steps by 0.05, so index 3 reads 0.15 and index 20 reads 1.00.
        QCOMPARE(delay.size(), 21u);
        QCOMPARE(delay[0], std::string("OFF"));
        QCOMPARE(delay[3], std::string("0.15"));
        QCOMPARE(delay[20], std::string("1.00"));
        const auto hold = DtmfTxHoldList();
        QCOMPARE(hold.size(), 26u);
        // 0.5 plus 25 steps of 0.1 ends on 3.0.
        QCOMPARE(hold[0], std::string("0.5"));
        QCOMPARE(hold[25], std::string("3.0"));
        const auto mark = DtmfMarkSpaceList();
        QCOMPARE(mark.size(), 26u);
        // Steps of 0.01 from 0.05: index 5 is 0.10 and index 25 is 0.30.
        QCOMPARE(mark[5], std::string("0.10"));
        QCOMPARE(mark[25], std::string("0.30"));
        const auto seconds = SecondsList();
        // Index equals value, 0 through 255.
        QCOMPARE(seconds.size(), 256u);
        QCOMPARE(seconds[255], std::string("255"));
        QCOMPARE(FiveToneFirstToneTimeList()[20], std::string("1000"));
        const auto open = FiveToneAutoOpenList();
        QCOMPARE(open.size(), 13u);
        QCOMPARE(open[2], std::string("10"));
        QCOMPARE(open[12], std::string("60"));
        QCOMPARE(TwoToneDurationList().back(), std::string("10.0"));
        QCOMPARE(TwoToneGapList().front(), std::string("0.0"));
        QCOMPARE(TwoToneToleranceList().size(), 20u);
        QCOMPARE(UserToleranceList()[8], std::string("4.5"));
    }

    void durationCellsKeepTheirTenths()
    {
        // A cell shows n x 0.1 and is stored as the integer part of value x 10.
        for (int n = 0; n <= 256; ++n) {
            // CellNumber must give back a value whose truncation by the cast lands on n. A parse
            // that came out a hair under n tenths would drop to n - 1, so every n from 0 to 256 is
            // checked.
            const std::string cell = OneDecimal(n * 0.1);
            QCOMPARE(static_cast<int>(CellNumber(cell) * 10), n);
        }
    }

    void flagCells()
    {
        // 0x37 has five bits set, 0, 1, 2, 4 and 5, so bits 3, 6 and 7 of the source byte do not
        // survive the round trip.
        QCOMPARE(ActionsByte(FlagTexts(0xFF)), std::uint8_t(0x37));
        FlagCells flags = FlagTexts(0x20);  // Revive on
        // Stun and revive exclude each other: turning stun on clears revive, leaving 0x10, and
        // turning revive back on clears stun, leaving 0x20.
        ToggleFlag(flags, kFlagStun);
        QCOMPARE(ActionsByte(flags), std::uint8_t(0x10));
        ToggleFlag(flags, kFlagRevive);
        QCOMPARE(ActionsByte(flags), std::uint8_t(0x20));
        FlagCells empty;
        // Toggling an empty cell leaves it empty rather than setting it ON or OFF.
        ToggleFlag(empty, kFlagLed);
        QCOMPARE(empty[kFlagLed], std::string());
    }

    void standardTablesFollowTheFormatOrder()
    {
        // Only the first kStandardFormatCount names have a standard table, each at the same index
        // as its name.
        for (int i = 0; i < kStandardFormatCount; ++i)
            QCOMPARE(StandardToneTables()[i].name, kFiveToneFormats[i]);
    }

    void twoToneRxRowFromAForeignImage()
    {
        // Text present, no tolerance: the cell shows nothing, and the row
        // goes back with tolerance 0.
        CRadioImage img;
        img.MakeNew(kQV30DA);
        // Rows are 23 bytes long, so row index 1 starts 23 bytes after 7251.
        const int at = 7251 + 23;  // "G"
        Put(img, at, QByteArray("\x02\x88\x5F\x06\xC5\x10\x00\x0F\x01\xF4\x04\x09\x03\x00", 14));
        // The 14 tone bytes are followed by an 8-byte text and, at offset 22, the flag byte, whose
        // 0x05 sets the first and third flag cells.
        img.WriteText(at + 14, "PAGE", 8);
        img.WriteByte(at + 22, 0x05);
        const TwoToneCode row = ReadTwoToneRx(img, 1);
        QCOMPARE(row.freq1, std::string("288.5"));
        QCOMPARE(row.freq2, std::string("1000.0"));
        QCOMPARE(row.dur1, std::string("0.5"));
        QCOMPARE(row.dur2, std::string("1.0"));
        QCOMPARE(row.gap, std::string("0.3"));
        QCOMPARE(row.tolerance, std::string());
        QCOMPARE(row.flags, (FlagCells{"ON", "OFF", "ON", "OFF", "OFF"}));

        const QByteArray before = Bytes(img, at, 23);
        // Rows 0 and 2 go back as read, so only row 1 is under test, and its 23 bytes must come
        // back unchanged.
        WriteTwoToneRxList(img, {ReadTwoToneRx(img, 0), row, ReadTwoToneRx(img, 2)});
        QCOMPARE(Bytes(img, at, 23), before);
        QCOMPARE(ByteOf(img, "two_tone.rx_codes.s.single_tone"), 0);  // the byte of all three
    }

    void emptyFrequencyHasNoPeriod()
    {
        // An RX row with a label but no tone stores no period rather than one
        // computed from 0 Hz.
        CRadioImage img;
        TwoToneCode row;
        row.text = "EMPTY";
        WriteTwoToneRxList(img, {row, TwoToneCode{}, TwoToneCode{}});
        QCOMPARE(SettingBytes(img, "two_tone.rx_codes.s.freq1", "two_tone.rx_codes.s.freq2"),
                 QByteArray("\xFF\xFF\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 10));

        // A user tone cannot be stored empty: its bytes and period stay.
        const std::string tone3 = "user_tones.five_tone.tone_3";  // its frequency's bytes, then its period's
        // The period word sits two bytes after the frequency word of the same tone.
        img.WriteWord(At(tone3), 0x1270);
        img.WriteWord(At(tone3, 2), 393);
        // A non-empty result from WriteSetting marks the write as refused; the checks below show
        // it changed neither word.
        QVERIFY(!WriteSetting(img, "user_tones.five_tone.tone_3", "").empty());
        QCOMPARE(Bytes(img, At(tone3), 2), QByteArray("\x12\x70", 2));
        QCOMPARE(img.ReadWord(At(tone3, 2)), 393);
    }
};

// Builds main without creating any application object.
QTEST_APPLESS_MAIN(TestSignalingCodes)
#include "tst_SignalingCodes.moc"
