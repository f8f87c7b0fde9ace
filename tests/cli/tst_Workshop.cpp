// A workshop on a shared store, end to end: k900 bench processes against
// virtual radios and a real PostgreSQL server. Radios come and go, a bench
// is killed in the middle of a write, the server goes away for five seconds;
// every job is still done once, verified, and in the radios' histories.
// Input that is wrong stops k900 before any radio hears a frame.
#include "cli/VirtualRadio.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "tests/fixtures/PgTestServer.h"
#include "tests/fixtures/ToolUnderTest.h"

#include <QtTest>

#include <csignal>
#include <map>
#include <memory>

using namespace k900;

namespace {

// paced: at the line's real speed, so that a write lasts long enough to be cut.
std::unique_ptr<CVirtualRadio> StartRadio(bool paced = false)
{
    auto radio = std::make_unique<CVirtualRadio>();
    radio->responder.MakeNew(kQV30DB, 0x19);
    radio->pace = paced;
    int error = 0;
    if (!radio->Start(error)) return nullptr;
    return radio;
}

void Plug(CVirtualRadio& radio, bool in)
{
    CRadioResponder::Faults faults;
    faults.silent = !in;
    radio.SetFaults(faults);
}

// A radio of its own k900 radio-sim process, under a name in the ports
// folder: taken off by ending the process, plugged in again (a new radio)
// by starting another under the same name.
struct SimRadio {
    QString name;
    QString port;   // the link in the ports folder
    std::unique_ptr<QProcess> process;
    int starts = 0;
};

// A bench process and the radios on its ports.
struct Bench {
    QString name;
    std::unique_ptr<QProcess> process;
    std::vector<std::unique_ptr<CVirtualRadio>> radios;
    std::vector<std::unique_ptr<SimRadio>> sims;
    QString pending;   // stderr not yet a whole line
    QString log;
};

}  // namespace

class TestWorkshop : public QObject {
    Q_OBJECT

    test::CPgTestServer m_server;
    std::unique_ptr<test::CToolUnderTest> m_tool;
    QString m_store;

    test::ToolRun K900(const QStringList& args, const QProcessEnvironment* env = nullptr)
    {
        if (!env) return m_tool->Run(args);
        QProcess tool;
        tool.setProcessEnvironment(*env);
        tool.start(m_tool->Tool(), args);
        test::ToolRun run;
        if (!tool.waitForFinished(60000)) return run;
        run.exitCode = tool.exitCode();
        run.out = QString::fromLocal8Bit(tool.readAllStandardOutput());
        run.errors = QString::fromLocal8Bit(tool.readAllStandardError());
        return run;
    }
    QString Path(const QString& name) const { return m_tool->Path(name); }
    // What a bench says when the radio on a port is to be taken off.
    static bool TakeOff(const QString& text)
    {
        return text.contains("take it off") || text.contains("connect it again") || text.contains("back to the queue");
    }

    // Starts the radio-sim of a radio; unplugAfter > 0: it goes silent after
    // answering that many frames, as a radio taken off in the middle.
    bool PlugSim(SimRadio& sim, int unplugAfter = 0)
    {
        QProcessEnvironment env = m_tool->Environment();
        env.insert("XDG_RUNTIME_DIR", Path("run"));
        QStringList args = {"radio-sim", "--name", sim.name};
        if (unplugAfter > 0) args << "--unplug-after" << QString::number(unplugAfter);
        sim.process = std::make_unique<QProcess>();
        sim.process->setProcessEnvironment(env);
        sim.process->start(m_tool->Tool(), args);
        if (!sim.process->waitForStarted()) return false;
        QElapsedTimer waited;
        waited.start();
        QString out;
        while (!out.contains("Ctrl+C") && waited.elapsed() < 20000 && sim.process->state() == QProcess::Running) {
            sim.process->waitForReadyRead(200);
            out += QString::fromLocal8Bit(sim.process->readAllStandardOutput());
        }
        const QRegularExpressionMatch link = QRegularExpression("listed in the COM Port menu as (\\S+)").match(out);
        if (!link.hasMatch()) return false;
        sim.port = link.captured(1);
        ++sim.starts;
        return true;
    }
    static void UnplugSim(SimRadio& sim)
    {
        if (!sim.process) return;
        sim.process->terminate();
        sim.process->waitForFinished(10000);
        sim.process.reset();
    }
    // One number from the store.
    long long Count(const QString& sql)
    {
        QProcess psql;
        psql.start("psql", {"-X", "-qtA", m_store, "-c", sql});
        if (!psql.waitForFinished(30000) || psql.exitCode() != 0) return -1;
        return QString::fromLocal8Bit(psql.readAllStandardOutput()).trimmed().toLongLong();
    }

private slots:
    void initTestCase()
    {
        if (!m_server.Ready()) QSKIP(qPrintable(m_server.Why()));
    }

    void init()
    {
        static int databases = 0;
        m_store = m_server.NewDatabase(QString("k900_workshop_%1").arg(++databases));
        QVERIFY2(!m_store.isEmpty(), qPrintable(m_server.Why()));
        m_tool = std::make_unique<test::CToolUnderTest>(QStringLiteral(K900_TOOL_PATH));
        QVERIFY(m_tool->IsValid());
        CRadioImage image;
        MakeNewConfiguration(image, kQV30DB);
        image.WriteFrequency(0, 0, true, "146.50000");
        image.WriteFrequency(0, 0, false, "146.50000");
        image.SetGroupUsed(1, 1);
        QVERIFY(test::CToolUnderTest::WriteFile(Path("fleet.qvd"), QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize)));
        const test::ToolRun init = K900({"store", "init", "--store", m_store});
        QVERIFY2(init.exitCode == 0, qPrintable(init.errors));
    }

    // Each wrong input: its message, its own exit status, no job added and
    // no frame on any radio's line.
    void wrongInputStopsBeforeAnyFrame()
    {
        auto radio = StartRadio();
        QVERIFY(radio);
        const QString port = QString::fromStdString(radio->PortPath());
        QVERIFY(m_server.Sql(m_store, "DROP ROLE IF EXISTS k900_shop; CREATE ROLE k900_shop LOGIN PASSWORD 'right'"));
        const QString asShop = m_store.left(m_store.indexOf("user=")) + "user=k900_shop dbname=postgres";
        const QString newer = m_server.NewDatabase("k900_workshop_newer");
        QVERIFY(m_server.Sql(newer, "CREATE TABLE k900_schema (version int, applied timestamptz); "
                                    "INSERT INTO k900_schema VALUES (999, now())"));
        QVERIFY(m_server.Sql(m_store, "INSERT INTO radios (unit, unit_key, model) VALUES "
                                      "('{\"option2.ptt_id\": \"1\"}', 'option2.ptt_id=1\n', 'QU30DB')"));
        QVERIFY(test::CToolUnderTest::WriteFile(Path("unknown.csv"), "radio,option2.ptt_id\n,2001\n999,2002\n"));
        QVERIFY(test::CToolUnderTest::WriteFile(Path("othermodel.csv"), "radio\n1\n"));
        QProcessEnvironment wrongPassword = m_tool->Environment();
        wrongPassword.insert("PGPASSWORD", "wrong");
        // A role that may see the schema but not the radios: its lookups fail
        // in the store, which is no unknown radio.
        QVERIFY(m_server.Sql(m_store, "DO $$BEGIN CREATE ROLE k900_peek LOGIN PASSWORD 'peek'; "
                                      "EXCEPTION WHEN duplicate_object THEN NULL; END$$; "
                                      "GRANT SELECT ON k900_schema TO k900_peek"));
        const QString asPeek = m_store.left(m_store.indexOf("user=")) + "user=k900_peek " +
                               m_store.mid(m_store.indexOf("dbname="));
        QProcessEnvironment peekPassword = m_tool->Environment();
        peekPassword.insert("PGPASSWORD", "peek");

        struct Case {
            const char* what;
            QStringList args;
            const QProcessEnvironment* env;
            int status;
            const char* message;
        };
        const Case cases[] = {
            {"password in the address", {"write", "--store", "postgresql://k900:hunter2@localhost/k900", "--port", port, Path("fleet.qvd")}, nullptr, 64, ".pgpass"},
            {"unreadable address", {"write", "--store", "postgresql://k900:hunter2@[localhost/k900", "--port", port, Path("fleet.qvd")}, nullptr, 64, "not a store address"},
            {"no server there", {"write", "--store", "host=" + Path("nowhere") + " port=5 user=k900", "--port", port, Path("fleet.qvd")}, nullptr, 69, "cannot reach the store"},
            {"password refused", {"write", "--store", asShop, "--port", port, Path("fleet.qvd")}, &wrongPassword, 77, "refused the password"},
            {"newer schema", {"write", "--store", newer, "--port", port, Path("fleet.qvd")}, nullptr, 78, "newer program"},
            {"unknown radio", {"job", "add", Path("fleet.qvd"), "--units", Path("unknown.csv"), "--store", m_store}, nullptr, 67, "no radio 999"},
            {"other model", {"job", "add", Path("fleet.qvd"), "--units", Path("othermodel.csv"), "--store", m_store}, nullptr, 65, "is a QU30DB"},
            {"history, store fails", {"radio", "history", "1", "--store", asPeek}, &peekPassword, 1, "permission denied"},
            {"restore, store fails", {"radio", "restore", "1", "--version", "1", "--store", asPeek}, &peekPassword, 1, "permission denied"},
        };
        for (const Case& c : cases) {
            const test::ToolRun run = K900(c.args, c.env);
            QVERIFY2(run.exitCode == c.status, qPrintable(QString(c.what) + ": " + QString::number(run.exitCode) + " " + run.errors));
            QVERIFY2(run.errors.contains(c.message), qPrintable(QString(c.what) + ": " + run.errors));
            QVERIFY2(!run.errors.contains("hunter2") && !run.errors.contains("wrong"), qPrintable(run.errors));
        }
        QCOMPARE(radio->BytesFromProgram(), std::uint64_t(0));
        QCOMPARE(Count("SELECT count(*) FROM jobs"), 0LL);
        QCOMPARE(Count("SELECT count(*) FROM reference_versions"), 0LL);
        // The same command with the right password (from PGPASSWORD) reaches the store.
        QProcessEnvironment rightPassword = m_tool->Environment();
        rightPassword.insert("PGPASSWORD", "right");
        const test::ToolRun reached = K900({"ledger", "--store", asShop}, &rightPassword);
        QVERIFY2(reached.exitCode == 78 && reached.errors.contains("k900 store init"), qPrintable(reached.errors));
    }

    // Four benches with three radios each, sixty jobs. Radios are taken off
    // and put back after each job (one of them in the middle of a write), one
    // bench is killed in the middle of a write, and the server is away for
    // five seconds.
    void fourBenchesDoSixtyJobsOnce()
    {
        QString units = "option2.ptt_id,option1.emergency_id\n";
        for (int i = 0; i < 60; ++i) units += QString("%1,%2\n").arg(3001 + i).arg(101 + i);
        QVERIFY(test::CToolUnderTest::WriteFile(Path("units.csv"), units.toUtf8()));
        QProcessEnvironment env = m_tool->Environment();
        env.insert("K900_STORE", m_store);   // the store from the environment
        const test::ToolRun added = K900({"job", "add", Path("fleet.qvd"), "--units", Path("units.csv")}, &env);
        QVERIFY2(added.exitCode == 0 && added.out.contains("60 jobs added"), qPrintable(added.errors + added.out));

        std::vector<Bench> benches(4);
        for (int b = 0; b < 4; ++b) {
            Bench& bench = benches[b];
            bench.name = QString("b%1").arg(b + 1);
            QStringList args = {"bench", "--name", bench.name, "--lease", "15", "--no-backup"};
            // The third bench's radios are radio-sim processes, the first of
            // them taken off in the middle of its first write.
            for (int r = 0; b == 2 && r < 3; ++r) {
                bench.sims.push_back(std::make_unique<SimRadio>());
                bench.sims.back()->name = QString("b3r%1").arg(r + 1);
                QVERIFY(QDir().mkpath(Path("run")));
                QVERIFY(PlugSim(*bench.sims.back(), r == 0 ? 180 : 0));
                args << "--port" << bench.sims.back()->port;
            }
            for (int r = 0; b != 2 && r < 3; ++r) {
                // The fourth bench's radios, and one of the first's, are paced.
                bench.radios.push_back(StartRadio(b == 3 || (b == 0 && r == 0)));
                QVERIFY(bench.radios.back());
                args << "--port" << QString::fromStdString(bench.radios.back()->PortPath());
            }
            bench.process = std::make_unique<QProcess>();
            bench.process->setProcessEnvironment(env);
            bench.process->start(m_tool->Tool(), args);
            QVERIFY(bench.process->waitForStarted());
        }
        // Radios taken off, to be put back at these times.
        std::map<CVirtualRadio*, QDeadlineTimer> off;
        std::map<SimRadio*, QDeadlineTimer> simsOff;
        bool simUnplugged = false;
        bool killed = false, unpluggedMidWrite = false, outageDone = false;
        QString killedJob;
        int polls = 0;
        QElapsedTimer clock;
        clock.start();
        bool oldLines = false;
        while (clock.elapsed() < 240000) {
            QTest::qWait(100);
            for (Bench& bench : benches) {
                if (!bench.process) continue;
                bench.pending += QString::fromLocal8Bit(bench.process->readAllStandardError());
                qsizetype end;
                while ((end = bench.pending.indexOf('\n')) >= 0) {
                    const QString line = bench.pending.left(end);
                    bench.pending.remove(0, end + 1);
                    bench.log += line + '\n';
                    for (auto& radio : bench.radios) {
                        const QString port = QString::fromStdString(radio->PortPath()) + ": ";
                        const qsizetype at = line.indexOf(port);
                        if (at < 0) continue;
                        const QString text = line.mid(at + port.size());
                        // The first bench's first write that is under way: it is killed.
                        // (Not on the lines that came in while the server was away: they are old.)
                        if (!killed && !oldLines && &bench == &benches[3] &&
                            text.contains(QRegularExpression("writing [0-9]+/")) &&
                            Count("SELECT count(*) FROM jobs WHERE state = 'running' AND taken_by = 'b4' AND id = " +
                                  text.section(' ', 1, 1)) == 1) {
                            ::kill(static_cast<pid_t>(bench.process->processId()), SIGKILL);
                            bench.process->waitForFinished(10000);
                            killedJob = text.section(' ', 1, 1);
                            killed = true;
                            break;
                        }
                        if (!unpluggedMidWrite && radio == bench.radios[0] && &bench == &benches[0] && text.contains(QRegularExpression("writing [0-9]+/"))) {
                            Plug(*radio, false);
                            off[radio.get()] = QDeadlineTimer(1200);
                            unpluggedMidWrite = true;
                        } else if (TakeOff(text)) {
                            Plug(*radio, false);
                            off[radio.get()] = QDeadlineTimer(1200);
                        }
                    }
                    for (auto& sim : bench.sims) {
                        const QString port = sim->port + ": ";
                        const qsizetype at = line.indexOf(port);
                        if (at < 0 || !TakeOff(line.mid(at + port.size())) || simsOff.count(sim.get())) continue;
                        if (sim->starts == 1 && sim.get() == bench.sims[0].get())
                            simUnplugged = line.contains("the write did not end");
                        UnplugSim(*sim);
                        simsOff[sim.get()] = QDeadlineTimer(1200);
                    }
                }
            }
            oldLines = false;
            for (auto it = off.begin(); it != off.end();) {
                if (!it->second.hasExpired()) {
                    ++it;
                    continue;
                }
                Plug(*it->first, true);
                it = off.erase(it);
            }
            for (auto it = simsOff.begin(); it != simsOff.end();) {
                if (!it->second.hasExpired()) {
                    ++it;
                    continue;
                }
                QVERIFY(PlugSim(*it->first));
                it = simsOff.erase(it);
            }
            if (++polls % 10) continue;   // the store is asked once a second
            const long long done = Count("SELECT count(*) FROM jobs WHERE state = 'done'");
            if (!outageDone && done >= 20) {
                QVERIFY(m_server.Stop());
                QTest::qWait(5000);
                QVERIFY(m_server.Start());
                outageDone = true;
                oldLines = true;
            }
            if (done == 60) break;
        }
        for (Bench& bench : benches) {
            if (!bench.process || bench.process->state() == QProcess::NotRunning) continue;
            bench.process->terminate();
            QVERIFY(bench.process->waitForFinished(30000));
            bench.log += QString::fromLocal8Bit(bench.process->readAllStandardError());
            QCOMPARE(bench.process->exitCode(), 0);
        }
        for (auto& sim : benches[2].sims) UnplugSim(*sim);
        QString logs;
        for (const Bench& bench : benches) logs += bench.log;
        int simStarts = 0;
        for (const auto& sim : benches[2].sims) simStarts += sim->starts;
        QVERIFY2(killed && unpluggedMidWrite && simUnplugged && outageDone && simStarts > 6,
                 qPrintable(QString("killed %1, unplugged %2, sim unplugged %3 (%4 starts), outage %5, %6 done\n")
                                .arg(killed).arg(unpluggedMidWrite).arg(simUnplugged).arg(simStarts)
                                .arg(outageDone).arg(Count("SELECT count(*) FROM jobs WHERE state = 'done'")) +
                            logs.right(6000)));
        QVERIFY2(logs.contains("the store is away"), qPrintable(logs.right(4000)));
        QVERIFY2(Count("SELECT count(*) FROM jobs WHERE state = 'done'") == 60, qPrintable(logs.right(4000)));

        // Each job: one good write, and one verify (the radio read back and
        // compared setting by setting) that ended it; nothing recorded twice.
        QCOMPARE(Count("SELECT count(*) FROM (SELECT job_id FROM sessions WHERE operation = 'verify' AND result = 'ok' "
                       "GROUP BY job_id HAVING count(*) = 1) j"), 60LL);
        QCOMPARE(Count("SELECT count(*) FROM jobs j WHERE NOT EXISTS (SELECT 1 FROM sessions w JOIN sessions v "
                       "ON v.job_id = w.job_id AND v.time >= w.time WHERE w.job_id = j.id AND w.operation = 'write' "
                       "AND w.result = 'ok' AND v.operation = 'verify' AND v.result = 'ok')"), 0LL);
        QCOMPARE(Count("SELECT count(*) FROM sessions WHERE operation = 'write' AND result = 'ok' AND job_id IS NOT NULL"), 60LL);
        // Every radio the jobs made, with its write and verify in its history.
        QCOMPARE(Count("SELECT count(*) FROM radios"), 60LL);
        QCOMPARE(Count("SELECT count(*) FROM radios r WHERE (SELECT count(*) FROM sessions s WHERE s.radio_id = r.id "
                       "AND s.operation IN ('write', 'verify') AND s.result = 'ok') < 2"), 0LL);
        // The killed bench's job: interrupted, then done by another bench.
        QCOMPARE(Count("SELECT count(*) FROM sessions s JOIN jobs j ON j.id = s.job_id WHERE s.result = 'interrupted' "
                       "AND s.bench = 'b4' AND j.id = " + killedJob + " AND j.state = 'done' AND j.taken_by <> 'b4'"), 1LL);
        // k900 shows it: the ledger, a radio's history, and a restore.
        const test::ToolRun ledger = K900({"ledger"}, &env);
        QVERIFY2(ledger.exitCode == 0 && ledger.out.contains("interrupted"), qPrintable(ledger.errors));
        const long long radio = Count("SELECT id FROM radios ORDER BY id LIMIT 1");
        const test::ToolRun history = K900({"radio", "history", QString::number(radio)}, &env);
        QVERIFY2(history.exitCode == 0, qPrintable(history.errors));
        QVERIFY2(history.out.contains(QRegularExpression(R"(\n1\s+\S+ \S+\s+b[1-4]\s+\S+\s+write\s+[0-9a-f]{12}\s+ok)")),
                 qPrintable(history.out));
        const test::ToolRun restore = K900({"radio", "restore", QString::number(radio), "--version", "1"}, &env);
        QVERIFY2(restore.exitCode == 0, qPrintable(restore.errors));
        QCOMPARE(Count("SELECT count(*) FROM jobs WHERE state = 'pending' AND image_sha256 IS NOT NULL AND radio_id = " +
                       QString::number(radio)), 1LL);
        const test::ToolRun list = K900({"job", "list"}, &env);
        QCOMPARE(list.out.count("done"), 60);
    }
};

QTEST_GUILESS_MAIN(TestWorkshop)
#include "tst_Workshop.moc"
