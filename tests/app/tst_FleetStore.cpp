// The Fleet window on a workshop store, a real PostgreSQL server: the
// store's references, radios, histories and jobs on its page, a restore
// asked first and added as k900 adds it, the store chosen as k900 chooses
// it, and a store that fails or goes away shown as a line, not a hang.
#include "app/FleetDlg.h"
#include "app/FleetStoreView.h"
#include "app/ListPager.h"
#include "app/MainFrm.h"
#include "app/Resource.h"
#include "store/PgStore.h"
#include "store/Sha256.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/PgTestServer.h"
#include "ui/Profile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace k900;
using namespace k900::test;

namespace {

std::vector<std::uint8_t> Image(std::uint8_t fill)
{
    std::vector<std::uint8_t> bytes(9600, fill);
    bytes[1] = 1;   // QV30DB
    return bytes;
}

QStringList Row(QTableWidget* table, int row)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c) cells << (table->item(row, c) ? table->item(row, c)->text() : "");
    return cells;
}

}  // namespace

class TestFleetStore : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT

    std::unique_ptr<CPgTestServer> server;
    QString address;
    std::unique_ptr<CPgStore> store;   // the test's own look at the store
    std::int64_t radio = 0;
    std::string firstSha;

    // Runs the Fleet window from the Program menu; work gets its store page
    // (null when it has none) once the store's first answers are in.
    void Fleet(const std::function<void(CFleetDlg&, CFleetStoreView*)>& work)
    {
        ui->modalHandlers << [work](QDialog& d) {
            auto& dialog = dynamic_cast<CFleetDlg&>(d);
            auto* view = qobject_cast<CFleetStoreView*>(dialog.StorePage());
            if (view) Settle(view);
            work(dialog, view);
            return dialog.result();
        };
        frame->Action(cmd::kFleetProgramming)->trigger();
    }

    // Until every request the page sent is answered.
    static void Settle(CFleetStoreView* view) { QTRY_VERIFY_WITH_TIMEOUT(!view->Busy(), 30000); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        server = std::make_unique<CPgTestServer>();
        if (!server->Ready()) QSKIP(qPrintable(server->Why()));
        address = server->NewDatabase(QStringLiteral("k900_fleet_window"));
        QVERIFY2(!address.isEmpty(), qPrintable(server->Why()));
        StoreFailure failure;
        std::string error;
        store = CPgStore::Open(address.toStdString(), failure, error, true);
        QVERIFY2(store && store->Init(failure, error) == KnownSchemaVersion(), error.c_str());

        // Two versions of a reference; a radio that got the first, then the
        // second (verified), and once did not answer; a job for the next radio.
        QCOMPARE(store->AddReference("fleet", "QV30DB", Image(1), error), 1);
        QCOMPARE(store->AddReference("fleet", "QV30DB", Image(2), error), 2);
        radio = store->AddRadio({{"option1.emergency_id", "101"}}, "QV30DB", error);
        QVERIFY2(radio > 0, error.c_str());
        int n = 0;
        for (const auto& [operation, fill, result] : {std::tuple{"write", 1, "ok"}, std::tuple{"write", 0, "no answer"},
                                                      std::tuple{"write", 2, "ok"}, std::tuple{"verify", 2, "ok"}}) {
            SessionRecord r;
            r.id = "s" + std::to_string(++n);
            r.bench = "east";
            r.operatorName = "ann";
            r.radioId = radio;
            r.entry = {1765600000 + n, "/dev/ttyUSB0", operation, "QV30DB", "1.19", "", 0, {}, result, {}};
            if (fill) {
                r.bytes = Image(std::uint8_t(fill));
                r.entry.sha256 = Sha256Hex(r.bytes.data(), r.bytes.size());
            }
            QCOMPARE(store->Record(r), std::string());
        }
        const std::vector<std::uint8_t> first = Image(1);
        firstSha = Sha256Hex(first.data(), first.size());
        ReferenceInfo reference;
        std::vector<std::uint8_t> bytes;
        QVERIFY(store->FindReference("fleet", reference, bytes, error));
        QVERIFY(store->AddJob(reference.id, "", 0, {{"option1.emergency_id", "102"}}, 2, "", error) > 0);
    }

    void init()
    {
        qunsetenv("K900_STORE");
        WriteProfileString(QStringLiteral("Store"), QStringLiteral("Address"), address);
        MakeFrame();
        frame->show();
    }

    void cleanup() { DropFrame(); }

    // The store set in the program's settings: its lists on the page; a
    // radio's history below the radios; a restore of a configuration it
    // held, asked first, becomes a job for that radio and image.
    void showsTheStoreAndRestores()
    {
        Fleet([&](CFleetDlg&, CFleetStoreView* view) {
            QVERIFY(view);
            QVERIFY2(view->Status()->text().contains(QStringLiteral("Radios: 1. Jobs: 1 (1 waiting). Reference versions: 2.")),
                     qPrintable(view->Status()->text()));
            QVERIFY(!view->Status()->text().contains(QStringLiteral("password")));
            QCOMPARE(view->References()->rowCount(), 2);
            QCOMPARE(Row(view->References(), 1).mid(0, 3), (QStringList{"fleet", "2", "QV30DB"}));
            QCOMPARE(view->Radios()->rowCount(), 1);
            QCOMPARE(Row(view->Radios(), 0),
                     (QStringList{QString::number(radio), "QV30DB", "option1.emergency_id=101",
                                  view->Radios()->item(0, 3)->text(), "verify", "ok"}));
            QCOMPARE(Row(view->Jobs(), 0).mid(1, 5), (QStringList{"pending", "fleet v2", "next", "2", "any"}));

            view->Radios()->selectRow(0);
            Settle(view);
            QCOMPARE(view->History()->rowCount(), 4);
            QStringList versions;
            for (int r = 0; r < 4; ++r) versions << Row(view->History(), r)[0] + " " + Row(view->History(), r)[6];
            QCOMPARE(versions, (QStringList{"1 ok", "- no answer", "2 ok", "2 ok"}));
            QCOMPARE(Row(view->History(), 0).mid(2, 4), (QStringList{"east", "/dev/ttyUSB0", "ann", "write"}));

            // A session that moved no configuration offers nothing to restore.
            view->History()->selectRow(1);
            QVERIFY(!view->RestoreButton()->isEnabled());
            view->History()->selectRow(0);
            QVERIFY(view->RestoreButton()->isEnabled());

            ui->answers << MsgAnswer::No;
            view->RestoreButton()->click();
            QCOMPARE(ui->messages.size(), 1);
            QCOMPARE(ui->messages[0].caption, QStringLiteral("Restore"));
            QCOMPARE(ui->messages[0].defaultAnswer, MsgAnswer::No);
            QVERIFY(ui->LastText().startsWith(QStringLiteral("Write configuration 1 back into radio %1?").arg(radio)));
            QVERIFY(!view->Busy());

            ui->answers << MsgAnswer::Yes;
            view->RestoreButton()->click();
            Settle(view);
            QVERIFY2(view->Status()->text().contains(QStringLiteral("%1 gets configuration 1 back").arg(radio)),
                     qPrintable(view->Status()->text()));
            QCOMPARE(view->Jobs()->rowCount(), 2);
            QCOMPARE(Row(view->Jobs(), 1).mid(1, 3),
                     (QStringList{"pending", "restore " + QString::fromStdString(firstSha.substr(0, 12)),
                                  QString::number(radio)}));
            // The radio stays chosen, its history shown.
            QCOMPARE(view->History()->rowCount(), 4);
        });
        std::vector<JobInfo> jobs;
        std::string error;
        QVERIFY(store->ListJobs(jobs, error));
        QCOMPARE(jobs.size(), std::size_t(2));
        QCOMPARE(jobs[1].radioId, radio);
        QCOMPARE(jobs[1].reference, "restore " + firstSha.substr(0, 12));
        QCOMPARE(ui->messages.size(), 2);
    }

    // K900_STORE comes before the settings, "local" means no store, and a
    // store that cannot be used says why on the page, never a password.
    void storeChoiceAndFailures_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("shown");
        QTest::newRow("local") << "local" << "";
        QTest::newRow("no server") << "host=/nonexistent-k900 port=1 user=k900 dbname=x" << "cannot reach the store";
        QTest::newRow("password") << "postgresql://k900:hunter2@localhost/x" << "holds a password";
        QTest::newRow("no tables") << "NEW" << "no tables yet: run k900 store init";
    }
    void storeChoiceAndFailures()
    {
        QFETCH(QString, environment);
        QFETCH(QString, shown);
        if (environment == QLatin1String("NEW")) {
            environment = server->NewDatabase(QStringLiteral("k900_fleet_empty"));
            QVERIFY2(!environment.isEmpty(), qPrintable(server->Why()));
        }
        qputenv("K900_STORE", environment.toUtf8());
        Fleet([&](CFleetDlg& d, CFleetStoreView* view) {
            if (shown.isEmpty()) {
                QVERIFY(!d.StorePage());
                return;
            }
            QVERIFY(view);
            const QString status = view->Status()->text();
            QVERIFY2(status.contains(shown) && status.endsWith(QStringLiteral("Press Refresh to try again.")),
                     qPrintable(status));
            QVERIFY(!status.contains(QStringLiteral("hunter2")));
            QCOMPARE(view->Radios()->rowCount(), 0);
            QVERIFY(view->RefreshButton()->isEnabled());
        });
    }

    // The server stopped while the window is open: Refresh says so; once it
    // is back, Refresh shows the store again.
    void serverAwayAndBack()
    {
        if (server->SocketFolder().isEmpty()) QSKIP("the server's folder is not known: it cannot be stopped");
        Fleet([&](CFleetDlg&, CFleetStoreView* view) {
            QCOMPARE(view->Radios()->rowCount(), 1);
            QVERIFY(server->Stop());
            view->RefreshButton()->click();
            Settle(view);
            const bool started = server->Start();
            QVERIFY2(view->Status()->text().startsWith(QStringLiteral("The store did not answer:")),
                     qPrintable(view->Status()->text()));
            QCOMPARE(view->Radios()->rowCount(), 1);   // what it showed last stays
            QVERIFY2(started, qPrintable(server->Why()));
            view->RefreshButton()->click();
            Settle(view);
            QVERIFY2(view->Status()->text().contains(QStringLiteral("Radios: 1.")), qPrintable(view->Status()->text()));
        });
    }

    // A fleet of many radios: the page shows a hundred at a time with which
    // of how many, Next and Previous move through them, and a search on unit
    // values shows only the radios it finds, from their first.
    void manyRadiosComeInPages()
    {
        // A connection of its own: the server may have restarted since the first.
        StoreFailure failure;
        std::string error;
        const auto fresh = CPgStore::Open(address.toStdString(), failure, error);
        QVERIFY2(fresh, error.c_str());
        QVERIFY2(fresh->Execute("INSERT INTO radios (unit, unit_key, model) SELECT "
                                "jsonb_build_object('option1.emergency_id', i::text), "
                                "'option1.emergency_id=' || i || E'\\n', 'QV30DB' FROM generate_series(200, 348) i",
                                error),
                 error.c_str());
        Fleet([&](CFleetDlg&, CFleetStoreView* view) {
            CListPager* pager = view->RadioPager();
            QVERIFY(view->Status()->text().contains(QStringLiteral("Radios: 150.")));
            QCOMPARE(view->Radios()->rowCount(), 100);
            QCOMPARE(pager->CountLabel()->text(), QStringLiteral("Radios 1-100 of 150"));
            QVERIFY(!pager->PreviousButton()->isEnabled() && pager->NextButton()->isEnabled());

            pager->NextButton()->click();
            Settle(view);
            QCOMPARE(view->Radios()->rowCount(), 50);
            QCOMPARE(Row(view->Radios(), 49)[2], QStringLiteral("option1.emergency_id=348"));
            QCOMPARE(pager->CountLabel()->text(), QStringLiteral("Radios 101-150 of 150"));
            QVERIFY(pager->PreviousButton()->isEnabled() && !pager->NextButton()->isEnabled());

            pager->SearchField()->setText(QStringLiteral("Emergency_ID=30"));
            QTest::keyClick(pager->SearchField(), Qt::Key_Return);
            Settle(view);
            QCOMPARE(view->Radios()->rowCount(), 10);
            QCOMPARE(Row(view->Radios(), 0)[2], QStringLiteral("option1.emergency_id=300"));
            QCOMPARE(pager->CountLabel()->text(), QStringLiteral("Radios 1-10 of 10 (150 in all)"));
            QVERIFY(!pager->PreviousButton()->isEnabled() && !pager->NextButton()->isEnabled());

            pager->SearchField()->setText(QStringLiteral("emergency_id=9999"));
            QTest::keyClick(pager->SearchField(), Qt::Key_Return);
            Settle(view);
            QCOMPARE(view->Radios()->rowCount(), 0);
            QCOMPARE(pager->CountLabel()->text(), QStringLiteral("None match (150 in all)"));
            // The jobs have a page of their own.
            QCOMPARE(view->JobPager()->CountLabel()->text(), QStringLiteral("Jobs 1-2 of 2"));
        });
    }

    // A restore may name the bench that is to write it: the benches of the
    // radio's history are offered beside "any", another may be typed.
    void restoreOnANamedBench()
    {
        Fleet([&](CFleetDlg&, CFleetStoreView* view) {
            QCOMPARE(view->Radios()->item(0, 0)->text(), QString::number(radio));
            view->Radios()->selectRow(0);
            Settle(view);
            QComboBox* bench = view->RestoreBench();
            QCOMPARE(bench->count(), 2);
            QCOMPARE(bench->itemText(0), QStringLiteral("any"));
            QCOMPARE(bench->itemText(1), QStringLiteral("east"));
            QCOMPARE(bench->currentText(), QStringLiteral("any"));
            view->History()->selectRow(0);
            bench->setCurrentText(QStringLiteral(" west "));
            ui->answers << MsgAnswer::Yes;
            view->RestoreButton()->click();
            QVERIFY2(ui->LastText().contains(QStringLiteral("bench west, when it next sees radio %1, writes it").arg(radio)),
                     qPrintable(ui->LastText()));
            Settle(view);
            QVERIFY2(view->Status()->text().contains(QStringLiteral("back when bench west next sees it")),
                     qPrintable(view->Status()->text()));
            const int last = view->Jobs()->rowCount() - 1;
            QCOMPARE(Row(view->Jobs(), last).mid(1, 5),
                     (QStringList{"pending", "restore " + QString::fromStdString(firstSha.substr(0, 12)),
                                  QString::number(radio), "-", "west"}));
        });
        std::vector<JobInfo> jobs;
        StoreFailure failure;
        std::string error;
        const auto fresh = CPgStore::Open(address.toStdString(), failure, error);
        QVERIFY2(fresh && fresh->ListJobs(jobs, error), error.c_str());
        QCOMPARE(jobs.back().bench, std::string("west"));
        QCOMPARE(jobs.back().radioId, radio);
    }
};

QTEST_MAIN(TestFleetStore)
#include "tst_FleetStore.moc"
