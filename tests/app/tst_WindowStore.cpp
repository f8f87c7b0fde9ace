// The windows' own sessions in a workshop store, a real PostgreSQL server,
// against the virtual radio: the Program Window's write, verify and read and
// the Fleet window's job leave their sessions and images in the store, named
// by bench and operator; a server that is stopped or cannot be reached stops
// no session, says so once, and the records that waited reach the store
// after it is back, each once.
#include "app/FleetDlg.h"
#include "app/MainFrm.h"
#include "app/ProgressDlg.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "cli/VirtualRadio.h"
#include "image/RadioImage.h"
#include "store/Outbox.h"
#include "store/PgStore.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/PgTestServer.h"
#include "tests/link/HostileLine.h"
#include "ui/Profile.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace k900;
using namespace k900::test;

class TestWindowStore : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT

    std::unique_ptr<CPgTestServer> server;
    std::unique_ptr<QTemporaryDir> dir;
    QString address;
    std::unique_ptr<CVirtualRadio> radio;
    bool serverStopped = false;   // by a test that failed before it started it again

    // The sessions in the store, oldest first: "operation result bench
    // operator", and " image" when the store holds the bytes that moved.
    QStringList StoredSessions()
    {
        StoreFailure failure;
        std::string error;
        const auto db = CPgConnection::Open(address.toStdString(), failure, error);
        if (!db) return {QString::fromStdString("no connection: " + error)};
        const CPgResult rows = db->Exec(
            "SELECT s.operation, s.result, s.bench, s.operator, i.sha256 IS NOT NULL FROM sessions s "
            "LEFT JOIN images i USING (sha256) ORDER BY s.time, s.recorded, s.id");
        QStringList sessions;
        for (int r = 0; r < rows.Rows(); ++r)
            sessions << QString::fromStdString(rows.Text(r, 0) + " " + rows.Text(r, 1) + " " + rows.Text(r, 2) + " " +
                                               rows.Text(r, 3) + (rows.Text(r, 4) == "t" ? " image" : ""));
        return sessions;
    }

    static QString Session(const char* operation)
    {
        return QStringLiteral("%1 ok %2 %3 image")
            .arg(QLatin1String(operation), QString::fromStdString(BenchName()), QString::fromStdString(LoginName()));
    }

    static int Waiting() { return WaitingInOutbox(OutboxFolder()); }

    void StartRadio()
    {
        radio = std::make_unique<CVirtualRadio>();
        radio->responder.MakeNew(kQV30DB, 0x19);
        int error = 0;
        QVERIFY(radio->Start(error));
        frame->BuildComPortMenu({QString::fromStdString(radio->PortPath())});
        frame->SelectPort(0);
    }

    // Runs the Program Window's command and its session to the end; the log,
    // once it holds expected (what the store has to say comes from its own
    // thread, after the session), else a moment after the session.
    QString Program(int command, bool verify = false, const QString& expected = {})
    {
        QString log;
        ui->modalHandlers << [&log, command, verify, expected](QDialog& d) {
            auto& dialog = dynamic_cast<CProgressDlg&>(d);
            dialog.VerifyBox()->setChecked(verify);
            (command == cmd::kWrite ? dialog.WriteButton() : dialog.ReadButton())->click();
            [&] { QTRY_VERIFY_WITH_TIMEOUT(!dialog.Session().Running() && dialog.CloseButton()->isEnabled(), 20000); }();
            if (expected.isEmpty()) QTest::qWait(300);
            else [&] { QTRY_VERIFY_WITH_TIMEOUT(dialog.LogText().contains(expected), 20000); }();
            QTest::qWait(100);
            log = dialog.LogText();
            return dialog.result();
        };
        frame->Action(command)->trigger();
        return log;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        server = std::make_unique<CPgTestServer>();
        if (!server->Ready()) QSKIP(qPrintable(server->Why()));
        address = server->NewDatabase(QStringLiteral("k900_window_sessions"));
        QVERIFY2(!address.isEmpty(), qPrintable(server->Why()));
        StoreFailure failure;
        std::string error;
        const auto store = CPgStore::Open(address.toStdString(), failure, error, true);
        QVERIFY2(store && store->Init(failure, error) == KnownSchemaVersion(), error.c_str());
        // One outbox for the whole run, as a program has.
        dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", dir->filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_STATE_HOME", dir->filePath(QStringLiteral("state")).toLocal8Bit());
        qputenv("K900_STORE", address.toUtf8());
    }

    void init()
    {
        MakeFrame();
        frame->show();
        StartRadio();
    }

    void cleanup()
    {
        DropFrame();
        radio.reset();
        if (serverStopped) serverStopped = !server->Start();
    }

    // A write verified and a read: each session in the store with this
    // machine as the bench and the login as the operator, the images with
    // them; backups stay in the local folder, the ledger file is not written.
    void writeVerifyAndReadRecordInTheStore()
    {
        test::MakeOneChannelConfiguration(RadioImage(), kQV30DB, "146.52000");
        QVERIFY(Program(cmd::kWrite, true).contains(QStringLiteral("End of writing")));
        DiscardUnsavedChanges();
        QVERIFY(Program(cmd::kRead).endsWith(QStringLiteral("End of reading")));
        QTRY_COMPARE_WITH_TIMEOUT(StoredSessions(), (QStringList{Session("write"), Session("verify"), Session("read")}),
                                  20000);
        QCOMPARE(Waiting(), 0);
        QCOMPARE(QDir(dir->filePath(QStringLiteral("data/k900/backups"))).entryList(QDir::Files).size(), 3);
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("data/k900/ledger.jsonl"))));
    }

    // The server stopped: the read goes on and ends as always, the window
    // says once that the store is away; the record waits and reaches the
    // store once the server is back, by itself and only once.
    void serverAwayStopsNoSession()
    {
        if (server->SocketFolder().isEmpty()) QSKIP("the server's folder is not known: it cannot be stopped");
        const int before = int(StoredSessions().size());
        QVERIFY(server->Stop());
        serverStopped = true;
        const QString log = Program(cmd::kRead, false, QStringLiteral("The store is away"));
        QVERIFY2(log.contains(QStringLiteral("End of reading\r\nThe store is away")), qPrintable(log));
        QCOMPARE(log.count(QStringLiteral("The store is away")), 1);
        QCOMPARE(Waiting(), 1);
        QVERIFY(Program(cmd::kRead).endsWith(QStringLiteral("End of reading")));   // said once, not again
        QTRY_COMPARE_WITH_TIMEOUT(Waiting(), 2, 5000);
        QVERIFY2(server->Start(), qPrintable(server->Why()));
        serverStopped = false;
        QTRY_COMPARE_WITH_TIMEOUT(Waiting(), 0, 60000);
        QStringList sessions = StoredSessions();
        QCOMPARE(sessions.size(), before + 2);
        QCOMPARE(sessions.mid(before), (QStringList{Session("read"), Session("read")}));
        // Another session sends nothing twice.
        QVERIFY(Program(cmd::kRead).endsWith(QStringLiteral("End of reading")));
        QTRY_COMPARE_WITH_TIMEOUT(int(StoredSessions().size()), before + 3, 20000);
        QCOMPARE(Waiting(), 0);
    }

    // The Fleet window's job records its writes and verifies in the store.
    void fleetJobRecordsInTheStore()
    {
        const int before = int(StoredSessions().size());
        test::MakeOneChannelConfiguration(RadioImage(), kQV30DB, "146.52000");
        frame->View()->ReloadPages();
        ui->modalHandlers << [](QDialog& d) {
            auto& dialog = dynamic_cast<CFleetDlg&>(d);
            dialog.Ports()->item(0)->setCheckState(Qt::Checked);
            dialog.Verify()->setChecked(true);
            QSignalSpy done(&dialog, &CFleetDlg::jobFinished);
            dialog.StartButton()->click();
            [&] { QVERIFY(done.count() > 0 || done.wait(60000)); }();
            return dialog.result();
        };
        frame->Action(cmd::kFleetProgramming)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(int(StoredSessions().size()), before + 2, 20000);
        QCOMPARE(StoredSessions().mid(before), (QStringList{Session("write"), Session("verify")}));
    }

    // A store that cannot be reached: the session succeeds with the local
    // files, the window says what to do once, and the record waits.
    void storeThatCannotOpenIsSaidOnce()
    {
        qputenv("K900_STORE", "host=/nonexistent-k900 port=1 user=k900 dbname=x");
        const QString first = Program(cmd::kRead, false, QStringLiteral("Check the store's address"));
        QVERIFY2(first.contains(QStringLiteral("End of reading\r\nThe workshop store could not be opened: cannot reach "
                                               "the store")),
                 qPrintable(first));
        QVERIFY(first.contains(QStringLiteral("Check the store's address")));
        QVERIFY(Program(cmd::kRead).endsWith(QStringLiteral("End of reading")));
        QTRY_COMPARE_WITH_TIMEOUT(Waiting(), 2, 5000);
        qputenv("K900_STORE", address.toUtf8());
    }
};

QTEST_MAIN(TestWindowStore)
#include "tst_WindowStore.moc"
