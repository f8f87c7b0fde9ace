// Fleet programming end to end: k900 against several virtual radios at
// once, radio after radio on one port, per-unit values, the audit of a radio
// and the ledger of everything done.
#include "cli/VirtualRadio.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "link/PortList.h"
#include "link/RadioSession.h"
#include "tests/fixtures/LedgerEntries.h"
#include "tests/fixtures/ToolUnderTest.h"

#include <QtTest>

#include <csignal>
#include <memory>

using namespace k900;

namespace {

std::string Value(const std::array<std::uint8_t, CRadioResponder::kMemorySize>& memory, const std::string& name)
{
    CRadioImage image;
    image.CopyIn(memory.data(), 0, 0, kImageSize);
    for (const Setting& s : SettingsOf(image))
        if (s.name == name) return ValueOf(s, image).value_or("(no value)");
    return "(no setting)";
}

std::unique_ptr<CVirtualRadio> StartRadio(const std::string& linkName = {})
{
    auto radio = std::make_unique<CVirtualRadio>();
    radio->responder.MakeNew(kQV30DB, 0x19);
    radio->linkName = linkName;
    int error = 0;
    if (!radio->Start(error)) return nullptr;
    return radio;
}

}  // namespace

class TestFleet : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_tool = std::make_unique<test::CToolUnderTest>(QStringLiteral(K900_TOOL_PATH));
        QVERIFY(m_tool->IsValid());
        // A new configuration with four channels in group 1.
        CRadioImage image;
        MakeNewConfiguration(image, kQV30DB);
        for (int ch = 0; ch < 4; ++ch) {
            image.WriteFrequency(0, ch, true, "146.5" + std::to_string(ch) + "000");
            image.WriteFrequency(0, ch, false, "146.5" + std::to_string(ch) + "000");
        }
        image.SetGroupUsed(1, 4);
        WriteFile(Path("fleet.qvd"), QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize));
        WriteFile(Path("units.csv"), "option1.emergency_id,option2.ptt_id,option1.start_logo\n"
                                     "101,2001,UNIT 101\n"
                                     "102,2002,\"UNIT,102\"\n"
                                     "103,2003,UNIT 103\n");
    }

    // Three radios at once, each with its own unit row in port order, each
    // read back; one write and one verify line in the ledger for each.
    void radiosOnSeveralPortsAreProgrammedAndVerified()
    {
        std::vector<std::unique_ptr<CVirtualRadio>> radios;
        QStringList args = {"write", "--verify", "--units", Path("units.csv")};
        for (int i = 0; i < 3; ++i) {
            radios.push_back(StartRadio());
            QVERIFY(radios.back());
            args << "--port" << QString::fromStdString(radios.back()->PortPath());
        }
        args << Path("fleet.qvd");
        const test::ToolRun run = K900(args);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY2(run.errors.contains("3 of 3 radios programmed"), qPrintable(run.errors));
        for (int i = 0; i < 3; ++i) {
            const auto memory = radios[i]->Memory();
            QCOMPARE(Value(memory, "option1.emergency_id"), "10" + std::to_string(i + 1));
            QCOMPARE(Value(memory, "option2.ptt_id"), "200" + std::to_string(i + 1));
            QCOMPARE(Value(memory, "option1.start_logo"), i == 1 ? std::string("UNIT,102") : "UNIT 10" + std::to_string(i + 1));
        }
        // The summary: port, model, firmware, unit line, result.
        const QString port0 = QString::fromStdString(radios[0]->PortPath());
        const QRegularExpression row("^" + QRegularExpression::escape(port0) + R"(\s+1\s+QV30DB\s+1\.19\s+2\s+[0-9.]+ s\s+ok$)",
                                     QRegularExpression::MultilineOption);
        QVERIFY2(row.match(run.errors).hasMatch(), qPrintable(run.errors));

        const std::vector<LedgerEntry> ledger = Ledger();
        QCOMPARE(ledger.size(), std::size_t(6));
        for (int i = 0; i < 3; ++i) {
            const std::string port = radios[i]->PortPath();
            QStringList ops;
            for (const LedgerEntry& e : ledger) {
                if (e.port != port) continue;
                ops << QString::fromStdString(e.operation + " " + e.result);
                QCOMPARE(e.model, std::string("QV30DB"));
                QCOMPARE(e.firmware, std::string("1.19"));
                QCOMPARE(e.sha256.size(), std::size_t(64));
                QCOMPARE(e.unitLine, i + 2);
                QCOMPARE(e.unit.at(0).second, "10" + std::to_string(i + 1));
            }
            QCOMPARE(ops, (QStringList{"write ok", "verify ok"}));
        }
        // k900 ledger shows them, and only one port's with --port.
        const test::ToolRun all = K900({"ledger"});
        QCOMPARE(all.exitCode, 0);
        QCOMPARE(all.out.count('\n'), 1 + 6);
        const test::ToolRun one = K900({"ledger", "--port", port0});
        QCOMPARE(one.out.count('\n'), 1 + 2);
        QVERIFY2(one.out.contains(QRegularExpression(R"(write\s+QV30DB\s+1\.19\s+[0-9a-f]{12}\s+ok\s+line 2 option1\.emergency_id=101)")),
                 qPrintable(one.out));
        QCOMPARE(K900({"ledger", "--since", "2999-01-01"}).out.count('\n'), 1);
    }

    // A radio that goes silent in the middle of its write fails alone: the
    // others are programmed and verified, and the job says which failed.
    void oneRadioUnpluggedMidWriteFailsAlone()
    {
        std::vector<std::unique_ptr<CVirtualRadio>> radios;
        QStringList args = {"write", "--verify"};
        for (int i = 0; i < 3; ++i) {
            auto radio = std::make_unique<CVirtualRadio>();
            radio->responder.MakeNew(kQV30DB, 0x19);
            if (i == 1) radio->responder.faults.unplugAfter = 30;
            int error = 0;
            QVERIFY(radio->Start(error));
            args << "--port" << QString::fromStdString(radio->PortPath());
            radios.push_back(std::move(radio));
        }
        args << Path("fleet.qvd");
        const test::ToolRun run = K900(args);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains("2 of 3 radios programmed"), qPrintable(run.errors));
        const QString failed = QString::fromStdString(radios[1]->PortPath());
        QVERIFY2(run.errors.contains(QRegularExpression("^" + QRegularExpression::escape(failed) + R"(\s.*\sfailed$)",
                                                        QRegularExpression::MultilineOption)),
                 qPrintable(run.errors));
        QVERIFY(run.errors.contains("The transceiver now holds an incomplete configuration"));

        // The others hold what a write of the file sends.
        CRadioImage sent;
        Sent(sent);
        for (int i : {0, 2}) QVERIFY(HoldsWhatWasSent(radios[i]->Memory(), sent));
        QStringList lines;
        for (const LedgerEntry& e : Ledger())
            lines << QString::fromStdString((e.port == failed.toStdString() ? "B " : "") + e.operation + " " + e.result);
        lines.sort();
        QCOMPARE(lines, (QStringList{"B write failed", "verify ok", "verify ok", "write ok", "write ok"}));
    }

    // Radio after radio on one cable: each radio that answers is programmed
    // with the next unit row, and the next is awaited once it is gone.
    void repeatProgramsRadiosOneAfterAnother()
    {
        QProcess k900;
        k900.setProcessEnvironment(Environment());
        k900.setProcessChannelMode(QProcess::SeparateChannels);
        // The cable: the link the radios take one after another.
        // (A name of this test's own: other test programs may run beside it.)
        const QString cableName = QStringLiteral("fleet-test-cable-%1").arg(QCoreApplication::applicationPid());
        const QString cable = QString::fromStdString(VirtualPortDirectory()) + "/" + cableName;
        k900.start(QStringLiteral(K900_TOOL_PATH), {"write", "--port", cable, "--repeat", "--count", "3", "--verify",
                                                    "--units", Path("units.csv"), Path("fleet.qvd")});
        QVERIFY(k900.waitForStarted());
        QString errors;
        const auto waitFor = [&](const QString& text) {
            QElapsedTimer timer;
            timer.start();
            while (!errors.contains(text) && timer.elapsed() < 60000) {
                k900.waitForReadyRead(200);
                errors += QString::fromLocal8Bit(k900.readAllStandardError());
            }
            return errors.contains(text);
        };
        for (int i = 1; i <= 3; ++i) {
            QVERIFY2(waitFor(QString("radio %1: Waiting for a radio").arg(i)), qPrintable(errors));
            auto radio = StartRadio(cableName.toStdString());
            QVERIFY(radio);
            QCOMPARE(QString::fromStdString(radio->LinkPath()), cable);
            QVERIFY2(waitFor(QString("radio %1: ok").arg(i)), qPrintable(errors));
            const auto memory = radio->Memory();
            QCOMPARE(Value(memory, "option1.emergency_id"), "10" + std::to_string(i));
            radio->Stop();   // unplugged
        }
        // (It may have ended while its last lines were read.)
        QVERIFY(k900.state() == QProcess::NotRunning || k900.waitForFinished(30000));
        errors += QString::fromLocal8Bit(k900.readAllStandardError());
        QCOMPARE(k900.exitCode(), 0);
        QVERIFY2(errors.contains("3 of 3 radios programmed"), qPrintable(errors));
        int writes = 0;
        for (const LedgerEntry& e : Ledger()) writes += e.operation == "write" && e.result == "ok";
        QCOMPARE(writes, 3);
    }

    // The audit passes on a radio programmed from the reference (its unit
    // values left out) and names the setting that was changed afterwards.
    void auditPassesThenNamesTheChangedSetting()
    {
        auto radio = StartRadio();
        QVERIFY(radio);
        const QString port = QString::fromStdString(radio->PortPath());
        QCOMPARE(K900({"write", "--port", port, "--units", Path("units.csv"), Path("fleet.qvd")}).exitCode, 0);

        test::ToolRun audit = K900({"audit", "--port", port, "--units", Path("units.csv"), Path("fleet.qvd")});
        QVERIFY2(audit.exitCode == 0, qPrintable(audit.errors + audit.out));
        QVERIFY(audit.out.isEmpty());
        audit = K900({"audit", "--port", port, "--ignore", "option1.emergency_id", "--ignore", "option2.ptt_id",
                      "--ignore", "option1.start_logo", Path("fleet.qvd")});
        QCOMPARE(audit.exitCode, 0);
        // Without leaving the unit values out, they are the differences.
        audit = K900({"audit", "--port", port, Path("fleet.qvd")});
        QCOMPARE(audit.exitCode, 1);
        QVERIFY2(audit.out.contains("option1.emergency_id: radio 101, reference \n"), qPrintable(audit.out));
        QVERIFY2(audit.out.contains("option1.start_logo: radio UNIT 101, reference "), qPrintable(audit.out));
        QCOMPARE(audit.out.count('\n'), 3);

        // Changed afterwards: another DTMF code written into the radio.
        CRadioImage changed;
        changed.CopyIn(reinterpret_cast<const std::uint8_t*>(ReadAll(Path("fleet.qvd")).constData()), 0, 0, kImageSize);
        for (const Setting& s : SettingsOf(changed))
            if (s.name == "dtmf.tx_codes[2].code") QVERIFY(s.write(changed, "*9#").empty());
        WriteFile(Path("changed.qvd"), QByteArray(reinterpret_cast<const char*>(changed.ImageData()), kImageSize));
        QCOMPARE(K900({"write", "--port", port, Path("changed.qvd")}).exitCode, 0);
        audit = K900({"audit", "--port", port, "--units", Path("units.csv"), Path("fleet.qvd")});
        QCOMPARE(audit.exitCode, 1);
        QVERIFY2(audit.out.startsWith("dtmf.tx_codes[2].code: radio *9#, reference "), qPrintable(audit.out));
        QCOMPARE(audit.out.count('\n'), 1);
        // Unit settings that this file lacks are refused before the radio is read.
        QCOMPARE(K900({"audit", "--port", port, "--ignore", "option1.no_such", Path("fleet.qvd")}).exitCode, 64);

        QStringList lines;
        for (const LedgerEntry& e : Ledger())
            lines << QString::fromStdString(e.operation + " " + e.result + (e.details.empty() ? "" : " " + e.details[0]));
        QCOMPARE(lines, (QStringList{"write ok", "audit ok", "audit ok", "audit differs option1.start_logo", "write ok",
                                     "audit differs dtmf.tx_codes[2].code"}));
    }

    // --all-ports takes every port the COM Port menu lists: here the
    // virtual radios of a runtime folder of this test's own.
    void allPortsTakesEveryListedPort()
    {
        const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] {
            if (runtimeBefore.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
            else qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        });
        std::vector<std::unique_ptr<CVirtualRadio>> radios;
        for (const char* name : {"unit1", "unit2"}) {
            radios.push_back(StartRadio(name));
            QVERIFY(radios.back());
        }
        const std::vector<std::string> listed = ListSerialPorts();
        for (const std::string& port : listed)
            if (port.rfind(VirtualPortDirectory(), 0) != 0) QSKIP("this machine has serial ports of its own");
        QCOMPARE(listed.size(), std::size_t(2));
        const test::ToolRun run = K900({"write", "--all-ports", "--verify", Path("fleet.qvd")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY2(run.errors.contains("2 of 2 radios programmed"), qPrintable(run.errors));
        CRadioImage sent;
        Sent(sent);
        for (const auto& radio : radios) {
            QVERIFY2(run.errors.contains(QString::fromStdString(radio->LinkPath())), qPrintable(run.errors));
            QVERIFY(HoldsWhatWasSent(radio->Memory(), sent));
        }
    }

    // Ctrl+C ends radio after radio as an interruption (130), also while it
    // waits for the next radio.
    void interruptedRepeatExits130()
    {
        QProcess k900;
        k900.setProcessEnvironment(Environment());
        const QString cable = QString::fromStdString(VirtualPortDirectory()) +
                              QStringLiteral("/fleet-test-stop-%1").arg(QCoreApplication::applicationPid());
        k900.start(QStringLiteral(K900_TOOL_PATH), {"write", "--port", cable, "--repeat", Path("fleet.qvd")});
        QVERIFY(k900.waitForStarted());
        QString errors;
        QElapsedTimer timer;
        timer.start();
        while (!errors.contains("Waiting for a radio") && timer.elapsed() < 30000) {
            k900.waitForReadyRead(200);
            errors += QString::fromLocal8Bit(k900.readAllStandardError());
        }
        QVERIFY2(errors.contains("Waiting for a radio"), qPrintable(errors));
        ::kill(pid_t(k900.processId()), SIGINT);
        QVERIFY(k900.waitForFinished(30000));
        QCOMPARE(k900.exitStatus(), QProcess::NormalExit);
        QCOMPARE(k900.exitCode(), 130);
    }

    // A bad unit row refuses the whole job before any radio hears a frame.
    void badUnitRowRefusesTheJob()
    {
        auto radio = StartRadio();
        QVERIFY(radio);
        WriteFile(Path("bad.csv"), "option1.emergency_id\n101\n1O2\n103\n");
        const test::ToolRun run = K900({"write", "--port", QString::fromStdString(radio->PortPath()), "--units", Path("bad.csv"),
                              Path("fleet.qvd")});
        QCOMPARE(run.exitCode, 65);
        QVERIFY2(run.errors.contains("bad.csv: line 3: option1.emergency_id: "), qPrintable(run.errors));
        QCOMPARE(radio->responder.FramesReceived(), 0);
        QVERIFY(Ledger().empty());
        // As many rows as radios at the least.
        auto second = StartRadio();
        const test::ToolRun tooFew = K900({"write", "--port", QString::fromStdString(radio->PortPath()), "--port",
                                 QString::fromStdString(second->PortPath()), "--units", Path("one.csv"), Path("fleet.qvd")});
        QCOMPARE(tooFew.exitCode, 1);   // no such file
        WriteFile(Path("one.csv"), "option1.emergency_id\n101\n");
        const test::ToolRun rows = K900({"write", "--port", QString::fromStdString(radio->PortPath()), "--port",
                               QString::fromStdString(second->PortPath()), "--units", Path("one.csv"), Path("fleet.qvd")});
        QCOMPARE(rows.exitCode, 64);
        QVERIFY2(rows.errors.contains("1 unit row for 2 ports"), qPrintable(rows.errors));
        QCOMPARE(radio->responder.FramesReceived() + second->responder.FramesReceived(), 0);
    }

private:
    QString Path(const QString& name) const { return m_tool->Path(name); }
    QProcessEnvironment Environment() const { return m_tool->Environment(); }
    test::ToolRun K900(const QStringList& args) const { return m_tool->Run(args); }
    static QByteArray ReadAll(const QString& path) { return test::CToolUnderTest::ReadAll(path); }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QVERIFY(test::CToolUnderTest::WriteFile(path, bytes));
    }

    // fleet.qvd as a write of it leaves a radio.
    void Sent(CRadioImage& sent) const
    {
        sent.CopyIn(reinterpret_cast<const std::uint8_t*>(ReadAll(Path("fleet.qvd")).constData()), 0, 0, kImageSize);
        PrepareWriteImage(sent);
    }

    // Every byte a write sends, but for the firmware byte the radio keeps.
    static bool HoldsWhatWasSent(const std::array<std::uint8_t, CRadioResponder::kMemorySize>& memory,
                                 const CRadioImage& sent)
    {
        const int slotsEnd = kChannelArea + kChannelRecordSize * sent.ReadByte(kTotalChannelsByte);
        return std::equal(sent.ImageData() + 1, sent.ImageData() + slotsEnd, memory.begin() + 1) &&
               std::equal(sent.ImageData() + 6711, sent.ImageData() + kImageSize, memory.begin() + 6711);
    }

    std::vector<LedgerEntry> Ledger() const
    {
        return test::LedgerEntries(Path("data/k900/ledger.jsonl").toStdString());
    }

    std::unique_ptr<test::CToolUnderTest> m_tool;
};

QTEST_GUILESS_MAIN(TestFleet)
#include "tst_Fleet.moc"
