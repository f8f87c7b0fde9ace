// The real serial code against the virtual radio on a pseudo-terminal.
#include "cli/VirtualRadio.h"
#include "link/PortList.h"
#include "link/SerialLink.h"
#include "link/SessionRunner.h"

#include <QtTest>

#include <atomic>
#include <csignal>

using namespace k900;

namespace {

void MakeConfiguration(CRadioImage& image, int model, int channels)
{
    image.MakeNew(model);
    image.SetGroupCapacity(1, channels);
    image.SetGroupUsed(1, channels);
    // Fills every byte from kChannelArea to the end of the image with a pattern. Neighbouring
    // bytes differ by 13 modulo 256; for example, byte 1000 holds 13001 mod 256 = 201. A shifted
    // or misplaced block therefore shows up as a difference.
    for (int i = kChannelArea; i < kImageSize; ++i) image.WriteByte(i, static_cast<std::uint8_t>(i * 13 + 1));
}

bool Same(const std::uint8_t* a, const std::uint8_t* b, int first, int last)
{
    // Both bounds are inclusive: Same(a, b, 1, 735) compares the 735 bytes from 1 through 735.
    return std::equal(a + first, a + last + 1, b + first);
}

// log gathers all onLog text in order. errors keeps the first argument of each onError call, and
// the second is dropped.
struct Transcript {
    std::string log;
    std::vector<std::string> errors;
};

CSessionRunner::Result RunSession(CRadioImage& image, const std::string& port, CSessionRunner::Kind kind,
                                  Transcript* transcript = nullptr)
{
    // The callbacks are installed only when a transcript is given. Without one, the session runs
    // with no log or error handlers.
    CSessionRunner runner(image, port);
    if (transcript) {
        runner.onLog = [transcript](const std::string& t) { transcript->log += t; };
        runner.onError = [transcript](const std::string& t, const std::string&) { transcript->errors.push_back(t); };
    }
    return runner.Run(kind);
}

}  // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void linkOpensExclusively()
    {
        CVirtualRadio radio;
        int error = 0;
        QVERIFY(radio.Start(error));
        CSerialLink first, second;
        // While the first link holds the port, a second Open on the same path must fail with EBUSY
        // and leave that link closed. After Close stops the receive thread, the second link can
        // open the port.
        QVERIFY(first.Open(radio.PortPath(), kBaudRate, kNotifyId));
        QVERIFY(first.ThreadRunning());
        QVERIFY(!second.Open(radio.PortPath(), kBaudRate, kNotifyId));
        QVERIFY(!second.IsOpen());
        QCOMPARE(second.LastError(), EBUSY);
        first.Close();
        QVERIFY(!first.ThreadRunning());
        QVERIFY(!first.IsOpen());
        QVERIFY(second.Open(radio.PortPath(), kBaudRate, kNotifyId));
    }

    void missingPortIsRefused()
    {
        CSerialLink link;
        // A path that does not exist fails with ENOENT and never starts a receive thread.
        QVERIFY(!link.Open("/dev/k900-no-such-port", kBaudRate, kNotifyId));
        QCOMPARE(link.LastError(), ENOENT);
        QVERIFY(!link.IsOpen());
        QVERIFY(!link.ThreadRunning());
    }

    // The receive thread feeds the queue and says where the data should go.
    void receiveThreadNotifiesByRouting()
    {
        CVirtualRadio radio;
        int error = 0;
        QVERIFY(radio.Start(error));
        std::atomic<int> lastMessage{0};
        {
            CSerialLink link;
            link.SetNotify([&](int message, std::uint16_t id) {
                if (id == kNotifyId) lastMessage = message;
            });
            QVERIFY(link.Open(radio.PortPath(), kBaudRate, kNotifyId));
            for (int routing : {0, 1}) {
                // alignmentRouting on the image RadioImage() returns chooses which message the
                // receive thread sends: 0 gives kProgramWindowMessage and 1 gives
                // kAlignmentWindowMessage. The same read request is sent in both rounds, so only
                // the routing decides the message.
                RadioImage().alignmentRouting = routing;
                lastMessage = 0;
                const FrameBytes request = BuildRequestFrame(kCmdRead, 128, 159);
                link.Write(request.data(), int(request.size()));
                QTRY_COMPARE(link.Queue().Count(), 42);
                QTRY_COMPARE(lastMessage.load(), routing ? kAlignmentWindowMessage : kProgramWindowMessage);
                // The queue is emptied so the next round's count of 42 starts from zero.
                link.Queue().Reset();
            }
            // Routing is set back to 0 so that later tests start from the default.
            RadioImage().alignmentRouting = 0;
            // Destroyed with the thread running: it is stopped and joined.
        }
    }

    void writeThenReadBackGivesTheSameBytes_data()
    {
        QTest::addColumn<bool>("faults");
        QTest::newRow("clean line") << false;
        QTest::newRow("dropped and corrupted answers") << true;
    }
    void writeThenReadBackGivesTheSameBytes()
    {
        QFETCH(bool, faults);
        CVirtualRadio radio;
        // The radio reports firmware 0x19. The test later shows that this byte is kept by the
        // radio and not overwritten by the image.
        radio.responder.MakeNew(kQU30DA, 0x19);
        if (faults) {
            // Frame numbers over the radio's life: the write is frames 1..115,
            // the read 116 onwards.
            radio.responder.faults.drop = {7, 150};
            radio.responder.faults.corrupt = {60, 200};
        }
        int error = 0;
        QVERIFY(radio.Start(error));

        CRadioImage image;
        MakeConfiguration(image, kQU30DA, 16);
        Transcript written;
        QCOMPARE(RunSession(image, radio.PortPath(), CSessionRunner::Kind::Write, &written),
                 CSessionRunner::Result::Done);
        // The log shows "Retry.." exactly when faults were injected, so a clean line must never
        // retry.
        QCOMPARE(written.log.find("\r\nRetry..") != std::string::npos, faults);

        CRadioImage back;
        Transcript read;
        QCOMPARE(RunSession(back, radio.PortPath(), CSessionRunner::Kind::Read, &read), CSessionRunner::Result::Done);
        QVERIFY(read.errors.empty());
        // Everything but the firmware version, which stays the radio's.
        QVERIFY(Same(image.ImageData(), back.ImageData(), 1, 735));
        QVERIFY(Same(image.ImageData(), back.ImageData(), 6711, kImageSize - 1));
        const auto memory = radio.Memory();
        QVERIFY(Same(image.ImageData(), memory.data(), 1, 735));
        QCOMPARE(int(memory[kFirmwareByte]), 0x19);
        QCOMPARE(int(back.FirmwareCode()), 0x19);
    }

    void modelMismatchOverTheLine()
    {
        CVirtualRadio radio;
        // The radio is a QV30NA while the image is made for a QV30DA. The write must fail with one
        // error, name the radio's model in the log, and leave the radio's memory exactly as it
        // was.
        radio.responder.MakeNew(kQV30NA, 0x19);
        int error = 0;
        QVERIFY(radio.Start(error));
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16);
        const auto before = radio.Memory();
        Transcript t;
        QCOMPARE(RunSession(image, radio.PortPath(), CSessionRunner::Kind::Write, &t), CSessionRunner::Result::Failed);
        QCOMPARE(t.errors, std::vector<std::string>{"Please check model information."});
        QVERIFY(t.log.find("The transceiver is QV30NA.") != std::string::npos);
        QVERIFY(radio.Memory() == before);
    }

    void alignmentReadAndWriteOverTheLine()
    {
        CVirtualRadio radio;
        radio.responder.MakeNew(kQU30NA, 0x1A);
        int error = 0;
        QVERIFY(radio.Start(error));
        CRadioImage image;
        // The image starts blank. The alignment read fills in the model, the firmware and the
        // alignment bytes, which must equal radio memory from offset kImageSize onward.
        QCOMPARE(RunSession(image, radio.PortPath(), CSessionRunner::Kind::AlignmentRead), CSessionRunner::Result::Done);
        QCOMPARE(int(image.radioModel), int(kQU30NA));
        QCOMPARE(int(image.radioFirmware), 0x1A);
        QVERIFY(std::equal(image.alignment.begin(), image.alignment.end(), radio.Memory().begin() + kImageSize));

        // Every alignment byte is raised by one, wrapping 255 to 0, so the write-back changes
        // every byte and the radio's copy must follow.
        for (auto& b : image.alignment) b = static_cast<std::uint8_t>(b + 1);
        QCOMPARE(RunSession(image, radio.PortPath(), CSessionRunner::Kind::AlignmentWrite),
                 CSessionRunner::Result::Done);
        QVERIFY(std::equal(image.alignment.begin(), image.alignment.end(), radio.Memory().begin() + kImageSize));
    }

    // The k900 tool: exit status and the window's texts on standard error.
    void commandLine_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("radioModel");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        // The command name's suffix selects the setup: -empty, -noport, -notaport, -nofolder,
        // -silent, or -short for align-write. Exit status 1 marks a failed session and 65 marks a
        // bad input file.
        QTest::newRow("write") << "write" << int(kQV30DB) << 0 << "End of writing";
        QTest::newRow("write to another model") << "write" << int(kQU30DB) << 1 << "Please check model information.";
        QTest::newRow("write an empty group") << "write-empty" << int(kQV30DB) << 1 << "The empty group exists.";
        QTest::newRow("write to no port") << "write-noport" << int(kQV30DB) << 1
                                          << "Failed to open COM port.\nk900: /dev/k900-none: No such file or directory";
        QTest::newRow("read from a file that is no port") << "read-notaport" << int(kQV30DB) << 1
                                                          << "notaport: not a serial port";
        QTest::newRow("read") << "read" << int(kQV30DB) << 0 << "End of reading";
        QTest::newRow("read into a missing folder") << "read-nofolder" << int(kQV30DB) << 1
                                                    << "missing/radio.qvd: No such file or directory";
        QTest::newRow("read from a silent radio") << "read-silent" << int(kQV30DB) << 1
                                                  << "Please check COM port setting and the line condition.";
        QTest::newRow("align-write an alignment file of 100 bytes")
            << "align-write-short" << int(kQV30DB) << 65 << "instead of 128";
    }
    void commandLine()
    {
        QFETCH(QString, command);
        QFETCH(int, radioModel);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir dir;
        CVirtualRadio radio;
        radio.responder.MakeNew(radioModel, 0x19);
        radio.responder.faults.silent = command.endsWith(QLatin1String("silent"));
        int error = 0;
        QVERIFY(radio.Start(error));
        // "-noport" uses a path that does not exist, and "-notaport" uses a plain file in the
        // temporary folder. Every other row uses the virtual radio's pseudo-terminal.
        const QString port = command.endsWith(QLatin1String("noport"))     ? QStringLiteral("/dev/k900-none")
                             : command.endsWith(QLatin1String("notaport")) ? dir.filePath(QStringLiteral("notaport"))
                                                                           : QString::fromStdString(radio.PortPath());
        const QString file = dir.filePath(QStringLiteral("radio.qvd"));
        {
            // The plain file is always created, but it is used as the port only for read-notaport.
            QFile plain(dir.filePath(QStringLiteral("notaport")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
        }
        QStringList args;
        if (command.startsWith(QLatin1String("write"))) {
            CRadioImage image;
            // The file is always for a QV30DB, so the "another model" row gets its mismatch from
            // the radio being a QU30DB.
            MakeConfiguration(image, kQV30DB, 16);
            if (command == QLatin1String("write-empty")) image.SetGroupUsed(1, 0);
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(reinterpret_cast<const char*>(image.ImageData()), kImageSize);
            out.close();
            args << QStringLiteral("write") << QStringLiteral("--port") << port << file;
        } else if (command.startsWith(QLatin1String("read"))) {
            const QString output = command.endsWith(QLatin1String("nofolder"))
                                       ? dir.filePath(QStringLiteral("missing/radio.qvd")) : file;
            args << QStringLiteral("read") << QStringLiteral("--port") << port << QStringLiteral("--output") << output;
        } else {
            const QString qva = dir.filePath(QStringLiteral("short.qva"));
            QFile out(qva);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(100, 'x'));
            out.close();
            args << QStringLiteral("align-write") << QStringLiteral("--port") << port << qva;
        }
        QProcess k900;
        k900.start(QStringLiteral(K900_TOOL_PATH), args);
        QVERIFY(k900.waitForFinished(30000));
        const QString stderrText = QString::fromLocal8Bit(k900.readAllStandardError());
        QVERIFY2(stderrText.contains(says), qPrintable(stderrText));
        QCOMPARE(k900.exitCode(), exitCode);
        if (command == QLatin1String("read")) {
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QByteArray bytes = in.readAll();
            QCOMPARE(bytes.size(), kImageSize);
            const auto memory = radio.Memory();
            // Compares the first 352 bytes of the radio's memory with the saved file. On a
            // mismatch, QCOMPARE reports the values of the first bytes that differ.
            const auto diff = std::mismatch(memory.begin(), memory.begin() + 352, bytes.begin());
            if (diff.first != memory.begin() + 352) QCOMPARE(int(*diff.first), int(std::uint8_t(*diff.second)));
            QCOMPARE(int(*diff.first), int(std::uint8_t(*diff.second)));
        }
        // A silent radio leaves no output file.
        if (command == QLatin1String("read-silent")) QVERIFY(!QFileInfo::exists(file));
        // For a missing folder, the output path is checked before the radio is read, so "Start to
        // read" must not appear.
        if (command == QLatin1String("read-nofolder")) QVERIFY2(!stderrText.contains(QLatin1String("Start to read")), "the radio was read first");
    }

    // Ctrl+C or a kill ends a session as closing the window does: the radio
    // gets its end frame, a read saves nothing, the status says why.
    void interruptEndsTheSession_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("signal");
        QTest::newRow("read, Ctrl+C") << "read" << SIGINT;
        QTest::newRow("write, kill") << "write" << SIGTERM;
    }
    void interruptEndsTheSession()
    {
        QFETCH(QString, command);
        QFETCH(int, signal);
        QTemporaryDir dir;
        CVirtualRadio radio;
        radio.responder.MakeNew(kQV30DB, 0x19);
        // pace is turned on so that the session lasts long enough to be interrupted partway.
        radio.pace = true;
        int error = 0;
        QVERIFY(radio.Start(error));
        const QString file = dir.filePath(QStringLiteral("radio.qvd"));
        QStringList args{command, QStringLiteral("--port"), QString::fromStdString(radio.PortPath())};
        if (command == QLatin1String("read")) {
            args << QStringLiteral("--output") << file;
        } else {
            CRadioImage image;
            // 200 channels make the write long enough for the signal to arrive while frames are
            // still being sent.
            MakeConfiguration(image, kQV30DB, 200);
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(reinterpret_cast<const char*>(image.ImageData()), kImageSize);
            out.close();
            args << file;
        }
        QProcess k900;
        k900.start(QStringLiteral(K900_TOOL_PATH), args);
        QVERIFY(k900.waitForStarted());
        // The signal is sent only after more than ten frames have reached the radio, so it lands
        // mid-session.
        QTRY_VERIFY_WITH_TIMEOUT(radio.responder.FramesReceived() > 10, 10000);
        ::kill(static_cast<pid_t>(k900.processId()), signal);
        QVERIFY(k900.waitForFinished(10000));
        // Both SIGINT and SIGTERM must lead to a normal exit with status 130, not death by the
        // signal. The radio must receive exactly one end frame.
        QCOMPARE(k900.exitStatus(), QProcess::NormalExit);
        QCOMPARE(k900.exitCode(), 130);
        QVERIFY(QString::fromLocal8Bit(k900.readAllStandardError()).contains(QStringLiteral("k900: cancelled")));
        QTRY_COMPARE(radio.responder.EndFramesReceived(), 1);
        if (command == QLatin1String("read")) QVERIFY(!QFileInfo::exists(file));
    }

    void virtualPortIsListedWhileTheRadioRuns()
    {
        // The link is made in VirtualPortDirectory under the radio's linkName and points to the
        // radio's pseudo-terminal.
        const std::string link = VirtualPortDirectory() + "/radio-sim-test";
        {
            CVirtualRadio radio;
            radio.linkName = "radio-sim-test";
            int error = 0;
            QVERIFY(radio.Start(error));
            QCOMPARE(radio.LinkPath(), link);
            QCOMPARE(QFileInfo(QString::fromStdString(link)).symLinkTarget(), QString::fromStdString(radio.PortPath()));
        }
        // Destroying the radio at the end of the block removes the link, so the port is listed
        // only while the radio runs.
        QVERIFY(!QFileInfo::exists(QString::fromStdString(link)));
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_EndToEnd.moc"
