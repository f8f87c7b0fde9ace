// The channel grid used as a spreadsheet in the main window: several rows
// chosen, copied and pasted (between groups and from a spreadsheet's text),
// deleted after one question, and Tab, Shift+Tab and Enter that stay in it.
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "image/ChannelFields.h"
#include "image/RadioImage.h"
#include "pages/PageHost.h"
#include "pages/channels/ChannelDlg.h"
#include "pages/channels/ChannelRecord.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/SettingPlaces.h"
#include "tests/fixtures/TestFiles.h"
#include "ui/MSFlexGrid.h"

#include <QtTest>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>

using namespace k900;
using namespace k900::test;

namespace {

// Returns the raw bytes of one channel record, taking a 1-based group and channel and passing them
// to ChannelRecordOffset as 0-based indexes. For example, Record(2, 3) reads kChannelRecordSize
// bytes at the offset of group index 1, channel index 2.
QByteArray Record(int group, int channel)
{
    const int offset = RadioImage().ChannelRecordOffset(group - 1, channel - 1);
    return QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()) + offset, kChannelRecordSize);
}

// Group 1 (16 slots) with three channels, the second the priority channel and
// the third with a tone, 5-tone signaling and a channel ID; group 2 (8 slots)
// empty.
QByteArray DataFile()
{
    CRadioImage img;
    img.MakeNew(kQV30DB);
    // Group calls here and in SetGroupUsed take 1-based numbers, while WriteFrequency,
    // WriteChannelName and SetScanBit take 0-based indexes, so group 2 here is index 1 below.
    img.SetGroupCapacity(2, 8);
    img.WriteGroupName(2, "GROUP 2");
    const char* freqs[] = {"146.52000", "147.00000", "150.25000"};
    // Each of the three channels gets the same RX and TX frequency and the name "CH"; the scan bit
    // is set for the first and third only.
    for (int c = 0; c < 3; ++c) {
        img.WriteFrequency(0, c, true, freqs[c]);
        img.WriteFrequency(0, c, false, freqs[c]);
        img.WriteChannelName(0, c, "CH");
        img.SetScanBit(0, c, c != 1);
    }
    img.WriteToneCode(0, 2, true, 12);
    // The copy test later reads this third channel back as "5-Tone" in the Signaling column.
    WriteRecordBits(img, 0, 2, kSignalingBits, 4);
    WriteChannelId(img, 0, 2, "12");
    // The used count must match the three channels written above; the paste and delete tests check
    // it grows or shrinks from 3.
    img.SetGroupUsed(1, 3);
    PutByteOf(img, "signaling_types", 0x07);
    WriteSettingField(img, "option1.priority_channel", 2);  // group 1, channel 2
    // The whole kImageSize image is returned, so it can be written straight out as the .qvd data
    // file.
    return QByteArray(reinterpret_cast<const char*>(img.ImageData()), kImageSize);
}

}  // namespace

// Each test slot gets a fresh main window from init, with the data file written again and
// reopened, so no test sees another's edits.
class TestChannelGridKeys : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    QTemporaryDir dir;

    CQV30DAView& View() { return *frame->View(); }
    // The channel page is taken as page object 0; the cast result is dereferenced without a check.
    CChannelDlg& Channels() { return *qobject_cast<CChannelDlg*>(frame->PageObjects()[0]); }
    CMSFlexGrid& Grid() { return Channels().Grid(); }

    void Open()
    {
        const QString path = dir.filePath(QStringLiteral("grid.qvd"));
        // The file is rewritten on every open, so it always holds DataFile's content.
        WriteAll(path, DataFile());
        View().OpenDataFile(path);
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        // Focus goes to the grid so that later key clicks reach it.
        Grid().setFocus();
    }

    // Rows first..last chosen as a user does: the first, then Shift+Down.
    void ChooseRows(int first, int last, int col = kColRxFreq)
    {
        Grid().setFocus();
        Grid().SetRow(first);
        Grid().SetCol(col);
        // Each Shift+Down adds one row to the selection. With first 1 and last 4 that is three
        // clicks and four chosen rows.
        for (int r = first; r < last; ++r) QTest::keyClick(&Grid(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(Grid().SelectedRows().size(), std::size_t(last - first + 1));
    }

    void ShowGroup(int group)
    {
        QComboBox* groups = Channels().GroupCombo();
        const int index = groups->findText(QString::number(group));
        groups->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to let
        // the page switch groups as after a user's choice.
        emit groups->activated(index);
    }

private slots:
    // Qt's test mode moves standard locations to test directories, keeping settings written by the
    // window out of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        QVERIFY(ShowFrame());
        Open();
    }
    void cleanup() { DropFrame(); }

    void copiedRowsPasteExactlyIntoAnotherGroup()
    {
        // This is the precondition from DataFile: group 1, channel 2 is the priority channel.
        QCOMPARE(frame->Option1()->PriorityChannel(), (ChannelRef{1, 2}));
        ChooseRows(1, 3);
        QTest::keyClick(&Grid(), Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        // Three rows are copied, each ending in a newline, so the split has an empty fourth piece.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("146.52000\tOFF\t146.52000\tOFF\tW\tH\tON\tOFF\tCH\tNone\tOFF\tOFF\tOFF"));
        QCOMPARE(lines[2].split(QLatin1Char('\t')).value(9), QStringLiteral("5-Tone"));
        // Page values are saved into the image first, so the snapshot is exactly what one Undo
        // must restore.
        View().SavePages();
        const QByteArray before = QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize);

        ShowGroup(2);
        Grid().setFocus();
        // Pasting at row 2 of group 2 puts channels 1 to 3 into rows 2 to 4, hence the c + 1
        // offsets below.
        Grid().SetRow(2);
        QTest::keyClick(&Grid(), Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        for (int c = 1; c <= 3; ++c) {
            QCOMPARE(Record(2, c + 1), Record(1, c));
            QCOMPARE(RadioImage().TestScanBit(1, c), RadioImage().TestScanBit(0, c - 1));
            QCOMPARE(Grid().TextMatrix(c + 1, kColRxFreq), QString::fromStdString(RadioImage().ReadFrequency(0, c - 1, true)));
        }
        QCOMPARE(RadioImage().GroupUsed(2), 3);
        QCOMPARE(Grid().SelectedRows(), (std::vector<int>{2, 3, 4}));

        // A single Undo must take back the whole multi-row paste.
        frame->Action(cmd::kUndo)->trigger();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize), before);
    }

    // Text from a spreadsheet: its head line is skipped, each row is checked
    // as a typed one, empty cells get what typing gives, and what is refused
    // is listed in one message while the rest is pasted.
    void spreadsheetTextIsCheckedRowByRow()
    {
        // The text is pasted at row 5, so its lines after the head go to rows 5 to 10. Row 6 (500)
        // and row 8 (tone 1.0) are refused, row 9 stays empty, and rows 5, 7 and 10 are added, so
        // group 1 goes from 3 to 6 used channels.
        const QString text = QStringLiteral(
            "RX Freq.\tRX Sub-audio\tTX Freq.\tTX Sub-audio\tSpace\tPower\tSL\tLB\tName\tSignaling\tBCLO\tM.IDLE\tSCR\r\n"
            "155.5\r\n"
            "500\r\n"
            "156.0125\tCTCSS: 67.0\t160.5\tOFF\tn\tL\toff\tOFF\tTAXI\tDTMF\tON\tOFF\tOFF\r\n"
            "157\tCTCSS: 1.0\r\n"
            "\r\n"
            "158\r\n");
        QGuiApplication::clipboard()->setText(text);
        Grid().SetRow(5);
        QTest::keyClick(&Grid(), Qt::Key_V, Qt::ControlModifier);

        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages[0].caption, QStringLiteral("Warning"));
        QCOMPARE(ui->LastText(), QStringLiteral("These rows were not pasted:\n\n"
                                                "Row 6: the RX frequency 500 is outside 136~174 MHz.\n"
                                                "Row 8: the RX sub-audio CTCSS: 1.0 is not a tone of the list."));
        QCOMPARE(Grid().TextMatrix(7, kColRxTone), QStringLiteral("CTCSS: 67.0"));
        QCOMPARE(Grid().TextMatrix(7, kColTxFreq), QStringLiteral("160.50000"));
        // Lower-case "n" and "off" are accepted; "off" in the SL column leaves the scan bit of row
        // 7 (index 6) clear.
        QCOMPARE(Grid().TextMatrix(7, kColSpace), QStringLiteral("N"));
        QCOMPARE(Grid().TextMatrix(7, kColPower), QStringLiteral("L"));
        QCOMPARE(Grid().TextMatrix(7, kColSignaling), QStringLiteral("DTMF"));
        QVERIFY(!RadioImage().TestScanBit(0, 6));
        QVERIFY(Grid().TextMatrix(9, kColRxFreq).isEmpty());  // the empty line
        QCOMPARE(Grid().TextMatrix(10, kColRxFreq), QStringLiteral("158.00000"));
        QCOMPARE(RadioImage().GroupUsed(1), 6);

        // A row of only a frequency is the channel that typing it makes.
        const QByteArray pasted = Record(1, 5);
        Grid().SetRow(12);
        Grid().SetCol(kColRxFreq);
        // The first key typed on the grid opens the overlay edit, and the rest of the text goes
        // into that edit.
        QTest::keyClicks(&Grid(), QStringLiteral("1"));
        QTest::keyClicks(Channels().OverlayEdit(), QStringLiteral("55.5"));
        QTest::keyClick(Channels().OverlayEdit(), Qt::Key_Return);
        QByteArray typed = Record(1, 12);
        // Only the name bytes between kRecName and kRecChannelId may differ, since a default name
        // follows the row number, as the "CH 12" and "CH 5" checks show.
        QCOMPARE(typed.left(kRecName), pasted.left(kRecName));  // all but the name
        QCOMPARE(typed.mid(kRecChannelId), pasted.mid(kRecChannelId));
        QCOMPARE(Grid().TextMatrix(12, kColName), QStringLiteral("CH 12"));
        QCOMPARE(Grid().TextMatrix(5, kColName), QStringLiteral("CH 5"));
    }

    void deletingSeveralRowsAsksOnceAndKeepsTheProtected()
    {
        const QByteArray before = QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize);
        // Four rows are chosen but row 4 is empty, so the question counts only 3 channels.
        ChooseRows(1, 4, kColName);
        QTest::keyClick(&Grid(), Qt::Key_Delete);  // Enter answers No
        QCOMPARE(ui->Texts(), QStringList{QStringLiteral("Delete the 3 channels of the selected rows?")});
        QCOMPARE(ui->messages[0].defaultAnswer, MsgAnswer::No);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize), before);

        ui->Clear();
        ui->answers << MsgAnswer::Yes;
        // With Yes queued, the question and then the report of kept channels make two messages.
        // The priority row 2 survives, and rows 1 and 3 are cleared in both the grid and the
        // image.
        QTest::keyClick(&Grid(), Qt::Key_Delete);
        QCOMPARE(ui->messages.size(), 2);
        QCOMPARE(ui->LastText(), QStringLiteral("These channels were not deleted:\n\nRow 2: This channel is priority channel."));
        QVERIFY(Grid().TextMatrix(1, kColRxFreq).isEmpty());
        QCOMPARE(Grid().TextMatrix(2, kColRxFreq), QStringLiteral("147.00000"));
        QVERIFY(Grid().TextMatrix(3, kColRxFreq).isEmpty());
        QVERIFY(RadioImage().ReadFrequency(0, 2, true).empty());
        QCOMPARE(RadioImage().GroupUsed(1), 1);
    }

    void tabAndEnterStayInTheGrid()
    {
        Grid().SetRow(1);
        Grid().SetCol(kChannelColumns - 1);
        // Tab from the last column wraps to the RX frequency column of the next row, and Shift+Tab
        // goes back.
        QTest::keyClick(&Grid(), Qt::Key_Tab);
        QCOMPARE(std::pair(Grid().Row(), Grid().Col()), std::pair(2, int(kColRxFreq)));
        QTest::keyClick(&Grid(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(std::pair(Grid().Row(), Grid().Col()), std::pair(1, kChannelColumns - 1));
        QCOMPARE(QApplication::focusWidget(), &Grid());

        // Enter after an entry moves down; Tab in an entry ends it and moves on.
        Grid().SetRow(5);
        Grid().SetCol(kColRxFreq);
        QTest::keyClicks(&Grid(), QStringLiteral("1"));
        QTest::keyClicks(Channels().OverlayEdit(), QStringLiteral("52"));
        // Return commits the entry, formatted to five decimals, and moves down one row.
        QTest::keyClick(Channels().OverlayEdit(), Qt::Key_Return);
        QCOMPARE(Grid().TextMatrix(5, kColRxFreq), QStringLiteral("152.00000"));
        QCOMPARE(std::pair(Grid().Row(), Grid().Col()), std::pair(6, int(kColRxFreq)));
        QTest::keyClicks(&Grid(), QStringLiteral("1"));
        QTest::keyClicks(Channels().OverlayEdit(), QStringLiteral("53"));
        // Tab commits the entry and moves right on the same row instead of down.
        QTest::keyClick(Channels().OverlayEdit(), Qt::Key_Tab);
        QCOMPARE(Grid().TextMatrix(6, kColRxFreq), QStringLiteral("153.00000"));
        QCOMPARE(std::pair(Grid().Row(), Grid().Col()), std::pair(6, int(kColRxTone)));
        QCOMPARE(QApplication::focusWidget(), &Grid());

        // The last cell goes round to the first; the Model list is never reached.
        Grid().SetRow(Grid().Rows() - 1);
        Grid().SetCol(kChannelColumns - 1);
        QTest::keyClick(&Grid(), Qt::Key_Tab);
        QCOMPARE(std::pair(Grid().Row(), Grid().Col()), std::pair(1, int(kColRxFreq)));
        QCOMPARE(QApplication::focusWidget(), &Grid());
    }
};

// QTEST_MAIN supplies main, creating the application and running every private slot with init and
// cleanup around each.
QTEST_MAIN(TestChannelGridKeys)
#include "tst_ChannelGridKeys.moc"
