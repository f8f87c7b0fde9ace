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
#include <sys/socket.h>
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
            QCOMPARE(ui->LastText(), QStringLiteral("Save changes?"));
            QCOMPARE(ui->messages.last().buttons, MsgButtons::SaveDiscardCancel);
            QCOMPARE(frame->View()->ModelText(), answer == MsgAnswer::Cancel ? QStringLiteral("QV30DB")
                                                                             : QStringLiteral("QU30NA"));
            QCOMPARE(frame->IsModified(), answer == MsgAnswer::Cancel);
        }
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

    // Senders that say nothing, or stop halfway and wait, hold nobody up, and
    // what they leave open is closed when they go.
    void silentSendersHoldNobodyUp()
    {
        const int before = OpenDescriptors();
        CRawSender silent;
        CRawSender halfway(QByteArrayLiteral("/tmp/half"));
        QVERIFY(silent.connected && halfway.connected);
        // Both accepted: a descriptor on each side.
        QTRY_COMPARE_WITH_TIMEOUT(OpenDescriptors(), before + 4, 20000);
        auto reply = std::async(std::launch::async, [] { return CFileHandOver::Send(QStringLiteral("served.qvd")); });
        QTRY_VERIFY_WITH_TIMEOUT(reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 20000);
        QCOMPARE(reply.get(), CFileHandOver::Reply::Opened);
        QVERIFY(!silent.Ended() && !halfway.Ended());
        silent.Close();
        halfway.Close();
        QTRY_COMPARE_WITH_TIMEOUT(OpenDescriptors(), before, 20000);
    }
};

QTEST_MAIN(TestFileHandOver)
#include "tst_FileHandOver.moc"
