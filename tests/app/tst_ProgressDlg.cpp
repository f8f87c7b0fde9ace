// The Program Window against the virtual radio on a pseudo-terminal, opened
// through the main frame's commands.
#include "app/MainFrm.h"
#include "app/QV30DADoc.h"
#include "app/ProgressDlg.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "cli/VirtualRadio.h"
#include "image/RadioImage.h"
#include "qtlink/QtSession.h"
#include "tests/fixtures/LedgerEntries.h"
#include "ui/Profile.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/link/HostileLine.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/TestFiles.h"

#include <QtTest>
#include <QCheckBox>
#include <QPushButton>

#include <memory>

using namespace k900;
using namespace k900::test;

// Tests the Program Window by driving the main frame's commands against a CVirtualRadio, and
// checks the results through the ledger, the backups folder and the scripted ui's records.
// `frame`, `ui`, MakeFrame, DropFrame and RadioImage come from the CMainFrameUnderTest fixture.
class TestProgressDlg : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    // One virtual radio per test, made by StartRadio or by failedLedgerLinesSayWhy. cleanup resets
    // it only after DropFrame has removed the frame.
    std::unique_ptr<CVirtualRadio> radio;
    // A fresh temporary folder for each test, made in init. XDG_DATA_HOME and XDG_STATE_HOME point
    // into it, so the backups and ledger paths below always lie inside it.
    std::unique_ptr<QTemporaryDir> records;

    // Returns the file names in the backups folder, sorted by name. A folder that does not exist
    // yet gives an empty list, as QDir does.
    QStringList Backups() const
    {
        return QDir(records->filePath(QStringLiteral("data/k900/backups"))).entryList(QDir::Files, QDir::Name);
    }

    // Parses the ledger file through test::LedgerEntries. verifyAfterWrite and
    // failedLedgerLinesSayWhy compare its entries one by one.
    std::vector<LedgerEntry> Ledger() const
    {
        return test::LedgerEntries(records->filePath(QStringLiteral("data/k900/ledger.jsonl")).toStdString());
    }

    // Runs the command; the Program Window is handed to work.
    void Program(int command, const std::function<void(CProgressDlg&)>& work)
    {
        // Queues a handler on the scripted ui. It receives the opened modal, runs `work` on it,
        // and returns the dialog's own result as the modal's result. The reference dynamic_cast
        // throws std::bad_cast if the modal is not a CProgressDlg.
        ui->modalHandlers << [work](QDialog& d) {
            auto& dialog = dynamic_cast<CProgressDlg&>(d);
            work(dialog);
            return dialog.result();
        };
        // `work` runs while this trigger opens the modal, so the checks after Program see the
        // state the dialog left.
        frame->Action(command)->trigger();
    }

    // `pace` is passed straight to the radio. With `choose` false the COM Port menu is left as it
    // is, as aPortThatComesAfterStartIsTheTickedOne needs.
    void StartRadio(int model, bool pace = false, bool choose = true)
    {
        radio = std::make_unique<CVirtualRadio>();
        radio->responder.MakeNew(model, 0x19);
        radio->pace = pace;
        int error = 0;
        // QVERIFY returns from StartRadio only. On failure, the calling test goes on with the
        // failure already recorded.
        QVERIFY(radio->Start(error));
        if (!choose) return;
        // The menu holds only the radio's port, and entry 0 picks it.
        frame->BuildComPortMenu({QString::fromStdString(radio->PortPath())});
        frame->SelectPort(0);
    }

    // Group 1 with two channels, in the main frame's image.
    static void SomeChannels()
    {
        // Writes straight into the frame's image; the pages are not reloaded here.
        // refusalsAndFailures skips this for its "empty" row, which expects "The empty group
        // exists."
        CRadioImage& image = RadioImage();
        image.WriteFrequency(0, 0, true, "146.52000");
        image.WriteFrequency(0, 1, true, "147.00000");
        image.WriteChannelName(0, 0, "CALL");
        image.SetGroupUsed(1, 2);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Backups and traces go to folders of this test's own.
        records = std::make_unique<QTemporaryDir>();
        // Set before MakeFrame, so the frame made next resolves its backup and ledger folders
        // inside `records`.
        qputenv("XDG_DATA_HOME", records->filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_STATE_HOME", records->filePath(QStringLiteral("state")).toLocal8Bit());
        // Each test starts with Verify after write off, so a write reads back only when a test
        // ticks VerifyBox. verifyAfterWrite checks that this becomes 1 afterwards.
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Verify after write"), 0);
        MakeFrame();
        frame->show();
    }

    void cleanup()
    {
        DropFrame();
        radio.reset();
    }

    // Each row must open exactly one modal, titled "Program Window". No handler is queued, so the
    // dialog's buttons are never clicked.
    void commandsOpenTheProgramWindow_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("Program") << cmd::kProgram;
        QTest::newRow("Write") << cmd::kWrite;
        QTest::newRow("Read") << cmd::kRead;
    }
    void commandsOpenTheProgramWindow()
    {
        QFETCH(int, command);
        QVERIFY(frame->Action(command)->isEnabled());
        frame->Action(command)->trigger();
        QCOMPARE(ui->modalTitles, QStringList{QStringLiteral("Program Window")});
    }

    void writeThenReadBack()
    {
        StartRadio(kQV30DB);
        SomeChannels();
        Program(cmd::kWrite, [this](CProgressDlg& d) {
            // During the write, Read and Close are disabled and the status reads "Writing...".
            d.WriteButton()->click();
            QCOMPARE(frame->StatusText(), QStringLiteral("Writing..."));
            QVERIFY(!d.ReadButton()->isEnabled() && !d.CloseButton()->isEnabled());
            // QTRY_VERIFY_WITH_TIMEOUT processes events while it polls, for up to 20 s, so the
            // session can run.
            QTRY_VERIFY_WITH_TIMEOUT(!d.Session().Running(), 20000);
            QCOMPARE(d.LogText(),
                     QStringLiteral("Start to write\r\nSending data to the transceiver\r\nEnd of writing"));
            QVERIFY(d.CloseButton()->isEnabled());
            // Once the session ends, the link is closed while the dialog is still open.
            QVERIFY(!d.QtSession().Link().IsOpen());
        });
        // Back to Ready after the modal returns. No message box may have been shown.
        QCOMPARE(frame->StatusText(), QStringLiteral("Ready"));
        QVERIFY(ui->messages.isEmpty());
        const auto memory = radio->Memory();
        // All but the firmware version, which stays the radio's.
        QVERIFY(std::equal(memory.begin() + 1, memory.begin() + 336 + 25 * 16, RadioImage().ImageData() + 1));
        // The radio holds it; no file does.
        QVERIFY(frame->IsModified());
        // The status names both states: still modified, and written to radio.
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("Untitled (modified), written to radio"));

        // Change the program's copy: a read asks first, and Cancel reads nothing.
        RadioImage().WriteChannelName(0, 0, "OTHER");
        // Tab 3 is selected here so the check further down, CurrentTab() == 0, shows that the read
        // moved the view.
        View().SelectTab(3);
        Program(cmd::kRead, [](CProgressDlg& d) {
            d.ReadButton()->click();
            // The Cancel answer stops the read before the session starts, so nothing is logged.
            QVERIFY(!d.Session().Running());
            QVERIFY(d.LogText().isEmpty());
        });
        // Exactly one question was asked, and the edited name survives.
        QCOMPARE(ui->Texts(), QStringList{QStringLiteral("Save changes?")});
        QCOMPARE(RadioImage().ReadChannelName(0, 0), std::string("OTHER"));

        // Discard: the read brings the radio's back, as a step that Undo takes back.
        ui->Clear();
        // Answers the "Save changes?" question with Discard, so the read goes ahead.
        ui->answers << MsgAnswer::Discard;
        Program(cmd::kRead, [](CProgressDlg& d) {
            d.ReadButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!d.Session().Running(), 20000);
            QVERIFY(d.LogText().endsWith(QStringLiteral("\r\nEnd of reading")));
        });
        QCOMPARE(ui->modalTitles.size(), 1);
        QCOMPARE(RadioImage().ReadChannelName(0, 0), std::string("CALL"));
        QCOMPARE(View().CurrentTab(), 0);
        // One backup of what was sent, one of what came back.
        const QStringList backups = Backups();
        // Two backups: the write above saved what it sent, and this read saved what came back.
        QCOMPARE(backups.size(), 2);
        QCOMPARE(backups.filter(QStringLiteral("-write.qvd")).size(), 1);
        QCOMPARE(backups.filter(QStringLiteral("-read.qvd")).size(), 1);
        QFile read(records->filePath(QStringLiteral("data/k900/backups/")) + backups.filter(QStringLiteral("-read.qvd"))[0]);
        QVERIFY(read.open(QIODevice::ReadOnly));
        // The read backup matches the whole image, kImageSize bytes, byte 0 included. The write
        // check above skips that byte.
        QVERIFY(read.readAll() == QByteArray(reinterpret_cast<const char*>(RadioImage().ImageData()), kImageSize));
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("Read from radio"));
        // A read leaves the document unmodified. Undo restores "OTHER" and sets it modified again,
        // and Redo brings "CALL" back.
        QVERIFY(!frame->IsModified());
        frame->Action(cmd::kUndo)->trigger();
        QCOMPARE(RadioImage().ReadChannelName(0, 0), std::string("OTHER"));
        QVERIFY(frame->IsModified());
        frame->Action(cmd::kRedo)->trigger();
        QCOMPARE(RadioImage().ReadChannelName(0, 0), std::string("CALL"));
    }

    // The file and the radio are two places: a write, verified or not, leaves
    // an edit unsaved, and Exit asks about it.
    void aWriteLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<bool>("faulty");
        // Rows cover a plain write, a verified write, a verify against a radio that stores a byte
        // wrong, and an unedited file.
        QTest::newRow("edited, written") << true << false << false;
        QTest::newRow("edited, verified") << true << true << false;
        QTest::newRow("edited, verify failed") << true << true << true;
        QTest::newRow("as opened, written") << false << false << false;
    }
    void aWriteLeavesTheFileAsItWas()
    {
        QFETCH(bool, edited);
        QFETCH(bool, verify);
        QFETCH(bool, faulty);
        StartRadio(kQV30DB);
        // The radio stores a wrong byte at kChannelArea + 1, which makes the verify fail.
        if (faulty) radio->responder.faults.storeWrong = {kChannelArea + 1};
        test::MakeOneChannelConfiguration(RadioImage(), kQV30DB, "146.52000");
        const QString path = records->filePath(QStringLiteral("five.qvd"));
        // The configuration is saved as five.qvd and opened, so the document has a file name
        // before any edit.
        QVERIFY(CQV30DADoc::WriteDataFile(path, RadioImage().ImageData(), kImageSize).ok);
        DiscardUnsavedChanges();
        View().OpenDataFile(path);
        if (edited) {
            RadioImage().WriteChannelName(0, 0, "EDIT");
            // ConfigurationChanged is what marks the frame modified after a direct image edit.
            frame->ConfigurationChanged();
        }
        Program(cmd::kWrite, [verify](CProgressDlg& d) {
            d.VerifyBox()->setChecked(verify);
            d.WriteButton()->click();
            // Also waits for Write to be enabled again. That happens after a verify pass as well
            // as after a plain write.
            QTRY_VERIFY_WITH_TIMEOUT(!d.Session().Running() && d.WriteButton()->isEnabled(), 20000);
        });
        // Modified follows only `edited`. Neither verifying nor a failed verify changes it.
        QCOMPARE(frame->IsModified(), edited);
        QCOMPARE(frame->DocumentStatusText(),
                 edited ? QStringLiteral("five.qvd (modified), written to radio") : QStringLiteral("five.qvd, written to radio"));
        ui->Clear();
        // Yes answers the exit question. No answer is queued for "Save changes?", so with an edit
        // the close stops and the frame stays visible. Without an edit, no question is asked and
        // the frame closes.
        ui->answers << MsgAnswer::Yes;   // exit; then Save changes? is cancelled
        frame->close();
        QCOMPARE(ui->Texts().contains(QStringLiteral("Save changes?")), edited);
        QCOMPARE(frame->isVisible(), edited);
        // Another edit: no longer what the radio holds.
        if (edited) {
            RadioImage().WriteChannelName(0, 1, "MORE");
            frame->ConfigurationChanged();
            // A further edit drops "written to radio" from the status.
            QCOMPARE(frame->DocumentStatusText(), QStringLiteral("five.qvd (modified)"));
        }
    }

    // Started before the cable was plugged in: the port that comes then, ticked
    // at the stored place of the COM Port menu, is the one Write uses.
    void aPortThatComesAfterStartIsTheTickedOne()
    {
        // Drops init's frame so the profile values below are in place before the next MakeFrame
        // reads them.
        DropFrame();
        // As at the first start: entry 1, no port chosen by name.
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("COM Port"), 1);
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("COM Port Name"), QString());
        // XDG_RUNTIME_DIR points at this test's folder.
        qputenv("XDG_RUNTIME_DIR", records->path().toLocal8Bit());   // no virtual ports of other programs
        MakeFrame();
        frame->show();
        // The test needs entry 1 to be empty at start. A machine with a real port there makes the
        // test skip.
        if (!frame->SelectedPortName().isEmpty()) QSKIP("this machine has a serial port at entry 1 already");
        // An empty device list first, then the radio is started without touching the menu.
        frame->OnDeviceChange({});
        StartRadio(kQV30DB, false, false);
        const QString port = QString::fromStdString(radio->PortPath());
        // The radio's port arrives second, at menu entry 1. That is the stored COM Port entry, so
        // it becomes ticked and selected.
        frame->OnDeviceChange({QStringLiteral("/dev/k900-other"), port});
        QVERIFY(frame->Action(cmd::kComPortFirst + 1)->isChecked());
        QCOMPARE(frame->SelectedPortName(), port);
        SomeChannels();
        Program(cmd::kWrite, [](CProgressDlg& d) {
            d.WriteButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!d.Session().Running(), 20000);
            QVERIFY(d.LogText().endsWith(QStringLiteral("End of writing")));
        });
        QVERIFY(ui->messages.isEmpty());
        // And it stays chosen by its name when another port comes before it.
        frame->OnDeviceChange({QStringLiteral("/dev/k900-first"), QStringLiteral("/dev/k900-other"), port});
        QCOMPARE(frame->SelectedPortName(), port);
        QVERIFY(frame->Action(cmd::kComPortFirst + 2)->isChecked());
    }

    // Save Log keeps the log and, below it, the trace of the line.
    void saveLogKeepsTheTrace()
    {
        StartRadio(kQV30DB);
        // The drop fault makes the radio miss one frame. The log then shows "Retry.." and the
        // trace shows "time-out 1".
        radio->responder.faults.drop = {4};
        const QString path = records->filePath(QStringLiteral("session.log"));
        // The scripted save dialog answers with this path.
        ui->savePaths << path;
        Program(cmd::kRead, [](CProgressDlg& d) {
            d.ReadButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!d.Session().Running(), 20000);
            d.SaveLogButton()->click();
        });
        QFile log(path);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // The saved file uses "\n" line ends, where LogText uses "\r\n".
        QVERIFY(text.startsWith(QStringLiteral("Start to read\nReceiving data from the transceiver\nRetry..\n")));
        QVERIFY(text.contains(QStringLiteral("\n# k900 trace: read, ")));
        QVERIFY(text.contains(QStringLiteral(" ! time-out 1, sending again\n")));
    }

    // "Verify after write" reads the radio back; a difference is named in
    // the log and in a message. The choice is remembered.
    void verifyAfterWrite_data()
    {
        QTest::addColumn<bool>("faulty");
        QTest::newRow("sound radio") << false;
        QTest::newRow("radio that stores a byte wrong") << true;
    }
    void verifyAfterWrite()
    {
        QFETCH(bool, faulty);
        StartRadio(kQV30DB);
        if (faulty) radio->responder.faults.storeWrong = {kChannelArea + 1};
        test::MakeOneChannelConfiguration(RadioImage(), kQV30DB, "146.52000");
        // The image was changed directly, so the pages are reloaded before the write.
        View().ReloadPages();
        QString log;
        Program(cmd::kWrite, [&log](CProgressDlg& d) {
            d.VerifyBox()->setChecked(true);
            d.WriteButton()->click();
            // Waits first for the read-back line, then for the whole session to end, each for up
            // to 20 s.
            QTRY_VERIFY_WITH_TIMEOUT(d.LogText().contains(QStringLiteral("Reading back to verify")), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!d.Session().Running(), 20000);
            log = d.LogText();
        });
        QVERIFY(log.startsWith(QStringLiteral("Start to write\r\nSending data to the transceiver\r\nEnd of writing"
                                              "\r\nReading back to verify\r\nReceiving data from the transceiver"
                                              "\r\nEnd of reading\r\n")));
        // "Verified." ends the log only for the sound radio.
        QCOMPARE(log.endsWith(QStringLiteral("\r\nVerified.")), !faulty);
        // The program's configuration is what it was after the write.
        QCOMPARE(RadioImage().ReadFrequency(0, 0, true), std::string("146.52000"));
        QCOMPARE(frame->DocumentStatusText(), QStringLiteral("Untitled (modified), written to radio"));
        QCOMPARE(ProfileInt(QStringLiteral("Settings"), QStringLiteral("Verify after write"), 0), 1);
        // The ledger holds the write and its check, not a plain read.
        QStringList ledger;
        for (const LedgerEntry& e : Ledger())
            ledger << QString::fromStdString(e.operation + " " + e.result + (e.details.empty() ? "" : " " + e.details[0]));
        QCOMPARE(ledger, (QStringList{QStringLiteral("write ok"),
                                      faulty ? QStringLiteral("verify differs groups[0].channels[0].rx")
                                             : QStringLiteral("verify ok")}));
        if (!faulty) {
            QVERIFY(ui->messages.isEmpty());
            return;
        }
        // The faulty row shows exactly one message, captioned Error. It names the field as the
        // pages show it; the ledger uses the stable path.
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages[0].caption, QStringLiteral("Error"));
        // In the pages' words; the ledger above keeps the stable name.
        QVERIFY2(ui->messages[0].text.contains(
                     QStringLiteral("\nGroup 1, channel 1: RX Freq.: radio 146.42000, sent 146.52000\n")),
                 qPrintable(ui->messages[0].text));
        QVERIFY(log.contains(QStringLiteral("\r\nGroup 1, channel 1: RX Freq.: radio 146.42000, sent 146.52000")));
    }

    void helpOpensTheBackupsFolder()
    {
        // The command creates the backups folder and hands its path to the desktop opener.
        frame->Action(cmd::kOpenBackups)->trigger();
        const QString folder = records->filePath(QStringLiteral("data/k900/backups"));
        QCOMPARE(ui->openedDocuments, QStringList{folder});
        QVERIFY(QFileInfo(folder).isDir());
    }

    // When the folder cannot be shown, the message says why.
    void backupsFolderThatCannotBeOpened_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QString>("why");
        QTest::newRow("a file where the folder goes") << true << "%1 cannot be made: Not a directory";
        QTest::newRow("no program to show it")
            << false << "No program of the desktop took it (xdg-open): open the folder in a file manager.";
    }
    void backupsFolderThatCannotBeOpened()
    {
        QFETCH(bool, blocked);
        QFETCH(QString, why);
        const QString data = records->filePath(QStringLiteral("data"));
        // A file at the data path means the folder below it cannot be created.
        if (blocked) WriteAll(data, "not a folder");
        // Makes the scripted desktop opener refuse, for the row where the folder does exist.
        ui->documentsOpen = false;
        frame->Action(cmd::kOpenBackups)->trigger();
        const QString folder = data + QStringLiteral("/k900/backups");
        // Only the blocked row's reason holds %1, and it gets the folder path.
        if (why.contains(QLatin1String("%1"))) why = why.arg(folder);
        QCOMPARE(ui->Texts(), QStringList{QStringLiteral("The backups folder %1 could not be opened.\n").arg(folder) + why});
        // When blocked, nothing reaches the opener. Otherwise the opener was asked and refused.
        QCOMPARE(ui->openedDocuments.isEmpty(), blocked);
    }

    void refusalsAndFailures_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::newRow("empty group") << "empty" << "The empty group exists." << "Error";
        QTest::newRow("no port") << "noport"
                                 << "Failed to open COM port.\n/dev/k900-no-such-port: No such file or directory"
                                 << "Error";
        QTest::newRow("none chosen") << "none"
                                     << "Failed to open COM port.\nNo port is chosen: choose one in the COM Port menu."
                                     << "Error";
        QTest::newRow("unplugged port") << "unplugged"
                                        << "Failed to open COM port.\n/dev/k900-gone: No such file or directory\n\n"
                                           "/dev/k900-gone is not connected. Plug the cable in again, or choose another "
                                           "port in the COM Port menu."
                                        << "Error";
        QTest::newRow("another model") << "model" << "Please check model information." << "Model Check Error";
    }
    void refusalsAndFailures()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        // The "model" row starts a QU30DA radio, while the configuration is meant for a QV30DB. It
        // expects a "Model Check Error".
        StartRadio(setup == QLatin1String("model") ? kQU30DA : kQV30DB);
        if (setup != QLatin1String("empty")) SomeChannels();
        // The comma operator runs both calls under the one `if`.
        if (setup == QLatin1String("noport")) frame->BuildComPortMenu({QStringLiteral("/dev/k900-no-such-port")}), frame->SelectPort(0);
        // An empty menu, so SelectPort(0) leaves no port chosen.
        if (setup == QLatin1String("none")) frame->BuildComPortMenu({}), frame->SelectPort(0);
        if (setup == QLatin1String("unplugged")) {
            frame->BuildComPortMenu({QStringLiteral("/dev/k900-gone")});
            frame->SelectPort(0);
            // The chosen port vanishes from the device list, which adds the "is not connected"
            // paragraph to the message.
            frame->OnDeviceChange({});
        }
        Program(cmd::kWrite, [](CProgressDlg& d) {
            d.WriteButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!d.Session().Running(), 10000);
            // After a refusal, Write is enabled again and exactly one Error message was shown.
            QVERIFY(d.WriteButton()->isEnabled());
        });
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages[0].text, message);
        QCOMPARE(ui->messages[0].caption, caption);
        QCOMPARE(ui->messages[0].icon, MsgIcon::Error);
    }

    // A write that failed leaves a ledger line that says why.
    void failedLedgerLinesSayWhy_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("details");
        QTest::newRow("no answer") << "silent" << "failed" << QStringList{"no answer from the radio"};
        QTest::newRow("another model") << "model" << "model mismatch"
                                       << QStringList{"the radio is a QU30DA, the configuration is for a QV30DB"};
        QTest::newRow("stopped midway")
            << "stopped" << "cancelled"
            << QStringList{"stopped before the end", "The transceiver now holds an incomplete configuration. Write the "
                                                     "configuration again before using it."};
    }
    void failedLedgerLinesSayWhy()
    {
        QFETCH(QString, setup);
        QFETCH(QString, result);
        QFETCH(QStringList, details);
        // The radio is built by hand instead of through StartRadio, so `silent` and `pace` are set
        // before Start.
        radio = std::make_unique<CVirtualRadio>();
        radio->responder.MakeNew(setup == QLatin1String("model") ? kQU30DA : kQV30DB, 0x19);
        radio->responder.faults.silent = setup == QLatin1String("silent");
        // Only the "stopped" row sets `pace`, so the Escape below lands while data is still being
        // sent.
        radio->pace = setup == QLatin1String("stopped");
        int error = 0;
        QVERIFY(radio->Start(error));
        frame->BuildComPortMenu({QString::fromStdString(radio->PortPath())});
        frame->SelectPort(0);
        SomeChannels();
        Program(cmd::kWrite, [&setup](CProgressDlg& d) {
            d.WriteButton()->click();
            if (setup == QLatin1String("stopped")) {
                QTRY_VERIFY_WITH_TIMEOUT(d.LogText().contains(QStringLiteral("Sending data")), 10000);
                QTest::keyClick(&d, Qt::Key_Escape);
            }
            // Up to 30 s, which is longer than the other waits.
            QTRY_VERIFY_WITH_TIMEOUT(!d.Session().Running(), 30000);
        });
        const std::vector<LedgerEntry> ledger = Ledger();
        // A radio that never answered was never reached: no ledger line.
        if (setup == QLatin1String("silent")) {
            QVERIFY(ledger.empty());
            return;
        }
        QCOMPARE(ledger.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(ledger[0].result), result);
        QStringList got;
        for (const std::string& d : ledger[0].details) got << QString::fromStdString(d);
        QCOMPARE(got, details);
    }

    // Escape or the window's close button while a write runs: the session
    // ends first, with the end frame, and the port is closed.
    void closingEndsTheSession()
    {
        // `pace` is on, so the write is still sending when Escape arrives.
        StartRadio(kQV30DB, true);
        SomeChannels();
        Program(cmd::kWrite, [this](CProgressDlg& d) {
            d.WriteButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(d.LogText().contains(QStringLiteral("Sending data")), 10000);
            QTest::keyClick(&d, Qt::Key_Escape);
            // Straight after Escape, without waiting, the session is over and the link closed. The
            // end frame the radio counts may arrive later, hence QTRY_COMPARE.
            QVERIFY(!d.Session().Running());
            QVERIFY(!d.QtSession().Link().IsOpen());
            QTRY_COMPARE(radio->responder.EndFramesReceived(), 1);
        });
        // The frame's status returns to Ready after the cut-short write.
        QCOMPARE(frame->StatusText(), QStringLiteral("Ready"));
    }

private:
    // Dereferences frame->View(). Valid only between MakeFrame and DropFrame.
    CQV30DAView& View() { return *frame->View(); }
};

// QTEST_MAIN supplies main(). The .moc include below is needed because this Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TestProgressDlg)
#include "tst_ProgressDlg.moc"
