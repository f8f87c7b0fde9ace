// A second start of the programmer with a file hands the file to the one that
// runs. The running programmer is this test's main window, wired as the
// program wires it; the second start is the real program.
#include "app/FileHandOver.h"
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "app/SingleInstance.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "tests/fixtures/ImageBytes.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/TestFiles.h"

#include <QtTest>

#include <future>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace k900;
using namespace k900::test;

namespace {

// The file handed over, and the work open in the window before.
QByteArray HandedFile()
{
    return OneChannelFile(kQU30NA, "440.00000");
}
QByteArray OpenWork()
{
    return OneChannelFile(kQV30DB, "146.52000");
}

int OpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

sockaddr_un AddressOf(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return address;
}

// A sender written by hand, for what Send itself never does: say nothing,
// stop halfway, or send too much.
class CRawSender {
public:
    explicit CRawSender(const QByteArray& bytes = {})
    {
        const sockaddr_un address = AddressOf(QFile::encodeName(CFileHandOver::SocketPath(QStringLiteral("QU30DB"))));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                    && ::send(m_fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
        ::fcntl(m_fd, F_SETFL, O_NONBLOCK);
    }
    ~CRawSender() { Close(); }

    void EndSending() { ::shutdown(m_fd, SHUT_WR); }
    void Close()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    // Takes what came back; true once the programmer has closed its end.
    bool Ended()
    {
        char chunk[64];
        for (;;) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n > 0) answer.append(chunk, n);
            else return n == 0 || (errno != EAGAIN && errno != EINTR);
        }
    }

    bool connected = false;
    QByteArray answer;

private:
    int m_fd = -1;
};

constexpr uid_t kOtherUser = 65534;   // nobody

// A "Save changes?" box as the real one is: modal, with the event loop
// running while it waits for its answer (here until the test is ready).
class CModalQuestions : public CScriptedUi {
public:
    std::function<void()> onOpen = [] {};
    std::function<bool()> answerWhen = [] { return true; };
    int open = 0;
    int mostOpen = 0;

    MsgAnswer MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon,
                         MsgButtons buttons, MsgAnswer defaultAnswer) override
    {
        mostOpen = std::max(mostOpen, ++open);
        QDialog box(parent);
        box.setModal(true);
        box.show();
        onOpen();
        [[maybe_unused]] const bool ready = QTest::qWaitFor(answerWhen, 20000);
        QTest::qWait(100);   // anything that would come now, comes
        box.hide();
        --open;
        return CScriptedUi::MessageBox(parent, text, caption, icon, buttons, defaultAnswer);
    }
};

// Runs body in a child process as another user; its exit status.
int AsOtherUser(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 || ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// Environment of a start without a runtime folder; put back when it ends.
class CNoRuntimeFolder {
public:
    explicit CNoRuntimeFolder(const QString& temp)
        : m_runtime(qgetenv("XDG_RUNTIME_DIR")), m_temp(qgetenv("TMPDIR"))
    {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
    }
    ~CNoRuntimeFolder()
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        if (m_temp.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", m_temp);
    }

private:
    QByteArray m_runtime, m_temp;
};

}  // namespace

class TestFileHandOver : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    QTemporaryDir dir;
    std::unique_ptr<CSingleInstance> instance;
    std::unique_ptr<CFileHandOver> handOver;

private slots:
    void init()
    {
        QVERIFY(ShowFrame());
        instance = std::make_unique<CSingleInstance>();
        QVERIFY(instance->TryAcquire());
        handOver = std::make_unique<CFileHandOver>();
        connect(handOver.get(), &CFileHandOver::fileHanded, frame.get(), &CMainFrame::OpenHandedFile);
        QVERIFY(handOver->Listen());
    }

    void cleanup()
    {
        handOver.reset();
        instance.reset();
        DropFrame();
    }

    void secondStartHandsItsFileOver()
    {
        // A relative name, as a shell passes it: the running program has
        // another current folder.
        WriteAll(dir.filePath(QStringLiteral("handed.qvd")), HandedFile());
        QProcess second;
        second.setWorkingDirectory(dir.path());
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(K900_PROGRAMMER_PATH), {QStringLiteral("handed.qvd")});
        QVERIFY(second.waitForStarted());
        // The test's event loop serves the hand-over while the second start waits.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(frame->View()->ModelText(), QStringLiteral("QU30NA"));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(frame->Image().ImageData()), 4),
                 HandedFile().left(4));
        QCOMPARE(frame->RecentFiles().Files().value(0), dir.filePath(QStringLiteral("handed.qvd")));
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
    }

    // While a Program or Alignment Window is open, the configuration is not
    // replaced under it: the second start is told that the program is busy.
    void aBusyProgramKeepsItsConfiguration()
    {
        WriteAll(dir.filePath(QStringLiteral("busy.qvd")), HandedFile());
        const QString before = frame->View()->ModelText();
        QDialog session(frame.get());
        session.setModal(true);
        session.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &session);
        auto reply = std::async(std::launch::async, [&] {
            return CFileHandOver::Send(dir.filePath(QStringLiteral("busy.qvd")));
        });
        QTRY_VERIFY_WITH_TIMEOUT(reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 20000);
        QCOMPARE(reply.get(), CFileHandOver::Reply::Busy);
        session.hide();
        QTest::qWait(50);
        QCOMPARE(frame->View()->ModelText(), before);
    }

    // Unsaved work in the running window is never replaced without the
    // question File > Open asks: Cancel keeps it, Discard opens the file.
    void unsavedWorkIsAskedAbout()
    {
        const QString path = dir.filePath(QStringLiteral("handed.qvd"));
        WriteAll(path, HandedFile());
        const QByteArray work = OpenWork();
        frame->ReplaceConfiguration(reinterpret_cast<const std::uint8_t*>(work.constData()));
        QVERIFY(frame->IsModified());

        for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Discard}) {
            ui->Clear();
            ui->answers << answer;
            auto reply = std::async(std::launch::async, [&] { return CFileHandOver::Send(path); });
            QTRY_COMPARE_WITH_TIMEOUT(ui->messages.size(), 1, 20000);
            QCOMPARE(reply.get(), CFileHandOver::Reply::Opened);
            // The question as File > Open asks it, the file named below it.
            QCOMPARE(ui->LastText(), QStringLiteral("Save changes?\n\nThe file to open: ") + path);
            QCOMPARE(ui->messages.last().buttons, MsgButtons::SaveDiscardCancel);
            QCOMPARE(frame->View()->ModelText(), answer == MsgAnswer::Cancel ? QStringLiteral("QV30DB")
                                                                             : QStringLiteral("QU30NA"));
            QCOMPARE(frame->IsModified(), answer == MsgAnswer::Cancel);
        }
    }

    // Several files handed over together (a file manager opening a few at
    // once starts a copy for each): one question at a time, each naming its
    // file, and Cancel keeps the work for that file only.
    void handOversAtOnceAreTakenInTurn()
    {
        const QString first = dir.filePath(QStringLiteral("first.qvd"));
        const QString second = dir.filePath(QStringLiteral("second.qvd"));
        WriteAll(first, HandedFile());
        WriteAll(second, OneChannelFile(kQV30NA, "150.00000"));
        const QByteArray work = OpenWork();
        frame->ReplaceConfiguration(reinterpret_cast<const std::uint8_t*>(work.constData()));
        QVERIFY(frame->IsModified());

        ui.reset();
        auto* questions = new CModalQuestions;
        ui.reset(questions);
        questions->answers << MsgAnswer::Cancel << MsgAnswer::Discard;
        std::future<CFileHandOver::Reply> firstReply, secondReply;
        // The second file comes while the first one's question is open, which
        // stays open until the second start has its answer.
        questions->onOpen = [&] {
            if (!secondReply.valid())
                secondReply = std::async(std::launch::async, [&] { return CFileHandOver::Send(second); });
        };
        questions->answerWhen = [&] {
            return secondReply.valid() && secondReply.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
        firstReply = std::async(std::launch::async, [&] { return CFileHandOver::Send(first); });
        QTRY_COMPARE_WITH_TIMEOUT(questions->messages.size(), 2, 30000);
        QTRY_COMPARE(questions->open, 0);
        QCOMPARE(firstReply.get(), CFileHandOver::Reply::Opened);
        QCOMPARE(secondReply.get(), CFileHandOver::Reply::Opened);
        QCOMPARE(questions->mostOpen, 1);
        QCOMPARE(questions->Texts(), (QStringList{"Save changes?\n\nThe file to open: " + first,
                                                  "Save changes?\n\nThe file to open: " + second}));
        QTest::qWait(100);
        QCOMPARE(frame->View()->ModelText(), QStringLiteral("QV30NA"));
        QCOMPARE(frame->RecentFiles().Files().value(0), second);
        QVERIFY(!frame->RecentFiles().Files().contains(first));
    }

    // A name with a line break in it arrives whole.
    void oddNamesArriveWhole()
    {
        const QString path = dir.filePath(QStringLiteral("two\nlines %41.qvd"));
        WriteAll(path, HandedFile());
        QSignalSpy handed(handOver.get(), &CFileHandOver::fileHanded);
        auto reply = std::async(std::launch::async, [&] { return CFileHandOver::Send(path); });
        QTRY_COMPARE_WITH_TIMEOUT(handed.size(), 1, 20000);
        QCOMPARE(reply.get(), CFileHandOver::Reply::Opened);
        QCOMPARE(handed.at(0).at(0).toString(), path);
        QTRY_COMPARE(frame->View()->ModelText(), QStringLiteral("QU30NA"));
    }

    // Only the user can reach the socket; one left by a run that ended
    // without cleaning up does not stop the next one, which removes its own.
    void theSocketIsTheUsersAlone()
    {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(CFileHandOver::SocketPath(QStringLiteral("QU30DB"))).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_mode & 07777, mode_t(0600));

        const QString name = QStringLiteral("stale");
        const QByteArray path = QFile::encodeName(CFileHandOver::SocketPath(name));
        // As a run that ended without cleaning up leaves it: nobody listens.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = AddressOf(path);
        QCOMPARE(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
        QCOMPARE(CFileHandOver::Send(QStringLiteral("/nowhere.qvd"), name, 2000), CFileHandOver::Reply::NoAnswer);
        {
            CFileHandOver next(name);
            QVERIFY(next.Listen());
            QCOMPARE(::stat(path.constData(), &info), 0);
            QCOMPARE(info.st_mode & 07777, mode_t(0600));
            auto reply = std::async(std::launch::async, [&] { return CFileHandOver::Send(QStringLiteral("rel.qvd"), name); });
            QTRY_VERIFY_WITH_TIMEOUT(reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 20000);
            QCOMPARE(reply.get(), CFileHandOver::Reply::Opened);
        }
        QVERIFY(!QFile::exists(QFile::decodeName(path)));
    }

    // A runtime folder too deep for a socket's address: no listening, and a
    // second start is told nobody answers.
    void aPathTooLongForASocket()
    {
        const QString name(120, QLatin1Char('n'));
        CFileHandOver handOverTooLong(name);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be received")));
        QVERIFY(!handOverTooLong.Listen());
        QCOMPARE(CFileHandOver::Send(QStringLiteral("/a.qvd"), name, 2000), CFileHandOver::Reply::NoAnswer);
    }

    // What comes from the socket is bounded: a relative name is answered but
    // not opened, a message is at most 16 KiB with its newline, and a sender
    // that stops halfway is let go.
    void messagesAtTheLimits_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("endSending");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("relative name") << QByteArray("handed.qvd\n") << false << QByteArray("opened\n");
        QTest::newRow("longest message") << QByteArray(16 * 1024 - 1, 'a') + '\n' << false << QByteArray("opened\n");
        QTest::newRow("too long") << QByteArray(16 * 1024, 'a') + '\n' << false << QByteArray();
        QTest::newRow("stops halfway") << QByteArray("/tmp/half") << true << QByteArray();
    }
    void messagesAtTheLimits()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, endSending);
        QFETCH(QByteArray, answer);
        QSignalSpy handed(handOver.get(), &CFileHandOver::fileHanded);
        CRawSender sender(message);
        QVERIFY(sender.connected);
        if (endSending) sender.EndSending();
        QTRY_VERIFY_WITH_TIMEOUT(sender.Ended(), 20000);
        QCOMPARE(sender.answer, answer);
        QTest::qWait(20);
        QCOMPARE(handed.size(), 0);
    }

    // Senders that say nothing, or stop halfway and wait, hold nobody up:
    // the programmer holds a few of them at a time and lets each go soon.
    void silentSendersHoldNobodyUp()
    {
        const int before = OpenDescriptors();
        std::vector<std::unique_ptr<CRawSender>> flood;
        for (int i = 0; i < 200; ++i) flood.push_back(std::make_unique<CRawSender>(i % 2 ? QByteArray("/tmp/half") : QByteArray()));
        QTest::qWait(500);
        // The test's own 200, and at most a handful on the programmer's side.
        QVERIFY2(OpenDescriptors() <= before + 200 + 16, qPrintable(QString::number(OpenDescriptors() - before)));
        // Each let go once idle; a real sender is then served again.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(flood.begin(), flood.end(), [](auto& s) { return s->Ended(); }), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(OpenDescriptors(), before + 200, 20000);
        flood.clear();
        auto reply = std::async(std::launch::async, [] { return CFileHandOver::Send(QStringLiteral("served.qvd")); });
        QTRY_VERIFY_WITH_TIMEOUT(reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 20000);
        QCOMPARE(reply.get(), CFileHandOver::Reply::Opened);
    }

    // Another user reaching the socket (a folder with the wrong mode, say)
    // is not served: no file of theirs is opened, and no answer given.
    void anotherUsersSenderIsRefused()
    {
        if (::geteuid() != 0) QSKIP("needs root to act as another user");
        const QByteArray socketPath = QFile::encodeName(CFileHandOver::SocketPath(QStringLiteral("QU30DB")));
        const QByteArray folder = socketPath.left(socketPath.lastIndexOf('/'));
        struct stat st {};
        QCOMPARE(::stat(folder.constData(), &st), 0);
        ::chmod(folder.constData(), 0711);
        ::chmod(socketPath.constData(), 0666);
        QSignalSpy handed(handOver.get(), &CFileHandOver::fileHanded);
        const QString path = dir.filePath(QStringLiteral("handed.qvd"));
        WriteAll(path, HandedFile());
        const sockaddr_un address = AddressOf(socketPath);
        const QByteArray line = QFile::encodeName(path) + '\n';
        auto result = std::async(std::launch::async, [&] {
            return AsOtherUser([&] {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return 2;
                ::send(fd, line.constData(), std::size_t(line.size()), MSG_NOSIGNAL);
                char answer[16];
                return ::recv(fd, answer, sizeof answer, 0) > 0 ? 4 : 0;   // closed without an answer
            });
        });
        QTRY_VERIFY_WITH_TIMEOUT(result.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 20000);
        ::chmod(folder.constData(), st.st_mode & 07777);
        QCOMPARE(result.get(), 0);
        QTest::qWait(100);
        QCOMPARE(handed.size(), 0);
    }

    // A second start tells its file only to a programmer of the same user:
    // another user's listener gets not a byte of it.
    void anotherUsersListenerIsNotTold()
    {
        if (::geteuid() != 0) QSKIP("needs root to act as another user");
        const QString name = QStringLiteral("foreign");
        const QByteArray socketPath = QFile::encodeName(CFileHandOver::SocketPath(name));
        ::unlink(socketPath.constData());
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = AddressOf(socketPath);
        QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // The credentials a connection sees are those of listen().
        int ready[2];
        QCOMPARE(::pipe2(ready, O_CLOEXEC), 0);
        auto heard = std::async(std::launch::async, [&] {
            return AsOtherUser([&] {
                if (::listen(listener, 4) != 0) return 2;
                if (::write(ready[1], "l", 1) != 1) return 3;
                const int fd = ::accept(listener, nullptr, nullptr);
                char chunk[64];
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                ::send(fd, "opened\n", 7, MSG_NOSIGNAL);
                return n > 0 ? 1 : 0;
            });
        });
        char listening = 0;
        QCOMPARE(::read(ready[0], &listening, 1), ssize_t(1));
        ::close(ready[0]);
        ::close(ready[1]);
        QCOMPARE(CFileHandOver::Send(QStringLiteral("/home/secret/plan.qvd"), name, 5000), CFileHandOver::Reply::NoAnswer);
        QTRY_VERIFY_WITH_TIMEOUT(heard.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 20000);
        QCOMPARE(heard.get(), 0);
        ::close(listener);
        ::unlink(socketPath.constData());
    }

    // Without a runtime folder the lock and the socket go to a folder of the
    // user's own in the temporary folder: never one another user made first,
    // and never a lock file of theirs.
    void withoutARuntimeFolder()
    {
        if (::geteuid() != 0) QSKIP("needs root to give files to another user");
        QTemporaryDir temp;
        const QString name = QStringLiteral("fallback");
        const QString own = temp.filePath(QStringLiteral("k900-programmer-%1").arg(::geteuid()));
        {
            CNoRuntimeFolder env(temp.path());
            // Made 0700, the lock in it.
            QCOMPARE(CSingleInstance::RuntimeFolder(), own);
            struct stat st {};
            QCOMPARE(::lstat(QFile::encodeName(own).constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
            CSingleInstance first(name), second(name);
            QVERIFY(first.TryAcquire());
            QVERIFY(!second.TryAcquire());
            QVERIFY(CFileHandOver::SocketPath(name).startsWith(own + "/"));
        }
        {
            // A lock file another user put there (and holds) decides nothing.
            CNoRuntimeFolder env(temp.path());
            const QByteArray lock = QFile::encodeName(CSingleInstance::LockPath(QStringLiteral("planted")));
            const int theirs = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            QVERIFY(theirs >= 0);
            QCOMPARE(::flock(theirs, LOCK_EX | LOCK_NB), 0);
            QCOMPARE(::fchown(theirs, kOtherUser, kOtherUser), 0);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not the user's own file")));
            QVERIFY(CSingleInstance(QStringLiteral("planted")).TryAcquire());
            ::close(theirs);
        }
        QVERIFY(QDir(own).removeRecursively());
        for (const QString& kind : {QStringLiteral("another user's"), QStringLiteral("a link")}) {
            // The folder made by someone else first: not used at all.
            QTemporaryDir other;
            if (kind == QLatin1String("a link")) {
                QVERIFY(QFile::link(other.path(), own));
            } else {
                QVERIFY(QDir().mkpath(own));
                ::chmod(QFile::encodeName(own).constData(), 0777);
                QCOMPARE(::chown(QFile::encodeName(own).constData(), kOtherUser, kOtherUser), 0);
            }
            CNoRuntimeFolder env(temp.path());
            QString problem;
            QCOMPARE(CSingleInstance::RuntimeFolder(&problem), QString());
            QVERIFY2(problem.contains(own), qPrintable(problem));
            QVERIFY(CSingleInstance::LockPath(name).isEmpty());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not kept out")));
            QVERIFY(CSingleInstance(name).TryAcquire());
            QCOMPARE(CFileHandOver::Send(QStringLiteral("/a.qvd"), name, 2000), CFileHandOver::Reply::NoAnswer);
            QVERIFY(QDir(other.path()).isEmpty());
            QFile::remove(own);
            QDir(own).removeRecursively();
        }
    }
};

QTEST_MAIN(TestFileHandOver)
#include "tst_FileHandOver.moc"
