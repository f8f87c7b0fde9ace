// k900 on a machine shared with other users: what another user plants in a
// folder we would use is refused and said, and the virtual radio's link
// stays in the ports folder.
#include "cli/VirtualRadio.h"
#include "tests/fixtures/ToolUnderTest.h"

#include <QtTest>

#include <filesystem>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace k900;
using namespace k900::test;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 65534;   // nobody

}  // namespace

class TestSharedMachine : public QObject, protected CToolUnderTest {
    Q_OBJECT
public:
    TestSharedMachine() : CToolUnderTest(QStringLiteral(K900_TOOL_PATH)) {}

private:
    // The tool with a runtime folder of the test's own.
    QProcessEnvironment Env() const
    {
        QProcessEnvironment env = Environment();
        env.insert("XDG_RUNTIME_DIR", Path("run"));
        return env;
    }
    ToolRun RunHere(const QStringList& args) const
    {
        QProcess tool;
        tool.setProcessEnvironment(Env());
        tool.start(Tool(), args);
        ToolRun run;
        if (!tool.waitForFinished(60000)) return run;
        run.exitCode = tool.exitCode();
        run.out = QString::fromLocal8Bit(tool.readAllStandardOutput());
        run.errors = QString::fromLocal8Bit(tool.readAllStandardError());
        return run;
    }

private slots:
    void init()
    {
        fs::remove_all(Path("run").toStdString());
        QVERIFY(fs::create_directory(Path("run").toStdString()));
        ::chmod(QFile::encodeName(Path("run")).constData(), 0700);
    }

    // Another user made the ports folder first and put a "radio" of theirs
    // in it: it is neither listed nor written to, and the user hears why.
    void anotherUsersPortsFolderIsRefused()
    {
        if (::geteuid() != 0) QSKIP("needs root to give the folder to another user");
        const QString ports = Path("run/k900-ports");
        QVERIFY(QDir().mkpath(ports));
        ::chmod(QFile::encodeName(ports).constData(), 0777);
        CVirtualRadio planted;
        int error = 0;
        QVERIFY(planted.Start(error));
        const QString fake = ports + "/fake";
        QVERIFY(QFile::link(QString::fromStdString(planted.PortPath()), fake));
        QCOMPARE(::chown(QFile::encodeName(ports).constData(), kOtherUser, kOtherUser), 0);
        const auto memory = planted.Memory();
        QVERIFY(WriteFile(Path("new.qvd"), QByteArray(reinterpret_cast<const char*>(memory.data()), 9600)));

        const ToolRun listed = RunHere({"ports"});
        QCOMPARE(listed.exitCode, 0);
        QVERIFY2(!listed.out.contains("fake"), qPrintable(listed.out));
        QVERIFY2(listed.errors.contains(ports + " belongs to nobody"), qPrintable(listed.errors));

        // A machine with serial ports of its own would be written to.
        if (listed.out.isEmpty()) {
            const ToolRun written = RunHere({"write", "--all-ports", Path("new.qvd")});
            QVERIFY2(written.errors.contains(ports + " belongs to nobody"), qPrintable(written.errors));
            QVERIFY2(written.errors.contains("no serial port found"), qPrintable(written.errors));
            QCOMPARE(written.exitCode, 1);
        }
        QCOMPARE(planted.responder.FramesReceived(), 0);

        // Our own virtual radio serves, but says it is not in the menu.
        QProcess sim;
        sim.setProcessEnvironment(Env());
        sim.start(Tool(), {"radio-sim", "--name", "mine"});
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += sim.readAllStandardError()).contains("not listed in the COM Port menu"), 20000);
        QVERIFY(!QFileInfo::exists(ports + "/mine"));
        ::kill(pid_t(sim.processId()), SIGTERM);
        QVERIFY(sim.waitForFinished(20000));
    }

    // --name names a link in the ports folder, never a path out of it;
    // refused as a wrong command line before anything is made.
    void radioNamesStayInThePortsFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../evil";
        QTest::newRow("folder") << "a/b";
        QTest::newRow("absolute") << "/tmp/evil";
        QTest::newRow("dot-dot") << "..";
        QTest::newRow("dot") << ".";
    }
    void radioNamesStayInThePortsFolder()
    {
        QFETCH(QString, name);
        const ToolRun run = RunHere({"radio-sim", "--name", name, "--load", Path("missing.qvd")});
        QCOMPARE(run.exitCode, 64);
        QVERIFY2(run.errors.contains("--name takes a name without '/'"), qPrintable(run.errors));
        QVERIFY(!QFileInfo::exists(Path("run/evil")));
        QVERIFY(!QFileInfo::exists(Path("run/k900-ports")));
    }
};

QTEST_GUILESS_MAIN(TestSharedMachine)
#include "tst_SharedMachine.moc"
