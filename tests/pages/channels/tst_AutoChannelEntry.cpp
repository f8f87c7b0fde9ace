// Auto Channel Entry: the dialog's checks and the fill of the channel page.
#include "tests/fixtures/PageUnderTest.h"
#include "pages/channels/ChannelDlg.h"

#include "pages/channels/AutoChannelEntry.h"
#include "pages/channels/ChannelRecord.h"
#include "ui/NumericEdit.h"

#include <QComboBox>
#include <QPushButton>

using namespace k900;
using namespace k900::test;

namespace {

// The dialog as the toolbar opens it, shown and active.
struct EntryFixture : PageUnderTest<CChannelDlg> {
    // Built from the page the base fixture creates, which already exists here because base classes
    // are constructed before members; each test then reads the results of the dialog in that
    // page's grid and image.
    CAutoChannelEntry dlg;

    // The model defaults to kQV30NA, whose 136 ~ 174 band all the frequencies below lie in;
    // Prepare runs before the show, and showing it active lets focus move between its edits.
    explicit EntryFixture(int model = kQV30NA) : PageUnderTest<CChannelDlg>(model), dlg(*page)
    {
        dlg.Prepare();
        ShowActive(dlg);
    }

    // Replaces an edit's whole text with real key events, then moves focus away so the edit's own
    // check runs as it would for a user. On the first-channel edit itself focus does not move, so
    // that check waits until another field is retyped.
    void Retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        // Backspace on the selection clears it, so an empty text argument leaves the edit empty.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        dlg.FirstEdit()->setFocus();  // leaving the field runs its check
    }
    // Counts group 1's programmed slots by reading each RX frequency, so the result does not
    // depend on the stored count that GroupUsed returns; groups are numbered from 1 here and slots
    // indexed from 0.
    int ChannelsInGroup()
    {
        int n = 0;
        for (int c = 0; c < Image().GroupCapacity(1); ++c) n += !Image().ReadFrequency(0, c, true).empty();
        return n;
    }
};

}  // namespace

class TestAutoChannelEntry : public QObject {
    Q_OBJECT
private slots:
    // Each model opens with its own start frequency and band; range, interval, spacing and power
    // are the same for both.
    void opensWithTheDefaults_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("band");
        QTest::newRow("QV30NA") << int(kQV30NA) << "136.02500" << "136 ~ 174";
        QTest::newRow("QU30NA") << int(kQU30NA) << "400.02500" << "400 ~ 470";
    }
    void opensWithTheDefaults()
    {
        QFETCH(int, model);
        QFETCH(QString, start);
        QFETCH(QString, band);
        EntryFixture f(model);
        QCOMPARE(f.dlg.AllowedEdit()->text(), QStringLiteral("1 ~ 16"));
        QCOMPARE(f.dlg.FirstEdit()->text(), QStringLiteral("1"));
        QCOMPARE(f.dlg.LastEdit()->text(), QStringLiteral("16"));
        QCOMPARE(f.dlg.StartEdit()->text(), start);
        QCOMPARE(f.dlg.BandEdit()->text(), band);
        QCOMPARE(f.dlg.IntervalEdit()->text(), QStringLiteral("12.5"));
        QCOMPARE(f.dlg.SpacingCombo()->currentText(), QStringLiteral("N"));
        QCOMPARE(f.dlg.PowerCombo()->currentText(), QStringLiteral("L"));
        QCOMPARE(f.dlg.windowTitle(), QString());
    }

    void fillsSixteenChannels()
    {
        EntryFixture f;
        // OK with the untouched defaults fills rows 1 to 16 of group 1 with no message.
        f.dlg.OkButton()->click();
        QCOMPARE(f.dlg.result(), int(QDialog::Accepted));
        QVERIFY(f.ui.messages.isEmpty());
        for (int row = 1; row <= 16; ++row) {
            // Row r gets 136.025 + 0.0125·(r − 1) MHz, so row 2 is 136.0375, shown as "136.03750";
            // TX repeats RX.
            const QString mhz = QString::asprintf("%3.5f", 136.025 + 0.0125 * (row - 1));
            QCOMPARE(f.Cell(row, kColRxFreq), mhz);
            QCOMPARE(f.Cell(row, kColTxFreq), mhz);
            QCOMPARE(f.Cell(row, kColSpace), QStringLiteral("N"));
            QCOMPARE(f.Cell(row, kColPower), QStringLiteral("L"));
            QCOMPARE(f.Cell(row, kColScan), QStringLiteral("ON"));
            QCOMPARE(f.Cell(row, kColName), QStringLiteral("CH %1").arg(row));
            // With L and N on this model, flags byte A reads 0x88 and byte B 0x08; the second fill
            // below, with H and W, gives 0x08 and 0x00.
            QCOMPARE(int(quint8(f.Record(row).at(kRecFlagsA))), 0x88);
            QCOMPARE(int(quint8(f.Record(row).at(kRecFlagsB))), 0x08);
        }
        // The record starts with the RX frequency's digits two to a byte: row 2's 136.03750 is 13
        // 60 37 50.
        QCOMPARE(f.Record(2).left(4), QByteArray::fromHex("13603750"));
        // Sixteen new channels raise the stored count from 0 to 16.
        QCOMPARE(f.Image().GroupUsed(1), 16);

        // Again, over programmed rows, as "W" and "H": the count stays true.
        f.dlg.Prepare();
        // Prepared again and shown, as the toolbar opens it, before a second fill over rows 5 to 8
        // that already hold channels.
        ShowActive(f.dlg);
        f.dlg.SpacingCombo()->setCurrentText(QStringLiteral("W"));
        f.dlg.PowerCombo()->setCurrentText(QStringLiteral("H"));
        f.Retype(f.dlg.FirstEdit(), QStringLiteral("5"));
        f.Retype(f.dlg.LastEdit(), QStringLiteral("8"));
        f.Retype(f.dlg.StartEdit(), QStringLiteral("150"));
        // The start edit's check has turned 150 into its five-decimal form.
        QCOMPARE(f.dlg.StartEdit()->text(), QStringLiteral("150.00000"));
        f.dlg.OkButton()->click();
        QCOMPARE(f.Cell(5, kColRxFreq), QStringLiteral("150.00000"));
        // Row 8 is 150 + 3·0.0125 = 150.0375.
        QCOMPARE(f.Cell(8, kColRxFreq), QStringLiteral("150.03750"));
        QCOMPARE(f.Cell(8, kColPower), QStringLiteral("H"));
        QCOMPARE(f.Cell(8, kColSpace), QStringLiteral("W"));
        QCOMPARE(int(quint8(f.Record(8).at(kRecFlagsA))), 0x08);
        QCOMPARE(int(quint8(f.Record(8).at(kRecFlagsB))), 0x00);
        // Row 9 lies outside the second fill and keeps the first fill's 136.025 + 8·0.0125 =
        // 136.125.
        QCOMPARE(f.Cell(9, kColRxFreq), QStringLiteral("136.12500"));
        // Overwriting four programmed rows adds no channel, so the stored count and the count of
        // frequencies both stay 16.
        QCOMPARE(f.Image().GroupUsed(1), 16);
        QCOMPARE(f.ChannelsInGroup(), 16);
    }

    void wrapsToTheStartAboveTheBand()
    {
        EntryFixture f;
        // Start 173.95 with a 25 kHz step on the 136 ~ 174 band: rows 1 to 3 get 173.950, 173.975
        // and 174.000. Row 4 would be 174.025, above the band, so it starts again at 173.950.
        f.Retype(f.dlg.StartEdit(), QStringLiteral("173.95"));
        f.Retype(f.dlg.IntervalEdit(), QStringLiteral("25"));
        f.Retype(f.dlg.LastEdit(), QStringLiteral("5"));
        f.dlg.OkButton()->click();
        const QStringList expected = {"173.95000", "173.97500", "174.00000", "173.95000", "173.97500"};
        for (int row = 1; row <= 5; ++row) QCOMPARE(f.Cell(row, kColRxFreq), expected[row - 1]);
        // Only rows 1 to 5 are filled; row 6 stays empty.
        QCOMPARE(f.Cell(6, kColRxFreq), QString());
    }

    void intervalCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        // Accepted intervals are shown reformatted: 7.5 with a leading space, 25 as 25.0.
        QTest::newRow("7.5 kHz") << "7.5" << " 7.5" << false;
        QTest::newRow("25 kHz") << "25" << "25.0" << false;
        // 6.3 is a multiple of none of 6.25, 5, 3.125 or 2.5, so it is refused and 12.5 is put
        // back; an empty value and one above 1000 are refused the same way.
        QTest::newRow("6.3 kHz") << "6.3" << "12.5" << true;
        QTest::newRow("empty") << "" << "12.5" << true;
        QTest::newRow("above 1000") << "10025" << "12.5" << true;
    }
    void intervalCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        EntryFixture f;
        f.Retype(f.dlg.IntervalEdit(), typed);
        QCOMPARE(f.dlg.IntervalEdit()->text(), shown);
        if (refused) {
            // A refusal gives exactly one message, captioned Error, that lists the reference
            // steps.
            QCOMPARE(f.ui.Texts(), QStringList{QStringLiteral(
                                       "The interval is wrong.\r\n\r\nReference Frequency: 6.250, 5.000, 3.125, 2.500 KHz")});
            QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Error"));
        } else {
            QVERIFY(f.ui.messages.isEmpty());
        }
    }

    // Enter in the interval presses OK without leaving the field: the
    // interval gets the check that leaving it gives, and a wrong one is
    // refused with its message instead of entering channels at the 12.5 kHz
    // put in its place.
    void enterInTheIntervalChecksItFirst_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        // An accepted 7.5 kHz gives row 2 136.025 + 0.0075 = 136.0325; a refused value leaves row
        // 2 empty.
        QTest::newRow("7.5 kHz") << "7.5" << "136.03250" << false;
        QTest::newRow("6.3 kHz") << "6.3" << "" << true;
        QTest::newRow("above 1000") << "10025" << "" << true;
    }
    void enterInTheIntervalChecksItFirst()
    {
        QFETCH(QString, typed);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        EntryFixture f;
        QLineEdit* interval = f.dlg.IntervalEdit();
        interval->setFocus();
        interval->selectAll();
        QTest::keyClick(interval, Qt::Key_Backspace);
        QTest::keyClicks(interval, typed);
        QTest::keyClick(interval, Qt::Key_Return);
        // The dialog is accepted only when the typed interval passed; a refusal leaves one message
        // and a group with no channels.
        QCOMPARE(f.dlg.result(), int(refused ? QDialog::Rejected : QDialog::Accepted));
        QCOMPARE(f.ui.messages.size(), refused ? 1 : 0);
        if (refused) QVERIFY(f.ui.LastText().startsWith(QStringLiteral("The interval is wrong.")));
        QCOMPARE(f.Cell(2, kColRxFreq), second);
        QCOMPARE(f.ChannelsInGroup(), refused ? 0 : 16);
    }

    // The same for a start frequency outside the band, typed and entered.
    void enterInTheStartFrequencyChecksItFirst()
    {
        EntryFixture f;
        QLineEdit* start = f.dlg.StartEdit();
        start->setFocus();
        start->selectAll();
        QTest::keyClick(start, Qt::Key_Backspace);
        QTest::keyClicks(start, QStringLiteral("180"));
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(f.ui.Texts(), QStringList{QStringLiteral("The start frequency is wrong.")});
        QCOMPARE(f.dlg.result(), int(QDialog::Rejected));
        // 180 MHz lies above this model's 174 MHz band top, so nothing is written.
        QCOMPARE(f.ChannelsInGroup(), 0);
    }

    void startFrequencyChecks()
    {
        EntryFixture f;
        f.Retype(f.dlg.StartEdit(), QStringLiteral("180"));  // outside the edit's range
        // A value outside the edit's own range silently returns to the default; no message is
        // shown, since the single message checked after OK is OK's own.
        QCOMPARE(f.dlg.StartEdit()->text(), QStringLiteral("136.02500"));
        f.Retype(f.dlg.StartEdit(), QStringLiteral("146.5213"));
        // 146.5213 is inside the band, so the edit takes it and pads it to five decimals. It lies
        // off every channel step, as the grid's own check also finds, so OK refuses it.
        QCOMPARE(f.dlg.StartEdit()->text(), QStringLiteral("146.52130"));
        f.dlg.OkButton()->click();
        QCOMPARE(f.ui.Texts(), QStringList{QStringLiteral("The start frequency is wrong.")});
        QCOMPARE(f.ui.messages[0].icon, MsgIcon::Error);
        // The dialog stays shown with a Rejected result, and no channel is written.
        QVERIFY(f.dlg.isVisible());
        QCOMPARE(f.dlg.result(), int(QDialog::Rejected));
        QCOMPARE(f.ChannelsInGroup(), 0);
    }

    // Only rows of the current group can be entered; anything else is refused
    // before a byte is written.
    void rangeOutsideTheGroupIsRefused_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("last beyond the capacity") << "1" << "17";
        QTest::newRow("first zero") << "0" << "4";
        QTest::newRow("first above last") << "9" << "3";
        QTest::newRow("empty") << "" << "";
    }
    void rangeOutsideTheGroupIsRefused()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        EntryFixture f;
        // Group 2 gets 10 slots so that a second group exists; the range checked is still the
        // current group's 1 ~ 16.
        f.Image().SetGroupCapacity(2, 10);
        // A snapshot of the whole image proves that each refusal writes no byte.
        const QByteArray before = Bytes(f.Image(), 0, kImageSize);
        f.Retype(f.dlg.FirstEdit(), first);
        f.Retype(f.dlg.LastEdit(), last);
        f.dlg.OkButton()->click();
        QCOMPARE(f.ui.Texts(), QStringList{QStringLiteral("The channel range is wrong.\r\n\r\nChannel Range: 1 ~ 16")});
        QVERIFY(f.dlg.isVisible());
        QCOMPARE(Bytes(f.Image(), 0, kImageSize), before);
        // The page refuses the same range when called directly, so its own check does not depend
        // on the dialog's.
        QVERIFY(!f.page->AutoFill({1, 17, 136.025, 0.0125, QStringLiteral("N"), QStringLiteral("L")}));
        QCOMPARE(Bytes(f.Image(), 0, kImageSize), before);
    }

    void protectedChannelsKeepAllButTheirFrequency()
    {
        EntryFixture f;
        f.Type(2, kColRxFreq, QStringLiteral("150"));
        f.Type(2, kColTxFreq, QStringLiteral("151"));
        f.Type(2, kColName, QStringLiteral("Base"));
        // Row 2 of group 1 becomes the emergency channel before the fill over rows 1 to 3.
        f.option1.emergency = ChannelRef{1, 2};
        f.Retype(f.dlg.LastEdit(), QStringLiteral("3"));
        f.dlg.OkButton()->click();
        QCOMPARE(f.ui.Texts(), QStringList{QStringLiteral("This channel is emergency channel.")});
        // The fill still gives row 2 its new RX, 136.0375, but keeps the typed TX of 151 and the
        // name Base.
        QCOMPARE(f.Cell(2, kColRxFreq), QStringLiteral("136.03750"));
        QCOMPARE(f.Cell(2, kColTxFreq), QStringLiteral("151.00000"));
        QCOMPARE(f.Cell(2, kColName), QStringLiteral("Base"));
        QCOMPARE(f.Cell(2, kColPower), QStringLiteral("L"));
        // All three rows hold channels after the fill, so the count is 3.
        QCOMPARE(f.Image().GroupUsed(1), 3);
        QCOMPARE(f.ChannelsInGroup(), 3);
    }
};

QTEST_MAIN(TestAutoChannelEntry)
#include "tst_AutoChannelEntry.moc"
