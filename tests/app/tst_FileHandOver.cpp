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
};

QTEST_MAIN(TestFileHandOver)
#include "tst_FileHandOver.moc"
