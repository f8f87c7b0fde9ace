// What k900 does with a command line that is wrong or hostile, and where its
// outputs go: a wrong line is refused (status 64) before any file or port is
// opened; an output never replaces an input; outputs go through links, into
// devices and pipes, and a write that fails is a failure; bad input is 65.
#include "cli/VirtualRadio.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "tests/fixtures/ToolUnderTest.h"

#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace k900;

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Copies all kImageSize bytes of the image, so files and images can be compared as byte arrays.
QByteArray Bytes(const CRadioImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.ImageData()), kImageSize);
}

}  // namespace

// init and cleanup run around each test function and each data row, so every test starts with a
// new tool and a new radio that has received no frames, and init writes the files again.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_tool = std::make_unique<test::CToolUnderTest>(QStringLiteral(K900_TOOL_PATH));
        QVERIFY(m_tool->IsValid());
        CRadioImage image;
        // data.qvd holds a new configuration with two frequency writes and a group marked used,
        // and m_data keeps its bytes for the comparisons that follow.
        MakeNewConfiguration(image, kQV30DB);
        image.WriteFrequency(0, 0, true, "146.52000");
        image.WriteFrequency(0, 0, false, "146.52000");
        image.SetGroupUsed(1, 1);
        m_data = Bytes(image);
        QVERIFY(Write(Path("data.qvd"), m_data));
        // The link's target is relative, so it resolves next to the link inside the test folder.
        QVERIFY(::symlink("data.qvd", Path("link.qvd").toLocal8Bit().constData()) == 0);
        // Opening this "data file" would wait for a writer forever: a command
        // that reads it before refusing its line does not end.
        QVERIFY(::mkfifo(Path("fifo").toLocal8Bit().constData(), 0600) == 0);
        m_radio = std::make_unique<CVirtualRadio>();
        m_radio->responder.MakeNew(kQV30DB, 0x19);
        int error = 0;
        QVERIFY(m_radio->Start(error));
    }
    void cleanup()
    {
        m_radio.reset();
        m_tool.reset();
    }

    // {PORT} is a radio that must hear nothing, {FIFO} a file that must not
    // be opened, {DATA} a data file that must stay as it is.
    void refusedBeforeAnythingIsOpened_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        // The first --port names a path that does not exist, so the repeated option must be caught
        // before any port is tried.
        QTest::newRow("a port given twice") << QStringList{"read", "--port", "/nonexistent", "--port", "{PORT}", "--output", "x.qvd"}
                                            << "option --port is given more than once";
        QTest::newRow("audit on two ports") << QStringList{"audit", "--port", "{PORT}", "--port", "{PORT}", "{FIFO}"}
                                            << "option --port is given more than once";
        QTest::newRow("a stray word") << QStringList{"read", "--port", "{PORT}", "--output", "x.qvd", "extra"}
                                      << "unexpected word extra for read";
        QTest::newRow("a stray file") << QStringList{"export", "{FIFO}", "{FIFO}"} << "unexpected word";
        QTest::newRow("--output twice") << QStringList{"export", "{FIFO}", "--output", "a.json", "--output", "b.json"}
                                        << "option --output is given more than once";
        QTest::newRow("--count twice") << QStringList{"write", "--port", "{PORT}", "--repeat", "--count", "1", "--count", "2", "{FIFO}"}
                                       << "option --count is given more than once";
        QTest::newRow("--units twice") << QStringList{"write", "--port", "{PORT}", "--units", "u.csv", "--units", "v.csv", "{FIFO}"}
                                       << "option --units is given more than once";
        QTest::newRow("--all-ports with --port") << QStringList{"write", "--all-ports", "--port", "{PORT}", "{FIFO}"}
                                                 << "give it or --port, not both";
        QTest::newRow("a port named twice") << QStringList{"write", "--port", "{PORT}", "--port", "{PORT}", "{FIFO}"}
                                            << "is named twice";
        QTest::newRow("--units that is a FIFO") << QStringList{"write", "--port", "{PORT}", "--units", "{FIFO}", "{DATA}"}
                                                << "--units takes a units file";
        QTest::newRow("channels over its input") << QStringList{"channels", "{DATA}", "--output", "{DATA}"}
                                                 << "is the input";
        // link.qvd points at data.qvd, so naming the input through the link is caught only if
        // paths are compared after the link is resolved.
        QTest::newRow("export over its input, through a link") << QStringList{"export", "{DATA}", "--output", "link.qvd"}
                                                               << "is the input";
        QTest::newRow("import over the plan") << QStringList{"channels", "{DATA}", "--import", "plan.csv", "--output", "plan.csv"}
                                              << "is the input";
        QTest::newRow("trace over the data file") << QStringList{"write", "--port", "{PORT}", "{DATA}", "--trace", "{DATA}"}
                                                  << "--trace {DATA} is the input";
        QTest::newRow("trace and output one file") << QStringList{"read", "--port", "{PORT}", "--output", "t.qvd", "--trace", "t.qvd"}
                                                   << "--output and --trace name the same file";
        // Negative hour and minute fields inside the value must be refused as no date.
        QTest::newRow("a time with signs") << QStringList{"ledger", "--since", "2026-12-13T-1:-1"} << "--since takes a date";
    }
    void refusedBeforeAnythingIsOpened()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        Write(Path("plan.csv"), "RX\n146.52\n");
        // Also applied to the expected message, so the {DATA} row expects the actual path in the
        // error text.
        const auto fill = [&](QString text) {
            return text.replace("{PORT}", QString::fromStdString(m_radio->PortPath()))
                .replace("{FIFO}", Path("fifo"))
                .replace("{DATA}", Path("data.qvd"));
        };
        // Placeholders and file names become paths in the test's folder.
        QStringList line;
        // Words ending in .qvd, .csv or .json become paths in the test folder, so "x.qvd" turns
        // into Path("x.qvd"), while "/nonexistent", "extra" and option names pass unchanged.
        for (const QString& a : arguments) {
            const bool file = a.endsWith(".qvd") || a.endsWith(".csv") || a.endsWith(".json");
            line << (a.startsWith('{') ? fill(a) : file ? Path(a) : a);
        }
        // A tool that opened {FIFO} would block waiting for a writer, so status 64 here also shows
        // the line was refused before the file was opened.
        const test::ToolRun run = m_tool->Run(line, 20000);
        QCOMPARE(run.exitCode, 64);
        QVERIFY2(run.errors.contains(fill(says)), qPrintable(run.errors));
        // Zero frames at the radio shows that no port in the line was talked to, not even the
        // valid one.
        QCOMPARE(m_radio->responder.FramesReceived(), 0);
        // data.qvd and plan.csv are compared byte for byte, which catches an output that replaced
        // its input in any row.
        QCOMPARE(test::CToolUnderTest::ReadAll(Path("data.qvd")), m_data);
        QCOMPARE(test::CToolUnderTest::ReadAll(Path("plan.csv")), QByteArray("RX\n146.52\n"));
        QVERIFY(!QFile::exists(Path("data")));   // no ledger, no backup
    }

    // --output - and /dev/stdout are standard output; a link is written
    // through to its target; a FIFO is written, not replaced.
    void outputsGoWhereAsked()
    {
        // The export printed to standard output with no --output is the reference every other
        // destination must match.
        const test::ToolRun plain = m_tool->Run({"export", Path("data.qvd")});
        QCOMPARE(plain.exitCode, 0);
        // Both "-" and /dev/stdout must give the same text on standard output as no --output at
        // all.
        for (const QString& out : {QStringLiteral("-"), QStringLiteral("/dev/stdout")}) {
            const test::ToolRun run = m_tool->Run({"export", Path("data.qvd"), "--output", out});
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, plain.out);
        }
        // export.json is a link to target.json holding "old"; afterwards the link must still be a
        // link and the target must hold the export, so the tool writes through the link instead of
        // putting a new file in its place.
        QVERIFY(Write(Path("target.json"), "old"));
        QVERIFY(::symlink("target.json", Path("export.json").toLocal8Bit().constData()) == 0);
        QCOMPARE(m_tool->Run({"export", Path("data.qvd"), "--output", Path("export.json")}).exitCode, 0);
        QVERIFY(QFileInfo(Path("export.json")).isSymLink());
        QCOMPARE(QString::fromUtf8(test::CToolUnderTest::ReadAll(Path("target.json"))), plain.out);

        QVERIFY(::mkfifo(Path("pipe").toLocal8Bit().constData(), 0600) == 0);
        QProcess k900;
        k900.setProcessEnvironment(m_tool->Environment());
        // The tool is started before the test opens the pipe: opening a FIFO blocks until the
        // other end opens too, so waiting for the tool first would leave both sides stuck.
        k900.start(QStringLiteral(K900_TOOL_PATH), {"channels", Path("data.qvd"), "--output", Path("pipe")});
        QFile pipe(Path("pipe"));
        QVERIFY(pipe.open(QIODevice::ReadOnly));
        // readAll returns once the tool closes its end, so the whole CSV is read before the exit
        // code is checked.
        const QByteArray csv = pipe.readAll();
        QVERIFY(k900.waitForFinished(20000));
        QCOMPARE(k900.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(csv), m_tool->Run({"channels", Path("data.qvd")}).out);
        QVERIFY(csv.startsWith("# QV30DB channels"));
        QFileInfo fifo(Path("pipe"));
        // The pipe must still not be a regular file, so the tool did not swap a file in for it.
        QVERIFY(!fifo.isFile());

        // A bare name is written in the working folder.
        QProcess bare;
        bare.setProcessEnvironment(m_tool->Environment());
        // The tool runs with the test folder as its working folder, so "bare.json" resolves there.
        bare.setWorkingDirectory(Path(""));
        bare.start(QStringLiteral(K900_TOOL_PATH), {"export", "data.qvd", "--output", "bare.json"});
        QVERIFY(bare.waitForFinished(20000));
        QCOMPARE(bare.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(test::CToolUnderTest::ReadAll(Path("bare.json"))), plain.out);
    }

    // A write that fails is a failure, on standard output and to a file.
    void failedWritesFail_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("toStdout");
        // Every write to /dev/full fails with ENOSPC, whose message text the test looks for.
        QTest::newRow("export --output /dev/full") << QStringList{"export", "{DATA}", "--output", "/dev/full"} << false;
        // Rows with toStdout true send the tool's standard output to /dev/full; the others name it
        // with --output.
        QTest::newRow("export > /dev/full") << QStringList{"export", "{DATA}"} << true;
        QTest::newRow("info > /dev/full") << QStringList{"info", "{DATA}"} << true;
        QTest::newRow("channels > /dev/full") << QStringList{"channels", "{DATA}"} << true;
        QTest::newRow("ledger > /dev/full") << QStringList{"ledger"} << true;
        QTest::newRow("diff > /dev/full") << QStringList{"diff", "{DATA}", "{EMPTY}"} << true;
        QTest::newRow("--help > /dev/full") << QStringList{"--help"} << true;
    }
    void failedWritesFail()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, toStdout);
        // The diff row needs a second file; a new configuration with nothing added serves as
        // {EMPTY}.
        CRadioImage empty;
        MakeNewConfiguration(empty, kQV30DB);
        Write(Path("empty.qvd"), Bytes(empty));
        for (QString& a : arguments) a.replace("{DATA}", Path("data.qvd")).replace("{EMPTY}", Path("empty.qvd"));
        QProcess k900;
        k900.setProcessEnvironment(m_tool->Environment());
        if (toStdout) k900.setStandardOutputFile(QStringLiteral("/dev/full"));
        k900.start(QStringLiteral(K900_TOOL_PATH), arguments);
        QVERIFY(k900.waitForFinished(20000));
        const QString errors = QString::fromLocal8Bit(k900.readAllStandardError());
        // Any nonzero status passes; the test asks only that the failure is reported and names the
        // error.
        QVERIFY2(k900.exitCode() != 0, qPrintable(errors));
        QVERIFY2(errors.contains("No space left on device"), qPrintable(errors));
    }

    // Input that is no configuration is bad input (65), as is a folder.
    void badInputIsStatus65_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("wrong size") << QStringList{"info", "{SHORT}"} << "Fail to open this file!";
        QTest::newRow("a folder") << QStringList{"export", "{FOLDER}"} << "Is a directory";
        QTest::newRow("damaged group table") << QStringList{"channels", "{DAMAGED}"} << "Fail to open this file!";
        QTest::newRow("a folder to write") << QStringList{"write", "--port", "{PORT}", "{FOLDER}"} << "Is a directory";
        QTest::newRow("a plan that is a folder") << QStringList{"channels", "{DATA}", "--import", "{FOLDER}", "--output", "{OUT}"}
                                                 << "Is a directory";
        QTest::newRow("an empty group") << QStringList{"import", "{EMPTYGROUP}", "--output", "{OUT}"} << "The empty group exists.";
    }
    void badInputIsStatus65()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        // A file of the first 1000 bytes of data.qvd stands for a data file of the wrong size.
        Write(Path("short.qvd"), m_data.left(1000));
        QByteArray damaged = m_data;
        damaged[kGroupTable + 1] = char(200);   // more channels used than the group has slots
        Write(Path("damaged.qvd"), damaged);
        QDir().mkpath(Path("folder"));
        // The one group has a capacity but no channels, which import must refuse.
        Write(Path("emptygroup.json"), R"({"format": 1, "model": "QV30DB", "groups": [{"capacity": 16}]})");
        for (QString& a : arguments)
            a.replace("{SHORT}", Path("short.qvd")).replace("{DAMAGED}", Path("damaged.qvd")).replace("{FOLDER}", Path("folder"))
                .replace("{PORT}", QString::fromStdString(m_radio->PortPath())).replace("{DATA}", Path("data.qvd"))
                .replace("{OUT}", Path("out.qvd")).replace("{EMPTYGROUP}", Path("emptygroup.json"));
        const test::ToolRun run = m_tool->Run(arguments, 20000);
        QCOMPARE(run.exitCode, 65);
        QVERIFY2(run.errors.contains(says), qPrintable(run.errors));
        // Nothing reached the radio and out.qvd was never created, so bad input stops the tool
        // before any session or output.
        QCOMPARE(m_radio->responder.FramesReceived(), 0);
        QVERIFY(!QFile::exists(Path("out.qvd")));
    }

    // --trace with a bare name (the README's example) keeps the trace in the
    // working folder; it and the backup are the user's alone.
    void bareTraceNameAndPrivateRecords()
    {
        // The tool runs in the test folder with bare names for --output and --trace, so both land
        // there.
        QProcess k900;
        k900.setProcessEnvironment(m_tool->Environment());
        k900.setWorkingDirectory(Path(""));
        k900.start(QStringLiteral(K900_TOOL_PATH), {"read", "--port", QString::fromStdString(m_radio->PortPath()), "--output",
                                                    "radio.qvd", "--trace", "field.trace"});
        // The read runs a whole session, so this wait is 60000 ms rather than the 20000 used
        // elsewhere.
        QVERIFY(k900.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(k900.readAllStandardError());
        QVERIFY2(k900.exitCode() == 0, qPrintable(errors));
        QVERIFY2(!errors.contains("not saved"), qPrintable(errors));
        QVERIFY(test::CToolUnderTest::ReadAll(Path("field.trace")).startsWith("# k900 trace: read, "));
        // Mode compares all permission bits, so 0600 means owner read and write and nothing for
        // group or others.
        QCOMPARE(Mode(Path("field.trace")), 0600);
        // The backup is looked for under data/k900/backups in the test folder, and exactly one
        // must exist after one read.
        const QStringList backups = QDir(Path("data/k900/backups")).entryList(QDir::Files);
        QCOMPARE(backups.size(), 1);
        QCOMPARE(Mode(Path("data/k900/backups/" + backups[0])), 0600);
        // Only the owner's read and write bits are required; the rest follow the umask of the run.
        QCOMPARE(Mode(Path("radio.qvd")) & 0600, 0600);   // the data file as the umask says
    }

    // An --output folder that is missing is said before the radio is read.
    void missingOutputFolderBeforeTheSession()
    {
        const test::ToolRun run = m_tool->Run({"read", "--port", QString::fromStdString(m_radio->PortPath()), "--output",
                                               Path("no/such/radio.qvd")});
        // Status 1, not 64 or 65: the line itself is valid, but the output cannot be saved.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains("Fail to save! " + Path("no/such/radio.qvd")), qPrintable(run.errors));
        QCOMPARE(m_radio->responder.FramesReceived(), 0);
    }

    // A ledger that is a folder, or has lines that are no entries, is said.
    void ledgerProblemsAreSaid()
    {
        // mkpath makes a directory named ledger.jsonl where the ledger file would be.
        QDir().mkpath(Path("data/k900/ledger.jsonl"));
        test::ToolRun run = m_tool->Run({"ledger"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains("is a folder, not a ledger file"), qPrintable(run.errors));
        QDir(Path("data/k900")).rmdir("ledger.jsonl");
        // Both lines fail: the first is no JSON, the second is JSON but, holding only a time, is
        // taken as no entry, so the count said is 2 while the status stays 0.
        Write(Path("data/k900/ledger.jsonl"), "not json\n{\"time\": 1}\n");
        run = m_tool->Run({"ledger"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.contains("2 lines are no ledger entries"), qPrintable(run.errors));
    }

    // An error quotes at most a few hundred characters of a bad value.
    void longValuesAreShortenedInMessages()
    {
        // The name field holds 3 * 1024 * 1024 / 4 = 786432 N characters, far beyond the
        // 4000-character bound the error text must stay under.
        Write(Path("long.csv"), "RX,Name\n146.52," + QByteArray(3 * 1024 * 1024 / 4, 'N') + "\n");
        const test::ToolRun run = m_tool->Run({"channels", Path("data.qvd"), "--import", Path("long.csv"), "--output", Path("o.qvd")});
        QCOMPARE(run.exitCode, 65);
        // Only the first 2000 characters are printed on failure, so a long message does not flood
        // the test log.
        QVERIFY2(run.errors.contains("bytes left out"), qPrintable(run.errors.left(2000)));
        QVERIFY2(run.errors.size() < 4000, qPrintable(QString::number(run.errors.size())));
    }

private:
    QString Path(const QString& name) const { return m_tool->Path(name); }
    static bool Write(const QString& path, const QByteArray& bytes) { return test::CToolUnderTest::WriteFile(path, bytes); }
    // Returns the permission bits including setuid, setgid and sticky, or -1 when stat fails.
    static int Mode(const QString& path)
    {
        struct stat st {};
        return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    std::unique_ptr<test::CToolUnderTest> m_tool;
    std::unique_ptr<CVirtualRadio> m_radio;
    QByteArray m_data;
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
