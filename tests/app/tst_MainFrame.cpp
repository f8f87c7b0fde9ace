// The main window through its real commands, with message boxes and file
// dialogs answered by a script.
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "app/SingleInstance.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "pages/channels/AutoChannelEntry.h"
#include "pages/channels/ChannelDlg.h"
#include "pages/channels/ChannelRecord.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/SettingPlaces.h"
#include "tests/fixtures/TestFiles.h"
#include "ui/MSFlexGrid.h"

#include <QtTest>
#include <QTextBrowser>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>

#include <future>
#include <memory>

using namespace k900;
using namespace k900::test;

namespace {

// The name of the first channel slot, in a file.
const int kFirstChannelName = CRadioImage::SlotRecordOffset(0) + kRecName;

// Copies all kImageSize bytes of the image the frame edits into a QByteArray. Because the copy is
// taken at the moment of the call, a later edit shows only in a later call. This lets a test
// compare whole images with QCOMPARE or cut fields out with mid().
QByteArray ImageBytes()
{
    return QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize);
}

// A valid data file: a new configuration of the model with one channel.
QByteArray DataFile(int model)
{
    // Used as the base that other tests alter byte by byte. The "short" and "long" rows, at 9599
    // and 9601 bytes, show that this file is 9600 bytes long.
    return OneChannelFile(model, "146.52000");
}

}  // namespace

// Derives from the fixture so that frame, MakeFrame, DropFrame and RadioImage() are available. Qt
// Test runs init before each private slot and cleanup after it. So each test function starts with
// a freshly built, shown window on the default model.
class TestMainFrame : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    // One temporary folder serves the whole run, so files from earlier functions stay in it. A
    // test that expects a file not to exist removes it first, as with again.qvd and saved.qvd.
    QTemporaryDir dir;

    // Dereferences the frame's view directly, so it may only be called while a frame exists. That
    // means between MakeFrame, or a hand-built CMainFrame, and DropFrame or frame.reset().
    CQV30DAView& View() { return *frame->View(); }
    // Fires the QAction registered for the command id, which takes the same path as a toolbar
    // button or menu item.
    void Trigger(int command) { frame->Action(command)->trigger(); }
    QString Path(const QString& name) { return dir.filePath(name); }

private slots:
    // Points QStandardPaths at test locations for the whole run, so files written there do not
    // land in the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Clears the stored profile under the same organization and application names that
        // comPortMenu reads. Without this, recent files and the chosen port would carry over from
        // one test function to the next.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Programmer for KORVA K900 Series"),
                  QStringLiteral("QV30DA")).clear();
        MakeFrame();
        frame->show();
    }

    void cleanup()
    {
        DropFrame();
    }

    void startsWithTheNewConfiguration()
    {
        QCOMPARE(frame->windowTitle(), QStringLiteral("KORVA K900 SERIES PROGRAMMER"));
        QCOMPARE(View().ModelText(), QStringLiteral("QV30DB"));
        QCOMPARE(View().BandText(), QStringLiteral("136~174 MHz"));
        QCOMPARE(View().FirmwareText(), QStringLiteral("1.00"));
        QCOMPARE(int(RadioImage().ModelCode()), int(kQV30DB));
        QCOMPARE(RadioImage().GroupCapacity(1), 16);
        QCOMPARE(RadioImage().ReadGroupName(1), std::string("GROUP 1"));
        QCOMPARE(ByteOf(RadioImage(), "option1.emergency_id"), 0xFF);

        const QStringList titles = {"  Channel  ", "  Option1  ", "  Option2  ", "  Key Setting  ",
                                    "  DTMF  ",    "  2-Tone  ",  "  5-Tone  "};
        QCOMPARE(View().Tabs()->count(), 7);
        for (int i = 0; i < 7; ++i) QCOMPARE(View().Tabs()->tabText(i), titles[i]);

        auto* bar = frame->findChild<QToolBar*>(QStringLiteral("toolBar128"));
        QVERIFY(bar);
        QList<int> commands;
        // Separators carry no command, so only real actions are collected, each by the command id
        // kept in its data.
        for (QAction* a : bar->actions())
            if (!a->isSeparator()) commands << a->data().toInt();
        QCOMPARE(commands, (QList<int>{cmd::kNew, cmd::kOpen, cmd::kSave, cmd::kProgram, cmd::kPrint,
                                       cmd::kAutoChannelEntry, cmd::kUndo, cmd::kRedo}));
        QCOMPARE(frame->Action(cmd::kProgram)->statusTip(),
                 QStringLiteral("Write data to the transceiver or read data from the transceiver"));
        QCOMPARE(frame->Action(cmd::kProgram)->toolTip(), QStringLiteral("Program"));
        QCOMPARE(frame->Action(cmd::kAutoChannelEntry)->toolTip(), QStringLiteral("Auto Channel Entry"));
        // init cleared the profile, so there are no recent files and the first recent-file entry
        // is disabled.
        QVERIFY(!frame->Action(cmd::kRecentFirst)->isEnabled());

        // The date pane must read as a four-digit year, month and day, then a space and one
        // non-blank word.
        QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\S+$"));
        QVERIFY(date.match(DatePaneText()).hasMatch());
    }

    // Key Setting and the signaling pages are made when their tab is first
    // shown, or when the pages are loaded from an image; making one changes
    // nothing that is saved.
    void laterPagesAreMadeWhenNeeded()
    {
        const std::vector<int> later = {CQV30DAView::kTabOption1, CQV30DAView::kTabOption2,
                                        CQV30DAView::kTabKeySetting, CQV30DAView::kTabDtmf,
                                        CQV30DAView::kTabTwoTone, CQV30DAView::kTabFiveTone};
        // At start only the Channel tab is made; all six later pages are absent.
        for (int tab : later) QVERIFY(!frame->BuiltPages()[tab]);
        // Snapshot of what the pages would save, taken before any later page exists, so that
        // making pages can be shown not to alter it.
        const std::vector<std::uint8_t> started = View().PagesImage();

        // Selecting one tab makes only that page; the check on the 2-Tone page below shows that
        // nothing else is made with it.
        View().SelectTab(CQV30DAView::kTabDtmf);
        CTabPage* dtmf = frame->BuiltPages()[CQV30DAView::kTabDtmf];
        QVERIFY(dtmf);
        QVERIFY(dtmf->isVisible());
        QCOMPARE(qobject_cast<QScrollArea*>(View().Tabs()->currentWidget())->widget(), dtmf);
        // Lets the pending layout run, so the width check sees the page's real size inside its
        // scroll area.
        QCoreApplication::processEvents();
        QVERIFY(dtmf->width() >= dtmf->minimumSizeHint().width());
        QVERIFY(!frame->BuiltPages()[CQV30DAView::kTabTwoTone]);
        QCOMPARE(View().PagesImage(), started);
        // Looking at a page is no change to the configuration.
        for (int tab : {CQV30DAView::kTabOption1, CQV30DAView::kTabOption2, CQV30DAView::kTabKeySetting})
            View().SelectTab(tab);
        QCoreApplication::processEvents();
        QVERIFY(!frame->IsModified());
        QCOMPARE(View().PagesImage(), started);

        // A new configuration of another model leaves the others unmade and
        // still saves what all pages made would.
        ui->answers << MsgAnswer::Yes << MsgAnswer::Discard;
        // setCurrentIndex does not emit activated, so the test emits it by hand, as a user's pick
        // would. The first queued answer, Yes, accepts the clearing warning; the second, Discard,
        // drops the unsaved changes.
        View().ModelCombo()->setCurrentIndex(kQU30NA);
        emit View().ModelCombo()->activated(kQU30NA);
        QVERIFY(!frame->BuiltPages()[CQV30DAView::kTabFiveTone]);
        const std::vector<std::uint8_t> lazily = View().PagesImage();
        // PageObjects() is the call these tests use to reach every page. The compare after it
        // shows that making the missing pages does not rewrite the bytes saved while they were
        // missing.
        frame->PageObjects();
        QCOMPARE(View().PagesImage(), lazily);

        // Opening a file makes them all, so every page takes what it holds.
        DropFrame();
        MakeFrame();
        frame->show();
        const QString path = Path(QStringLiteral("one.qvd"));
        WriteAll(path, DataFile(kQV30DA));
        ui->openPaths << path;
        Trigger(cmd::kOpen);
        // After opening a file, every later page exists, because each page has to take its part of
        // the loaded image.
        for (int tab : later) QVERIFY(frame->BuiltPages()[tab]);

        // What Option1 and Option2 keep in another page's block (Channel Scan
        // No in the DTMF flags) is saved while that page is not made.
        DropFrame();
        MakeFrame();
        frame->show();
        // Moves every list to its last entry and flips every check box on Option1 and Option2.
        // This changes the values those pages keep in the DTMF flags block while the DTMF page
        // itself is still unmade.
        for (int tab : {CQV30DAView::kTabOption1, CQV30DAView::kTabOption2}) {
            for (QComboBox* list : frame->Page(tab)->findChildren<QComboBox*>())
                list->setCurrentIndex(list->count() - 1);
            for (QCheckBox* box : frame->Page(tab)->findChildren<QCheckBox*>()) box->toggle();
        }
        const std::vector<std::uint8_t> edited = View().PagesImage();
        // Making the DTMF page afterwards must not overwrite the flags that Option1 and Option2
        // already stored.
        frame->PageObjects();
        QCOMPARE(View().PagesImage(), edited);
    }

    // The start makes the first configuration on another thread while the
    // window makes its menus; the window takes it whole, and its pages, made
    // then or later, save it unchanged.
    void startsWithTheConfigurationMadeAhead()
    {
        DropFrame();
        ui = std::make_unique<CScriptedUi>();
        CRadioImage expected;
        // The reference image is built on this thread in the same way as the one made ahead, so
        // the two must match byte for byte.
        MakeNewConfiguration(expected, kQV30DB);
        const std::vector<std::uint8_t> expectedBytes(expected.ImageData(), expected.ImageData() + kImageSize);
        // Marks the last byte of the current image. If the frame kept that image instead of taking
        // the one made ahead, the compares below would fail on this byte.
        RadioImage().WriteByte(kImageSize - 1, 0x5A);
        // std::launch::async makes the configuration on its own thread while the frame is being
        // built, which is the overlap the test is about.
        CMainFrame::NewConfigurationAhead ahead = std::async(std::launch::async, [] {
            CRadioImage image;
            MakeNewConfiguration(image, kQV30DB);
            return std::vector<std::uint8_t>(image.ImageData(), image.ImageData() + kImageSize);
        });
        frame = std::make_unique<CMainFrame>(nullptr, &ahead);
        // std::future::get leaves the future invalid, so !valid() shows that the constructor
        // consumed the result.
        QVERIFY(!ahead.valid());
        QCOMPARE(View().PagesImage(), expectedBytes);
        frame->PageObjects();
        QCOMPARE(View().PagesImage(), expectedBytes);
    }

    void newAsksAndKeepsTheModel()
    {
        RadioImage().WriteByte(kModelByte, kQU30DB);
        RadioImage().WriteFrequency(0, 0, true, "446.00000");
        PutByteOf(RadioImage(), "signaling_types", 0x07);
        PutByteOf(RadioImage(), "firmware", 0x12);
        // This snapshot holds a non-default model, a frequency, all three signaling types and
        // firmware 0x12, so it differs from a new configuration.
        const QByteArray before = ImageBytes();

        // No answer is queued, so the clearing warning is declined and the image must stay exactly
        // as it was.
        Trigger(cmd::kNew);  // declined
        QCOMPARE(ui->LastText(), QStringLiteral("All data will be cleared."));
        QCOMPARE(ui->messages.last().caption, QStringLiteral("Warning"));
        QCOMPARE(ImageBytes(), before);

        // Leaves a later tab selected, so the check that New returns to tab 0 means something.
        View().SelectTab(3);
        ui->answers << MsgAnswer::Yes << MsgAnswer::Discard;  // and the changes are not saved
        Trigger(cmd::kNew);
        CRadioImage expected;  // every setting at the value its page starts with
        MakeNewConfiguration(expected, kQU30DB);
        QCOMPARE(ImageBytes(), QByteArray(reinterpret_cast<const char*>(expected.ImageData()), kImageSize));
        // A new configuration always lands on the Channel tab.
        QCOMPARE(View().CurrentTab(), 0);
        QCOMPARE(View().ModelText(), QStringLiteral("QU30DB"));
        QCOMPARE(View().BandText(), QStringLiteral("400~470 MHz"));
        QCOMPARE(View().FirmwareText(), QStringLiteral("1.00"));
        for (int type = 0; type < 3; ++type) QVERIFY(!View().SignalingBox(type)->isChecked());
    }

    void modelChange()
    {
        QComboBox* combo = View().ModelCombo();
        RadioImage().WriteFrequency(0, 0, true, "146.52000");

        // The combo's index equals the model code, so emitting activated with the current model is
        // no change and no question is asked.
        emit combo->activated(kQV30DB);  // already current: nothing asked
        QVERIFY(ui->messages.isEmpty());

        const QByteArray before = ImageBytes();
        combo->setCurrentIndex(kQU30NA);
        emit combo->activated(kQU30NA);  // declined
        QCOMPARE(ui->LastText(), QStringLiteral("All data will be cleared."));
        // A declined model change puts the combo back on the old model as well as keeping the
        // image.
        QCOMPARE(combo->currentIndex(), int(kQV30DB));
        QCOMPARE(ImageBytes(), before);

        ui->answers << MsgAnswer::Yes << MsgAnswer::Discard;
        combo->setCurrentIndex(kQU30NA);
        emit combo->activated(kQU30NA);
        CRadioImage expected;  // every setting at the value its page starts with
        MakeNewConfiguration(expected, kQU30NA);
        // The combo path ends with the same bytes as New for that model.
        QCOMPARE(ImageBytes(), QByteArray(reinterpret_cast<const char*>(expected.ImageData()), kImageSize));
        QCOMPARE(View().BandText(), QStringLiteral("400~470 MHz"));
    }

    // A new configuration has no channel in group 1, so saving is refused before any file dialog.
    // The queued path therefore stays unused, and the other save tests call SetGroupUsed(1, 1)
    // first.
    void saveRefusesAnEmptyGroup()
    {
        ui->savePaths << Path(QStringLiteral("never.qvd"));
        Trigger(cmd::kSave);
        QCOMPARE(ui->LastText(), QStringLiteral("The empty group exists."));
        QCOMPARE(ui->messages.last().caption, QStringLiteral("Error"));
        QVERIFY(!QFile::exists(Path(QStringLiteral("never.qvd"))));
        QCOMPARE(ui->savePaths.size(), 1);  // no dialog was shown
    }

    void saveWritesTheImageAndReplacesTheOldFile()
    {
        const QString path = Path(QStringLiteral("saved.qvd"));
        // The 20000-byte file is longer than an image, so the size check below shows that saving
        // truncates the old content rather than overwriting only its start.
        WriteAll(path, QByteArray(20000, 'x'));  // a longer file from before
        RadioImage().WriteFrequency(0, 0, true, "146.52000");
        RadioImage().SetGroupUsed(1, 1);
        RadioImage().SetScanBit(0, 0, true);
        // The value 0x42 sets roger_beep together with the penalty timer bit, so both go into the
        // saved file.
        PutByteOf(RadioImage(), "option2.roger_beep", 0x42);  // with the penalty timer
        ui->savePaths << path;
        ui->answers << MsgAnswer::Yes;   // replace it
        Trigger(cmd::kSave);
        QCOMPARE(ui->Texts(), QStringList{QStringLiteral("saved.qvd already exists.\nDo you want to replace it?")});
        const QByteArray saved = ReadAll(path);
        QCOMPARE(saved.size(), kImageSize);
        QCOMPARE(saved, ImageBytes());
        // The header copy must mirror the 8 option bytes starting at option1.password_on.
        QCOMPARE(saved.mid(kHeaderCopy, 8), saved.mid(At("option1.password_on"), 8));  // bytes 2..9
        // The 32-byte copy of the scan list must equal the scan list bitmap it mirrors.
        QCOMPARE(saved.mid(kScanListCopy, 32), saved.mid(kScanListBitmap, 32));
        // Recent files are kept as absolute paths, whatever form the dialog returned.
        QVERIFY(frame->RecentFiles().Files().contains(QFileInfo(path).absoluteFilePath()));
    }

    void saveFailureIsReportedAndKeepsTheOldFile()
    {
        RadioImage().SetGroupUsed(1, 1);
        ui->savePaths << Path(QStringLiteral("missing-folder/file.qvd"));
        // The folder does not exist, so the file cannot be created. Two messages follow: the
        // general failure, then the exception text.
        Trigger(cmd::kSave);
        QCOMPARE(ui->messages.size(), 2);
        QCOMPARE(ui->messages[0].text, QStringLiteral("Fail to save!"));
        QCOMPARE(ui->messages[0].caption, QStringLiteral("QV30DA"));
        QVERIFY(ui->messages[1].text.startsWith(QStringLiteral("CFileException: ")));

        // A file that cannot be replaced stays as it was.
        const QString path = Path(QStringLiteral("kept.qvd"));
        const QByteArray old = DataFile(kQV30DA);
        WriteAll(path, old);
        QDir(dir.path()).mkdir(QStringLiteral("kept.qvd.dir"));
        ui->Clear();
        // The chosen path is a directory, so the save must fail. The check after it confirms that
        // kept.qvd, the earlier valid file, still holds its old bytes.
        ui->savePaths << Path(QStringLiteral("kept.qvd.dir"));  // a folder cannot become a file
        Trigger(cmd::kSave);
        QCOMPARE(ui->messages.first().text, QStringLiteral("Fail to save!"));
        QCOMPARE(ReadAll(path), old);
    }

    void openLoadsAndRefreshesTheHeader()
    {
        QByteArray file = DataFile(kQU30DB);
        // The firmware byte shows as "1." followed by its two hex digits: 0x12 reads "1.12", and
        // 0x07 in openCancelledStillRefreshesTheHeader reads "1.07".
        file[kFirmwareByte] = 0x12;
        // Bit 0 is DTMF, bit 1 is 2-Tone and bit 2 is 5-Tone, so 0x05 ticks the first and third
        // boxes, as the checks below expect.
        file[At("signaling_types")] = 0x05;
        file[At("option1.beep")] = char(0x81);  // Beep, and the bit that asks for a header refresh
        const QString path = Path(QStringLiteral("radio.qvd"));
        WriteAll(path, file);
        // Starts on tab 4 to show that Open returns to tab 0.
        View().SelectTab(4);
        ui->openPaths << path;
        Trigger(cmd::kOpen);
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        QCOMPARE(View().CurrentTab(), 0);
        QCOMPARE(View().ModelText(), QStringLiteral("QU30DB"));
        QCOMPARE(View().BandText(), QStringLiteral("400~470 MHz"));
        QCOMPARE(View().FirmwareText(), QStringLiteral("1.12"));
        QVERIFY(View().SignalingBox(0)->isChecked());
        QVERIFY(!View().SignalingBox(1)->isChecked());
        QVERIFY(View().SignalingBox(2)->isChecked());
        // After the load, the header refresh clears bit 0x80 of option1.beep, so the expected file
        // is adjusted to 0x01 before comparing.
        file[At("option1.beep")] = 0x01;  // the header refresh clears its bit
        QCOMPARE(ImageBytes(), file);
        QCOMPARE(frame->RecentFiles().Files().value(0), QFileInfo(path).absoluteFilePath());
        QVERIFY(frame->Action(cmd::kRecentFirst)->isEnabled());
    }

    // A text field holds one character a byte: bytes above 127 from a radio
    // or another program come back unchanged when the file is saved again.
    void textBytesSurviveOpenAndSave_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("channel name") << kFirstChannelName;
        QTest::newRow("DTMF TX text") << At("dtmf.tx_codes[0].text");
        QTest::newRow("2-tone TX text") << At("two_tone.tx_codes[0].text");
        QTest::newRow("5-tone RX text") << At("five_tone.rx_codes[0].text");
    }
    void textBytesSurviveOpenAndSave()
    {
        QFETCH(int, offset);
        QByteArray file = DataFile(kQV30DB);
        file[At("dtmf.tx_codes[0].code")] = 0x01;
        file.replace(At("two_tone.tx_codes[0].freq1"), 3, QByteArray("\x10\x00\x0F", 3));
        file.replace(At("five_tone.rx_codes[0].code"), 2, QByteArray("\x12\x3F", 2));
        // Seven bytes, several above 127, written into each text field in turn.
        const QByteArray text("CAF\xC9 \xE6\xFF", 7);
        file.replace(offset, text.size(), text);
        const QString path = Path(QStringLiteral("latin.qvd"));
        WriteAll(path, file);
        ui->openPaths << path;
        Trigger(cmd::kOpen);
        if (offset == kFirstChannelName) {
            auto* page = qobject_cast<CChannelDlg*>(frame->PageObjects()[0]);
            // Each byte becomes one character: the grid shows the bytes decoded as Latin-1.
            QCOMPARE(page->Grid().TextMatrix(1, kColName), QString::fromLatin1(text));
        }
        const QString again = Path(QStringLiteral("again.qvd"));
        // The shared temporary folder may still hold again.qvd from an earlier row; removing it
        // means no replace question is asked.
        QFile::remove(again);
        ui->savePaths << again;
        Trigger(cmd::kSave);
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        // Eight bytes are compared, one more than the text, so the byte after the field must also
        // be unchanged.
        QCOMPARE(ReadAll(again).mid(offset, 8), file.mid(offset, 8));
    }

    void openRefusesWhatIsNotADataFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QByteArray overfull = DataFile(kQV30DA);
        // Group 1 is groups[0]; the default capacity is 16, so 17 used channels is more than the
        // group holds. The message counts groups from 1.
        overfull[DerivedBitsOf("groups[0].used").offset] = 17;
        QByteArray tooMany = DataFile(kQV30DA);
        tooMany[At("groups[1].capacity")] = char(240);
        // The rows cover a file one byte short, one byte long, empty, with an overfull group, and
        // with too many slots. Each must be refused with a reason naming the fault.
        QTest::newRow("short") << DataFile(kQV30DA).left(9599) << "9599 bytes";
        QTest::newRow("long") << DataFile(kQV30DA) + QByteArray(1, 0) << "9601 bytes";
        QTest::newRow("empty") << QByteArray() << "0 bytes";
        QTest::newRow("overfull group") << overfull << "group 1 has more channels than slots";
        QTest::newRow("too many slots") << tooMany << "256 channel slots";
    }
    void openRefusesWhatIsNotADataFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = Path(QStringLiteral("bad.qvd"));
        WriteAll(path, content);
        // Sets only the refresh bit, and the slot-3 frequency makes the image differ from every
        // bad file, so a partial load would show.
        PutByteOf(RadioImage(), "option1.beep", 0x80);  // the bit beside Beep that asks for a header refresh
        RadioImage().WriteFrequency(0, 3, true, "150.00000");
        QByteArray before = ImageBytes();
        // Even a refused file refreshes the header, which clears the bit, so the expected image
        // holds 0 there.
        before[At("option1.beep")] = 0;  // the header is refreshed in every case
        ui->openPaths << path;
        Trigger(cmd::kOpen);
        QCOMPARE(ui->messages.size(), 1);
        QVERIFY(ui->LastText().startsWith(QStringLiteral("Fail to open this file!")));
        QVERIFY2(ui->LastText().contains(reason), qPrintable(ui->LastText()));
        QCOMPARE(ImageBytes(), before);
        // A refused file is never added to the recent list.
        QVERIFY(frame->RecentFiles().Files().isEmpty());
    }

    void openCancelledStillRefreshesTheHeader()
    {
        // 0x83 is the refresh bit plus Beep and Backlight; the refresh clears only 0x80, which
        // leaves 0x03.
        PutByteOf(RadioImage(), "option1.beep", 0x83);  // the refresh bit, Beep and Backlight
        PutByteOf(RadioImage(), "firmware", 0x07);
        // No path is queued, so the open dialog is cancelled; the header is refreshed all the
        // same.
        Trigger(cmd::kOpen);
        QCOMPARE(ByteOf(RadioImage(), "option1.beep"), 0x03);
        QCOMPARE(View().FirmwareText(), QStringLiteral("1.07"));
    }

    void unknownModelLeavesTheBand()
    {
        QByteArray file = DataFile(kQU30DA);
        const QString uhf = Path(QStringLiteral("uhf.qvd"));
        WriteAll(uhf, file);
        // Model byte 9 is a code the combo has no entry for.
        file[kModelByte] = 9;
        const QString odd = Path(QStringLiteral("odd.qvd"));
        WriteAll(odd, file);
        View().OpenDataFile(uhf);
        View().OpenDataFile(odd);
        // The unknown model leaves the band from the previous UHF file and clears the combo
        // selection to -1.
        QCOMPARE(View().BandText(), QStringLiteral("400~470 MHz"));
        QCOMPARE(View().ModelCombo()->currentIndex(), -1);
    }

    void recentFiles()
    {
        const QString a = Path(QStringLiteral("a.qvd"));
        const QString b = Path(QStringLiteral("b.qvd"));
        WriteAll(a, DataFile(kQV30DA));
        WriteAll(b, DataFile(kQU30DA));
        View().OpenDataFile(a);
        View().OpenDataFile(b);
        // The newest file comes first, with an "&1 " mnemonic and native separators.
        QCOMPARE(frame->Action(cmd::kRecentFirst)->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(QFileInfo(b).absoluteFilePath()));

        // The second entry is a, opened before b; opening it moves a to the front.
        Trigger(cmd::kRecentFirst + 1);  // a
        QCOMPARE(View().ModelText(), QStringLiteral("QV30DA"));
        QCOMPARE(frame->RecentFiles().Files().value(0), QFileInfo(a).absoluteFilePath());

        // The list survives a restart.
        frame.reset();
        // init does not run inside a test, so the profile written by the old frame is still there
        // for the new one to read.
        frame = std::make_unique<CMainFrame>();
        QCOMPARE(frame->RecentFiles().Files().size(), 2);

        QFile::remove(b);
        // After the restart the list is a then b, so the second entry is the removed b. A failed
        // open reports an error and drops that entry.
        Trigger(cmd::kRecentFirst + 1);
        QCOMPARE(ui->LastText(), QStringLiteral("Fail to open this file!"));
        QCOMPARE(ui->messages.last().caption, QStringLiteral("Error"));
        QCOMPARE(frame->RecentFiles().Files(), QStringList{QFileInfo(a).absoluteFilePath()});
    }

    void switchingOffASignalingTypeResetsItsChannels()
    {
        CRadioImage& img = RadioImage();
        PutByteOf(img, "signaling_types", 0x07);
        View().RefreshHeader();
        // Signaling nibbles 0..15 over the slots, with low bits that must stay.
        auto flagsB = [&](int slot) { return CRadioImage::SlotRecordOffset(slot) + kRecFlagsB; };
        // Slot n gets nibble n with 0x0B below it, for example 0x3B in slot 3.
        for (int slot = 0; slot < 16; ++slot) img.WriteByte(flagsB(slot), static_cast<std::uint8_t>(slot << 4 | 0x0B));
        img.WriteByte(flagsB(254), 0x3A);  // beyond every group, still reset

        QCheckBox* fiveTone = View().SignalingBox(2);
        // No answer is queued, so unticking 5-Tone is declined and the box and the channels stay
        // as they were.
        fiveTone->click();  // declined
        QVERIFY(fiveTone->isChecked());
        QCOMPARE(ui->LastText(), QStringLiteral("The channels use 5-Tone Signaling will be initialized."));
        QCOMPARE(int(img.ReadByte(flagsB(3))), 0x3B);

        ui->answers << MsgAnswer::Yes;
        fiveTone->click();
        QVERIFY(!fiveTone->isChecked());
        for (int slot = 0; slot < 16; ++slot) {
            // Nibbles of 3 and above belong to 5-Tone and drop to 0, keeping 0x0B. Nibbles 1 and 2
            // are left alone.
            const int expected = slot >= 3 ? 0x0B : (slot << 4 | 0x0B);
            QCOMPARE(int(img.ReadByte(flagsB(slot))), expected);
        }
        // Slot 254, outside every group, is reset too: 0x3A becomes 0x0A.
        QCOMPARE(int(img.ReadByte(flagsB(254))), 0x0A);
        QCOMPARE(ByteOf(img, "signaling_types"), 0x03);

        ui->answers << MsgAnswer::Yes;
        View().SignalingBox(0)->click();
        QCOMPARE(ui->LastText(), QStringLiteral("The channels use DTMF Signaling will be initialized."));
        // Unticking DTMF clears nibble 1 only: 0x1B becomes 0x0B, while 2-Tone's 0x2B stays.
        QCOMPARE(int(img.ReadByte(flagsB(1))), 0x0B);
        QCOMPARE(int(img.ReadByte(flagsB(2))), 0x2B);
        QCOMPARE(ByteOf(img, "signaling_types"), 0x02);

        // Ticking a type adds its bit back without a question: 0x02 becomes 0x03.
        View().SignalingBox(0)->click();  // on again: no question
        QCOMPARE(ByteOf(img, "signaling_types"), 0x03);
    }

    // The boxes and the catalogue's "signaling_types" (JSON, CSV, units)
    // store each value alike, and the boxes show a value the catalogue wrote.
    void signalingBoxesAgreeWithTheCatalogue()
    {
        CRadioImage& img = RadioImage();
        const char* const names[] = {"DTMF", "2-Tone", "5-Tone"};
        // For each catalogue choice, clicks only the boxes whose state differs from the text,
        // queuing Yes before each untick because unticking asks.
        for (const std::string& text : SettingChoices("signaling_types")) {
            for (int type = 0; type < 3; ++type) {
                QCheckBox* box = View().SignalingBox(type);
                const bool on = text.find(names[type]) != std::string::npos;
                if (box->isChecked() == on) continue;
                if (!on) ui->answers << MsgAnswer::Yes;  // unticking asks first
                box->click();
            }
            QCOMPARE(ReadSetting(img, "signaling_types").value_or("?"), text);
        }
        // Reverse direction: the catalogue writes each choice, and after a header refresh the
        // boxes must show it.
        for (const std::string& text : SettingChoices("signaling_types")) {
            QCOMPARE(WriteSetting(img, "signaling_types", text), std::string());
            View().RefreshHeader();
            for (int type = 0; type < 3; ++type)
                QCOMPARE(View().SignalingBox(type)->isChecked(), text.find(names[type]) != std::string::npos);
        }
        // Every queued Yes was used, so each untick asked once and no answer was left over.
        QVERIFY(ui->answers.isEmpty());
    }

    void channelTabAndAutoChannelEntry()
    {
        auto* page = qobject_cast<CChannelDlg*>(frame->PageObjects()[0]);
        QVERIFY(page);
        QVERIFY(View().Tabs()->widget(0)->isAncestorOf(page));
        QCOMPARE(frame->ChannelPage(), static_cast<IChannelPageLinks*>(page));
        // Auto Channel Entry does nothing on the default QV30DB and shows no dialog.
        Trigger(cmd::kAutoChannelEntry);  // QV30DB: nothing
        QVERIFY(ui->modalTitles.isEmpty());

        QByteArray file = DataFile(kQV30NA);
        // High nibble 1 marks DTMF signaling on the first slot, which grid row 1 shows;
        // signaling_types enables DTMF only.
        file[CRadioImage::SlotRecordOffset(0) + kRecFlagsB] = 0x10;  // DTMF signaling
        file[At("signaling_types")] = 0x01;
        const QString path = Path(QStringLiteral("narrow.qvd"));
        WriteAll(path, file);
        ui->openPaths << path;
        Trigger(cmd::kOpen);
        QCOMPARE(page->Grid().TextMatrix(1, 1), QStringLiteral("146.52000"));
        QCOMPARE(page->Grid().TextMatrix(1, 10), QStringLiteral("DTMF"));

        // The row's channel ID in the status bar is the Channel tab's: it
        // leaves with the tab and comes back with it.
        page->Grid().SetRow(1);
        page->UpdateStatusLine();
        const QString status = frame->StatusText();
        QVERIFY2(status.startsWith(QStringLiteral("Channel ID: ")), qPrintable(status));
        View().SelectTab(CQV30DAView::kTabOption2);
        // Away from the Channel tab the status bar shows "Ready"; coming back restores the row's
        // text.
        QCOMPARE(frame->StatusText(), QStringLiteral("Ready"));
        View().SelectTab(CQV30DAView::kTabChannel);
        QCOMPARE(frame->StatusText(), status);

        // Switching DTMF off shows at once in the channel grid.
        ui->answers << MsgAnswer::Yes;
        View().SignalingBox(0)->click();
        QCOMPARE(page->Grid().TextMatrix(1, 10), QStringLiteral("None"));

        // The handler presses OK on the dialog and returns its result, which runs the entry
        // without user input.
        ui->modalHandlers << [](QDialog& dialog) {
            static_cast<CAutoChannelEntry&>(dialog).OkButton()->click();
            return dialog.result();
        };
        Trigger(cmd::kAutoChannelEntry);
        // One modal dialog ran, and its title was empty.
        QCOMPARE(ui->modalTitles, QStringList{QString()});
        QCOMPARE(page->Grid().TextMatrix(16, 1), QStringLiteral("136.21250"));
        QCOMPARE(RadioImage().GroupUsed(1), 16);
    }

    // A frequency typed into a cell and not yet confirmed belongs to the
    // configuration it was typed into: a command from the toolbar or the
    // menu, which takes no focus, ends the entry first, and an entry still
    // open never lands in a configuration opened or filled meanwhile.
    void commandsEndTheEntryTypedIntoACell_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("save") << int(cmd::kSave);
        QTest::newRow("open") << int(cmd::kOpen);
        QTest::newRow("auto channel entry") << int(cmd::kAutoChannelEntry);
    }
    void commandsEndTheEntryTypedIntoACell()
    {
        QFETCH(int, command);
        // Typing needs keyboard focus, which needs the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        auto* page = qobject_cast<CChannelDlg*>(frame->PageObjects()[0]);
        const QString saved = Path(QStringLiteral("saved.qvd"));
        QFile::remove(saved);
        const QString opened = Path(QStringLiteral("opened.qvd"));
        WriteAll(opened, DataFile(kQV30NA));
        // Starts from a new QV30NA configuration; after Yes there is nothing unsaved, so clearing
        // the recorded messages leaves only what the command asks.
        ui->answers << MsgAnswer::Yes;
        View().ModelCombo()->setCurrentIndex(kQV30NA);
        emit View().ModelCombo()->activated(kQV30NA);
        ui->Clear();

        CMSFlexGrid& grid = page->Grid();
        grid.setFocus();
        grid.SetRow(3);
        grid.SetCol(1);
        // The first key opens the overlay editor on row 3, column 1, which takes the focus. The
        // rest of the typing completes the entry "150.5".
        QTest::keyClicks(&grid, QStringLiteral("1"));
        QVERIFY(page->OverlayEdit()->hasFocus());
        QTest::keyClicks(page->OverlayEdit(), QStringLiteral("50.5"));

        ui->savePaths << saved;
        ui->openPaths << opened;
        // For Open the typed entry counts as an unsaved change, so the save question is answered
        // with Discard.
        if (command == cmd::kOpen) ui->answers << MsgAnswer::Discard;  // the entry is a change
        ui->modalHandlers << [](QDialog& dialog) {
            static_cast<CAutoChannelEntry&>(dialog).OkButton()->click();
            return dialog.result();
        };
        Trigger(command);
        // Moving the focus away would end an entry still open; after the command it must no longer
        // reach the image.
        View().SelectTab(1);  // the focus moves on
        View().SelectTab(0);

        // Grid row 3 is slot index 2, so the grid and the image must agree on that row.
        const QString row3 = QString::fromStdString(RadioImage().ReadFrequency(0, 2, true));
        QCOMPARE(grid.TextMatrix(3, 1), row3);
        if (command == cmd::kSave) {
            QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
            // A save ends the entry first, so the saved slot holds the typed frequency.
            QCOMPARE(ReadAll(saved).mid(CRadioImage::SlotRecordOffset(2), 4), QByteArray::fromHex("15050000"));
        } else if (command == cmd::kOpen) {
            QCOMPARE(row3, QString());
            const int slot3 = CRadioImage::SlotRecordOffset(2);
            // Open discards the typed value: slot 2 equals the opened file's and group 1 still
            // counts one channel.
            QCOMPARE(ImageBytes().mid(slot3, kChannelRecordSize), DataFile(kQV30NA).mid(slot3, kChannelRecordSize));
            QCOMPARE(RadioImage().GroupUsed(1), 1);
        } else {
            // Auto Channel Entry ends the entry first, then fills row 3 with its own frequency.
            QCOMPARE(row3, QStringLiteral("136.05000"));
        }
    }

    // The window opens at 873 x 580 on a 1280-wide screen: a page taller than
    // that scrolls rather than being squeezed or growing the window.
    void everyPageIsWholeAtTheOpeningSize()
    {
        frame->resize(873, 580);
        // Runs the pending layout requests so that the size checks see settled geometry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(frame->size(), QSize(873, 580));
        for (int tab = 0; tab < 7; ++tab) {
            QWidget* page = frame->PageObjects()[tab];
            // A tab whose page object is absent is skipped.
            if (!page) continue;
            View().SelectTab(tab);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The page's class name is the failure message, so a failure names the page that was
            // squeezed.
            QVERIFY2(page->height() >= page->minimumSizeHint().height(), page->metaObject()->className());
            QVERIFY2(page->width() >= page->minimumSizeHint().width(), page->metaObject()->className());
        }
    }

    void ctrlZAndCtrlXSwitchTabs()
    {
        QWidget* target = View().Tabs();
        View().SelectTab(6);
        // Ctrl+X moves forward and wraps from the last tab, 6, to tab 0; Ctrl+Z moves back, from 0
        // to 6, then to 5.
        QTest::keyClick(target, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(View().CurrentTab(), 0);
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(View().CurrentTab(), 6);
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(View().CurrentTab(), 5);
        // With Shift added, Ctrl+X does not switch tabs.
        QTest::keyClick(target, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(View().CurrentTab(), 5);
    }

    void comPortMenu()
    {
        frame->BuildComPortMenu({QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS2")});
        QCOMPARE(frame->Action(cmd::kComPortFirst)->text(), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(frame->Action(cmd::kComPortFirst + 1)->text(), QStringLiteral("/dev/ttyS2"));
        // Only two ports were given, so there is no third port action.
        QVERIFY(!frame->Action(cmd::kComPortFirst + 2));

        frame->Action(cmd::kComPortFirst + 1)->trigger();
        QCOMPARE(frame->SelectedPortName(), QStringLiteral("/dev/ttyS2"));
        QVERIFY(frame->Action(cmd::kComPortFirst + 1)->isChecked());
        QVERIFY(!frame->Action(cmd::kComPortFirst)->isChecked());

        // A new port before it keeps the selection on the same port.
        frame->OnDeviceChange({QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS2")});
        // Selection follows the port's name: inserting /dev/ttyACM0 before it moves /dev/ttyS2
        // from index 1 to 2.
        QCOMPARE(frame->SelectedPortIndex(), 2);
        QCOMPARE(frame->SelectedPortName(), QStringLiteral("/dev/ttyS2"));
        QVERIFY(frame->Action(cmd::kComPortFirst + 2)->isChecked());

        // Unplugged: kept by its name and shown as missing; nothing else is
        // chosen for it and the profile keeps its index.
        frame->OnDeviceChange({QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyS0")});
        QSettings profile(QSettings::NativeFormat, QSettings::UserScope,
                          QStringLiteral("Programmer for KORVA K900 Series"), QStringLiteral("QV30DA"));
        QCOMPARE(frame->SelectedPortName(), QStringLiteral("/dev/ttyS2"));
        QVERIFY(frame->PortMissing());
        QCOMPARE(frame->Action(cmd::kComPortMissing)->text(), QStringLiteral("/dev/ttyS2 (missing)"));
        QVERIFY(frame->Action(cmd::kComPortMissing)->isChecked());
        QVERIFY(!frame->Action(cmd::kComPortFirst)->isChecked() && !frame->Action(cmd::kComPortFirst + 1)->isChecked());
        // While the port is missing, the stored index stays at its last value, 2.
        QCOMPARE(profile.value(QStringLiteral("Settings/COM Port")).toInt(), 2);
        QVERIFY(frame->MissingPortNote().startsWith(QStringLiteral("/dev/ttyS2 is not connected.")));

        // Plugged in again, at another place: chosen again.
        frame->OnDeviceChange({QStringLiteral("/dev/ttyS2"), QStringLiteral("/dev/ttyACM0")});
        QCOMPARE(frame->SelectedPortIndex(), 0);
        QVERIFY(frame->Action(cmd::kComPortFirst)->isChecked());
        // Once the port is back, the missing-port entry is removed.
        QVERIFY(!frame->Action(cmd::kComPortMissing));
        QVERIFY(frame->MissingPortNote().isEmpty());
        // The frame wrote through its own QSettings object; sync reloads what it stored before the
        // value is read.
        profile.sync();
        QCOMPARE(profile.value(QStringLiteral("Settings/COM Port")).toInt(), 0);

        // A new start finds it by its name, unplugged or not.
        frame.reset();
        frame = std::make_unique<CMainFrame>();
        // After a restart the stored port is matched by name, so it is reported missing rather
        // than replaced by /dev/ttyACM0.
        frame->OnDeviceChange({QStringLiteral("/dev/ttyACM0")});
        QCOMPARE(frame->SelectedPortName(), QStringLiteral("/dev/ttyS2"));
        QVERIFY(frame->PortMissing());
        frame->OnDeviceChange({QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyS2")});
        QCOMPARE(frame->SelectedPortIndex(), 1);
    }

    void exitAsks()
    {
        // No answer is queued, so the exit question is declined, close() returns false and the
        // window stays visible.
        QVERIFY(!frame->close());
        QCOMPARE(ui->LastText(), QStringLiteral("Do you wish to exit ?"));
        QCOMPARE(ui->messages.last().caption, QStringLiteral("Warning"));
        QVERIFY(frame->isVisible());
        ui->answers << MsgAnswer::Yes;
        QVERIFY(frame->close());
    }

    void helpOpensTheManual()
    {
        const QString old = QDir::currentPath();
        // The manual is looked up in the current directory, which is restored before the compare
        // so a failing check cannot leave it changed.
        QDir::setCurrent(dir.path());
        WriteAll(Path(QStringLiteral("help.chm")), "manual");
        Trigger(cmd::kHelp);
        QDir::setCurrent(old);
        QCOMPARE(ui->openedDocuments, QStringList{QDir(dir.path()).filePath(QStringLiteral("help.chm"))});
    }

    // Without a browser the manual that comes with the program opens in a
    // window of its own; a manual that is not HTML is reported.
    void withoutABrowserTheManualOpensHere()
    {
        ui->documentsOpen = false;
        // Reads the source tree from the K900_SOURCE_DIR environment variable, which the test
        // needs.
        const QString manual = qEnvironmentVariable("K900_SOURCE_DIR") + QStringLiteral("/doc/manual/index.html");
        QVERIFY(QFileInfo::exists(manual));
        frame->OpenManual(manual);
        QVERIFY(ui->messages.isEmpty());
        auto* window = frame->findChild<QDialog*>(QStringLiteral("manualWindow"));
        QVERIFY(window && window->isVisible());
        auto* browser = window->findChild<QTextBrowser*>();
        QVERIFY(browser->toPlainText().contains(QStringLiteral("QV30DA, QV30DB and QV30NA work in 136~174 MHz")));
        window->close();

        WriteAll(Path(QStringLiteral("help.chm")), "manual");
        // A file that is not HTML gives exactly one message beginning "The help file ".
        frame->OpenManual(Path(QStringLiteral("help.chm")));
        QCOMPARE(ui->messages.size(), 1);
        QVERIFY(ui->LastText().startsWith(QStringLiteral("The help file ")));
    }

    void oneInstanceAtATime()
    {
        // A name that includes the process id keeps this lock apart from any other run.
        const QString name = QStringLiteral("test-%1").arg(QCoreApplication::applicationPid());
        CSingleInstance first(name);
        QVERIFY(first.TryAcquire());
        CSingleInstance second(name);
        QVERIFY(!second.TryAcquire());
    }

    void aCrashedInstanceDoesNotBlock()
    {
        // The real program holds the lock while it runs; killed, it leaves none.
        QProcess program;
        // Passes the program's error output through to this test's output.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(K900_PROGRAMMER_PATH), {});
        QVERIFY(program.waitForStarted());
        // The probe is made before the kill, so it is the object that must acquire once the
        // program has gone.
        CSingleInstance probe;
        // Polls for up to 20 seconds until the started program holds the lock, since it takes time
        // to start.
        QTRY_VERIFY_WITH_TIMEOUT(!CSingleInstance().TryAcquire(), 20000);
        program.kill();
        program.waitForFinished();
        QVERIFY(probe.TryAcquire());
    }
};

// Generates main with an application object; the moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_MAIN(TestMainFrame)
#include "tst_MainFrame.moc"
