// What k900 keeps of every session: backups of what came in and what went
// out, the trace of the line, a trace the virtual radio can replay, and the
// ledger line of every operation.
#include "cli/VirtualRadio.h"
#include "image/RadioImage.h"
#include "tests/fixtures/LedgerEntries.h"
#include "tests/link/HostileLine.h"

#include <QtTest>

using namespace k900;

namespace {

// Returns an empty array when the file cannot be opened, so comparing two missing files counts as
// equal.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Run {
    // Stays -1 when the tool does not finish within the wait in K900.
    int exitCode = -1;
    QString errors;
};

}  // namespace

class TestSafetyNet : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test function gets a fresh folder, so the counts of backups, ledger lines and
        // traces start from zero.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // One backup for the read (the radio's image) and one for the write (the
    // image sent); none with --no-backup.
    void readAndWriteLeaveBackups()
    {
        CVirtualRadio radio;
        radio.responder.MakeNew(kQV30DB, 0x19);
        int error = 0;
        QVERIFY(radio.Start(error));
        const QString port = QString::fromStdString(radio.PortPath());
        const QString got = Path("radio.qvd");
        QCOMPARE(K900({"read", "--port", port, "--output", got}).exitCode, 0);
        QStringList backups = Backups();
        QCOMPARE(backups.size(), 1);
        // The backup name starts with the model and ends with the operation. Its bytes must equal
        // the file the read produced.
        QVERIFY(backups[0].startsWith("QV30DB-") && backups[0].endsWith("-read.qvd"));
        QCOMPARE(ReadAll(Path("data/k900/backups/" + backups[0])), ReadAll(got));

        CRadioImage image;
        test::MakeTestConfiguration(image, kQV30DB, 16, 1);
        const QString file = Path("new.qvd");
        WriteFile(file, QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize));
        QCOMPARE(K900({"write", "--port", port, file}).exitCode, 0);
        backups = Backups();
        QCOMPARE(backups.size(), 2);
        // If no write backup exists, value(0) gives an empty name and the comparisons below fail.
        const QString written = backups.filter("-write.qvd").value(0);
        const QByteArray sent = ReadAll(Path("data/k900/backups/" + written));
        QCOMPARE(sent.size(), kImageSize);
        const auto memory = radio.Memory();
        // The radio holds what the backup says was sent (its firmware byte aside).
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(sent.constData());
        // Only two ranges are compared: byte 0 is left out, as the comment says, and bytes 736 to
        // 6710 are not checked here.
        QVERIFY(std::equal(bytes + 1, bytes + 736, memory.begin() + 1));
        QVERIFY(std::equal(bytes + 6711, bytes + kImageSize, memory.begin() + 6711));

        // --no-backup is accepted both before and after the command, and neither read adds a
        // backup.
        QCOMPARE(K900({"--no-backup", "read", "--port", port, "--output", got}).exitCode, 0);
        QCOMPARE(K900({"read", "--port", port, "--output", got, "--no-backup"}).exitCode, 0);
        QCOMPARE(Backups().size(), 2);

        // Every operation that reached the radio is in the ledger, also those
        // without a backup (a port that does not open reached none); k900
        // ledger lists them.
        QCOMPARE(K900({"read", "--port", Path("no-such-port"), "--output", got}).exitCode, 1);
        QStringList operations;
        for (const LedgerEntry& e : Ledger())
            operations << QString::fromStdString(e.operation + " " + e.result + " " + e.model + " " + e.port);
        const QString on = " QV30DB " + port;
        // The ledger keeps the order of the operations: read, write, then the two reads without
        // backups.
        QCOMPARE(operations, (QStringList{"read ok" + on, "write ok" + on, "read ok" + on, "read ok" + on}));
        const QStringList table = K900Out({"ledger"}).split('\n', Qt::SkipEmptyParts);
        // One header line plus one row for each ledger entry.
        QCOMPARE(table.size(), 1 + 4);
        QVERIFY(table[0].startsWith("TIME "));
        // Row 2 is the write, after the header and the first read. The pattern asks for model,
        // firmware, twelve hex characters, ok and a dash.
        QVERIFY2(table[2].contains(QRegularExpression(" write +QV30DB +1\\.19 +[0-9a-f]{12} +ok +-$")), qPrintable(table[2]));
        QCOMPARE(K900Out({"ledger", "--port", port}).count('\n'), 1 + 4);
        // A count of 1 means only the header, so no entry matched that port.
        QCOMPARE(K900Out({"ledger", "--port", "/dev/other"}).count('\n'), 1);
        QCOMPARE(K900Out({"ledger", "--since", "2999-01-01"}).count('\n'), 1);
        // A date with a time is accepted, and every entry is later than it.
        QCOMPARE(K900Out({"ledger", "--since", "2000-01-01 00:00"}).count('\n'), 1 + 4);
        // A date that cannot be parsed is a command-line error, status 64.
        QCOMPARE(K900({"ledger", "--since", "yesterday"}).exitCode, 64);
    }

    // The trace of a read with a lost answer shows the time-out and the
    // frame sent again; replaying the trace of a failed read fails the same
    // way.
    void traceAndReplay()
    {
        const QString trace = Path("field.trace");
        {
            CVirtualRadio radio;
            radio.responder.MakeNew(kQV30DB, 0x19);
            radio.responder.faults.drop = {3};
            // The drop set holds 3 and every value from 30 through 199. The test expects one
            // time-out with a resend, then a failed end.
            for (int k = 30; k < 200; ++k) radio.responder.faults.drop.insert(k);
            int error = 0;
            QVERIFY(radio.Start(error));
            const Run field = K900({"read", "--port", QString::fromStdString(radio.PortPath()), "--output",
                                    Path("radio.qvd"), "--trace", trace});
            QCOMPARE(field.exitCode, 1);
            const QString text = QString::fromUtf8(ReadAll(trace));
            QVERIFY2(text.contains("! time-out 1, sending again\n"), qPrintable(text.left(2000)));
            QVERIFY(text.contains("! end: failed\n"));
            // Kept so the replayed run's messages can be compared with the live run's.
            m_fieldErrors = field.errors;
        }
        // The traces folder is left alone when a trace is asked for by name.
        QVERIFY(QDir(Path("state/k900/traces")).entryList(QDir::Files).isEmpty());

        QProcess sim;
        sim.setProcessEnvironment(Environment());
        // The first line the simulator prints is read as the port to use.
        sim.start(QStringLiteral(K900_TOOL_PATH), {"radio-sim", "--replay", trace, "--quiet", "--name", ""});
        QVERIFY(sim.waitForReadyRead(10000));
        const QString port = QString::fromLocal8Bit(sim.readLine()).trimmed();
        QVERIFY(port.startsWith("/dev/"));
        const Run here = K900({"read", "--port", port, "--output", Path("radio.qvd")});
        sim.terminate();
        sim.waitForFinished();
        QCOMPARE(here.exitCode, 1);
        // Replaying the trace must fail with exactly the same messages as the live read.
        QCOMPARE(here.errors, m_fieldErrors);
        // Without --trace the session's trace went to the traces folder.
        QCOMPARE(QDir(Path("state/k900/traces")).entryList(QDir::Files).size(), 1);
    }

    // --verify reads the radio back: a sound radio is "Verified."; one that
    // stores a byte wrong fails with status 3, naming the setting.
    void verifyAfterWrite_data()
    {
        QTest::addColumn<bool>("faulty");
        QTest::newRow("sound radio") << false;
        QTest::newRow("radio that stores a byte wrong") << true;
    }
    void verifyAfterWrite()
    {
        QFETCH(bool, faulty);
        CVirtualRadio radio;
        radio.responder.MakeNew(kQV30DB, 0x19);
        if (faulty) radio.responder.faults.storeWrong = {kChannelArea + 1};   // the first channel's RX frequency
        int error = 0;
        QVERIFY(radio.Start(error));
        CRadioImage image;
        test::MakeOneChannelConfiguration(image, kQV30DB, "146.52000");
        WriteFile(Path("one.qvd"), QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize));
        const QString trace = Path("verify.trace");
        const Run r = K900({"write", "--verify", "--port", QString::fromStdString(radio.PortPath()), Path("one.qvd"),
                            "--trace", trace});
        const QString traced = QString::fromUtf8(ReadAll(trace));
        QVERIFY(traced.contains("# k900 trace: write, "));
        QVERIFY(traced.contains("# k900 trace: read, "));
        // One ledger line for the write, naming the image the backup holds,
        // and one for its check.
        const std::vector<LedgerEntry> ledger = Ledger();
        // The write and its check are two entries, in that order.
        QCOMPARE(ledger.size(), std::size_t(2));
        QCOMPARE(ledger[0].operation + " " + ledger[0].result, std::string("write ok"));
        const QByteArray backup = ReadAll(Path("data/k900/backups/" + Backups().filter("-write.qvd").value(0)));
        // The ledger's hash must be the SHA-256 of the backup's bytes.
        QCOMPARE(QString::fromStdString(ledger[0].sha256),
                 QString::fromLatin1(QCryptographicHash::hash(backup, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(ledger[1].operation, std::string("verify"));
        QCOMPARE(ledger[1].model + " " + ledger[1].firmware, std::string("QV30DB 1.19"));
        if (!faulty) {
            QCOMPARE(r.exitCode, 0);
            QVERIFY2(r.errors.contains("Reading back to verify") && r.errors.endsWith("Verified.\n"), qPrintable(r.errors));
            QVERIFY(traced.contains(" ! verified\n"));
            QCOMPARE(ledger[1].result, std::string("ok"));
            return;
        }
        QCOMPARE(ledger[1].result, std::string("differs"));
        // Only the setting stored wrong is listed in the details.
        QCOMPARE(ledger[1].details, std::vector<std::string>{"groups[0].channels[0].rx"});
        QCOMPARE(r.exitCode, 3);
        // The value differs because of the byte corrupted at kChannelArea + 1. The same text must
        // appear in the messages and in the trace.
        const QString difference = "groups[0].channels[0].rx: radio 146.42000, sent 146.52000";
        QVERIFY2(r.errors.contains("Verify failed") && r.errors.contains(difference), qPrintable(r.errors));
        QVERIFY(traced.contains(" ! " + difference + "\n"));
    }

    void unreadableTraceIsRefused()
    {
        WriteFile(Path("bad.trace"), "not a trace\n");
        QProcess sim;
        sim.start(QStringLiteral(K900_TOOL_PATH), {"radio-sim", "--replay", Path("bad.trace")});
        QVERIFY(sim.waitForFinished(10000));
        QVERIFY(sim.exitCode() != 0);
        QVERIFY(QString::fromLocal8Bit(sim.readAllStandardError()).contains("line 1: not a trace line"));
    }

    // A backups folder that cannot be made is said, and the read goes on.
    void unwritableFoldersNeverStopASession()
    {
        CVirtualRadio radio;
        radio.responder.MakeNew(kQV30DB, 0x19);
        int error = 0;
        QVERIFY(radio.Start(error));
        // Files named data and state stand where the tool's data and state folders would be made.
        WriteFile(Path("data"), "a file where the folder should be");
        WriteFile(Path("state"), "a file where the folder should be");
        const Run r = K900({"read", "--port", QString::fromStdString(radio.PortPath()), "--output", Path("radio.qvd")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.errors.contains("k900: The backup was not saved: "), qPrintable(r.errors));
        QVERIFY(r.errors.contains("k900: The trace was not saved: "));
        // The read still writes a full image.
        QCOMPARE(ReadAll(Path("radio.qvd")).size(), kImageSize);
    }

private:
    QString Path(const QString& name) const { return m_dir->filePath(name); }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both locations are sent into the test folder: backups and the ledger go under data/k900,
        // traces under state/k900.
        env.insert("XDG_DATA_HOME", Path("data"));
        env.insert("XDG_STATE_HOME", Path("state"));
        return env;
    }

    Run K900(const QStringList& args) const
    {
        QProcess k900;
        k900.setProcessEnvironment(Environment());
        k900.start(QStringLiteral(K900_TOOL_PATH), args);
        Run run;
        // On a time-out the exit code stays -1 and the errors stay empty.
        if (!k900.waitForFinished(60000)) return run;
        run.exitCode = k900.exitCode();
        run.errors = QString::fromLocal8Bit(k900.readAllStandardError());
        return run;
    }

    QString K900Out(const QStringList& args) const
    {
        QProcess k900;
        k900.setProcessEnvironment(Environment());
        k900.start(QStringLiteral(K900_TOOL_PATH), args);
        // "(failed)" holds no newline, so line counts in the ledger checks come out 0 on failure.
        if (!k900.waitForFinished(60000) || k900.exitCode() != 0) return QStringLiteral("(failed)");
        return QString::fromLocal8Bit(k900.readAllStandardOutput());
    }

    std::vector<LedgerEntry> Ledger() const
    {
        return test::LedgerEntries(Path("data/k900/ledger.jsonl").toStdString());
    }

    // Sorted by name, so the list order follows the file names.
    QStringList Backups() const { return QDir(Path("data/k900/backups")).entryList(QDir::Files, QDir::Name); }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Set in traceAndReplay and read again in that same function.
    QString m_fieldErrors;
};

QTEST_GUILESS_MAIN(TestSafetyNet)
#include "tst_SafetyNet.moc"
