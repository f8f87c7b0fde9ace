// The report's page values read back from the image with the pages' codecs.
#include "image/FiveToneCodes.h"
#include "image/RadioImage.h"
#include "image/TwoToneCodes.h"
#include "pages/ReportValues.h"
#include "tests/fixtures/SettingPlaces.h"

#include <QtTest>

using namespace k900;
using k900::test::PutByteOf;

class TestReportValues : public QObject {
    Q_OBJECT
private slots:
    void signalingRowsAndSelections()
    {
        CRadioImage image;
        image.MakeNew(kQV30DA);
        TwoToneCode s;
        s.freq1 = "1000.0";
        s.dur1 = "0.5";
        s.text = "HOME";
        s.tolerance = "3.0";
        s.flags = FlagsOff();
        s.flags[kFlagStun] = "ON";
        WriteTwoToneRxList(image, {s, TwoToneCode(), TwoToneCode()});
        FiveToneSettings settings = ReadFiveToneSettings(image);
        settings.selcall = false;
        settings.action.led = true;
        WriteFiveToneSettings(image, settings);
        FiveToneCode rx;
        rx.code = "1234E678";
        rx.text = "EIGHT";
        rx.flags = FlagsOff();
        WriteFiveToneCode(image, true, 7, rx);

        ReportInputs in;
        FillReportValuesFromImage(image, in);
        QCOMPARE(in.twoToneRx[0].freq1, std::string("1000.0"));
        QCOMPARE(in.twoToneRx[0].dur1, std::string("0.5"));
        QCOMPARE(in.twoToneRx[0].freq2, std::string());
        QCOMPARE(in.twoToneRx[0].text, std::string("HOME"));
        QCOMPARE(in.twoToneRx[0].stun, std::string("ON"));
        QCOMPARE(in.twoToneRx[0].led, std::string("OFF"));
        QVERIFY(in.twoToneTx[0].freq1.empty());
        QVERIFY(!in.fiveToneSelcall);
        QVERIFY(in.fiveToneLedBlink);
        QCOMPARE(in.fiveToneRx[7].code, std::string("1234E678"));
        QCOMPARE(in.fiveToneRx[7].text, std::string("EIGHT"));
    }

    void priorityAndEmergencyByGlobalNumber()
    {
        CRadioImage image;
        image.MakeNew(kQV30DA);
        image.SetGroupCapacity(2, 10);
        PutByteOf(image, "option1.priority_channel", 20);   // group 2, channel 4
        PutByteOf(image, "option1.emergency_channel", 16);  // group 1, channel 16
        ReportInputs in;
        FillReportValuesFromImage(image, in);
        QCOMPARE(in.priorityGroup, 2);
        QCOMPARE(in.priorityChannel, 4);
        QCOMPARE(in.emergencyGroup, 1);
        QCOMPARE(in.emergencyChannel, 16);
        PutByteOf(image, "option1.priority_channel", 0);
        FillReportValuesFromImage(image, in);
        QCOMPARE(in.priorityGroup, 0);
    }

    void keyNamesComeFromTheKeyTable()
    {
        CRadioImage image;
        ReportInputs in;
        FillReportValuesFromImage(image, in);
        QCOMPARE(in.keyFunctionNames[0], std::string("None"));
        QCOMPARE(in.keyFunctionNames[32], std::string("-------ALIGNMENT-------"));
        QCOMPARE(in.keyFunctionNames[52], std::string("MAX DEV. UP"));
        QCOMPARE(in.keyFunctionNames[67], std::string("TX_POWER DOWN"));
        QCOMPARE(in.keyFunctionNames[33], std::string());
    }
};

QTEST_GUILESS_MAIN(TestReportValues)
#include "tst_ReportValues.moc"
