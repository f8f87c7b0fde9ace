/*
 * Tests the radio session over a scripted serial line, covering the write, read, identify,
 * alignment read and alignment write sessions, including refusals, lost or stray answers and
 * time-outs. Nearly every test follows the same steps: build a CRadioImage, wrap it in a
 * CScriptedLine, set up the simulated radio's model, memory and faults, start a session, then call
 * Run. The test then checks the outcome, the frames sent, the radio's memory, the image, the log
 * text, the status texts, the error boxes, and whether the link is closed and the buttons enabled
 * again. Block ranges are compared as inclusive "start..end" text, so "0..31" is one 32-byte
 * block.
 */
#include "HostileLine.h"
#include "ScriptedLine.h"
#include "tests/fixtures/SettingPlaces.h"

#include <QtTest>

#include <cerrno>
#include <set>

using namespace k900;
using k900::test::At;
using k900::test::CScriptedLine;

namespace {

constexpr int kWriteMarkByte = 88;  // a mark a radio leaves, which a write clears

// A configuration of the model whose groups hold n channel slots in all.
void MakeConfiguration(CRadioImage& image, int model, int n, std::uint8_t seed)
{
    // Forwards to the shared fixture; the seed only varies the bytes, so two calls with different
    // seeds give images that can be told apart after a transfer.
    test::MakeTestConfiguration(image, model, n, seed);
}

// Compares the inclusive range first..last of both buffers, so SameBytes(a, b, 1, 735) checks 735
// bytes and leaves byte 0 out.
bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, int first, int last)
{
    return std::equal(a + first, a + last + 1, b + first);
}

// Makes a configuration and puts it in the radio's memory, as a write would
// leave it there.
void LoadRadio(CScriptedLine& line, CRadioImage& radioImage, int model, int n, std::uint8_t seed)
{
    MakeConfiguration(radioImage, model, n, seed);
    // Only the first kImageSize bytes of the radio's memory are replaced; anything the simulated
    // radio keeps beyond them, such as the alignment the alignment tests read at memory +
    // kImageSize, stays as it was.
    std::copy_n(radioImage.ImageData(), kImageSize, line.radio.memory.begin());
}

QByteArray Range(const FrameView& f)
{
    // Both ends are inclusive, as the frames report them: a full block from 0 reads "0..31", and a
    // 9-byte tail reads "9591..9599".
    return QByteArray::number(f.start) + ".." + QByteArray::number(f.end);
}

}  // namespace

// Each slot builds its own image and line, so no state passes from one test to the next.
class TestRadioSession : public QObject {
    Q_OBJECT
private slots:
    // The rows imply that a write sends 0..335 in 11 blocks, then 6711..9599 in 91 blocks (90 full
    // and a 9-byte tail), then the channel slots from 336 in 25-byte records. With 16 channels,
    // 400 bytes give 13 blocks (115 in all), ending at 720..735; with none it ends on 9591..9599
    // (102); with 255, 6375 bytes give 200 blocks (302), ending at 6704..6710.
    void writeSendsTheImageInBlocks_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("dataFrames");
        QTest::addColumn<QByteArray>("lastBlock");
        QTest::newRow("16 channels") << 16 << 115 << QByteArray("720..735");
        QTest::newRow("no channel") << 0 << 102 << QByteArray("9591..9599");
        QTest::newRow("255 channels") << 255 << 302 << QByteArray("6704..6710");
    }
    void writeSendsTheImageInBlocks()
    {
        QFETCH(int, n);
        QFETCH(int, dataFrames);
        QFETCH(QByteArray, lastBlock);
        CRadioImage image;
        MakeConfiguration(image, kQV30DB, n, 3);
        CScriptedLine line(image);
        // The simulated radio must be of the image's model; modelMismatchWritesNothing shows what
        // a different model does.
        line.radio.MakeNew(kQV30DB, 0x19);

        // StartWrite returns at once with the buttons already disabled; the frames go out only
        // while Run advances the scripted line.
        QVERIFY(line.session.StartWrite());
        QVERIFY(!line.buttonsEnabled);
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::Written);

        // Exactly one identify frame goes before the data, asking for block 0..31.
        const auto identify = line.SentFrames(kCmdIdentify);
        QCOMPARE(int(identify.size()), 1);
        QCOMPARE(Range(identify[0]), QByteArray("0..31"));
        const auto writes = line.SentFrames(kCmdData);
        QCOMPARE(int(writes.size()), dataFrames);
        QCOMPARE(Range(writes.front()), QByteArray("0..31"));
        // Index 11 is the first block after the 11 header blocks, which proves the high area
        // starts at 6711 and not on a 32-byte boundary.
        QCOMPARE(Range(writes[11]), QByteArray("6711..6742"));
        QCOMPARE(Range(writes.back()), lastBlock);
        QCOMPARE(line.radio.EndFramesReceived(), 1);
        // The session writes the channel count into the image it was given, so the caller's image
        // changes in place.
        QCOMPARE(int(image.ReadByte(kTotalChannelsByte)), n);

        const std::uint8_t* radio = line.radio.memory.data();
        // Byte 0, the firmware version, stays the radio's own.
        QVERIFY(SameBytes(radio, image.ImageData(), 1, kChannelArea - 1 + kChannelRecordSize * n));
        // The channel slots beyond N are left out of this check, since a write sends only the
        // slots in use.
        QVERIFY(SameBytes(radio, image.ImageData(), 6711, kImageSize - 1));
        // Lines in the log are joined with CR LF and carry no trailing line break.
        QCOMPARE(QString::fromStdString(line.log),
                 QStringLiteral("Start to write\r\nSending data to the transceiver\r\nEnd of writing"));
        QCOMPARE(line.statuses, (std::vector<std::string>{"Writing...", "Ready"}));
        QVERIFY(!line.linkOpen);
        QVERIFY(line.buttonsEnabled);
        QVERIFY(line.errors.empty());
    }

    // The write changes the caller's image before sending it; PrepareWriteImage applied to an
    // untouched copy must give the same bytes, so the two paths cannot drift apart.
    void writeClearsSessionBytesAndMirrorsTheHeader()
    {
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 0);
        // The marks a radio leaves: bit 6 beside the header flags, byte 88,
        // bit 0 beside PTT ID and a byte of each group entry.
        const int headerFlags = At("option1.password_on"), pttIdByte = At("option1.ptt_id");
        // 0xFF in each marked byte lets the test see which single bit the write clears: 0xBF for
        // bit 6, 0xFE for bit 0.
        image.WriteByte(headerFlags, 0xFF);
        image.WriteByte(kWriteMarkByte, 0x55);
        image.WriteByte(pttIdByte, 0xFF);
        image.WriteByte(CRadioImage::GroupEntryOffset(5) + 2, 9);
        // The copy is taken before the session starts, because the session rewrites the image in
        // place.
        CRadioImage prepared;
        prepared.CopyIn(image.ImageData(), 0, 0, kImageSize);
        CScriptedLine line(image);
        line.radio.MakeNew(kQV30DA, 0x19);
        QVERIFY(line.session.StartWrite());
        line.Run();
        // The same changes, made without a session, give the image as sent.
        PrepareWriteImage(prepared);
        QVERIFY(SameBytes(prepared.ImageData(), image.ImageData(), 0, kImageSize - 1));
        QCOMPARE(int(image.ReadByte(headerFlags)), 0xBF);
        QCOMPARE(int(image.ReadByte(kWriteMarkByte)), 0);
        QCOMPARE(int(image.ReadByte(pttIdByte)), 0xFE);
        QCOMPARE(int(image.ReadByte(CRadioImage::GroupEntryOffset(5) + 2)), 0);
        // The radio's copy of the header still holds 0xFF, so the mirroring happened before bit 6
        // was cleared.
        QCOMPARE(int(line.radio.memory[kHeaderCopy]), 0xFF);  // bytes 2..9 were mirrored before the clearing
    }

    // An unused group ahead of a used one makes StartWrite refuse before any port is opened, shown
    // by zero opens and the error box.
    void writeRefusals()
    {
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 0);
        // Group 1 is marked unused while the groups after it stay in use, which produces the
        // "empty group" refusal.
        image.SetGroupUsed(1, 0);
        CScriptedLine line(image);
        QVERIFY(!line.session.StartWrite());
        QCOMPARE(line.opens, 0);
        QCOMPARE(line.errors.at(0), std::make_pair(std::string("The empty group exists."), std::string("Error")));
    }

    // Only the permission errors, EACCES and EPERM, add the hint about joining the dialout group;
    // a missing or busy port gives the bare message.
    void portRefused_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("hint");
        QTest::newRow("missing") << ENOENT << false;
        QTest::newRow("in use") << EBUSY << false;
        QTest::newRow("no permission") << EACCES << true;
        QTest::newRow("not permitted") << EPERM << true;
    }
    void portRefused()
    {
        QFETCH(int, error);
        QFETCH(bool, hint);
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 0);
        CScriptedLine line(image);
        // The scripted line fails its open with this errno, so StartRead returns false and no
        // frame is ever sent.
        line.openError = error;
        QVERIFY(!line.session.StartRead());
        QVERIFY(line.sent.empty());
        const std::string text = line.errors.at(0).first;
        QCOMPARE(line.errors.at(0).second, std::string("Error"));
        // rfind with position 0 succeeds only on a prefix, so this checks that the message begins
        // with the text.
        QVERIFY(text.rfind("Failed to open COM port.", 0) == 0);
        QCOMPARE(text.find("sudo usermod -aG dialout $USER") != std::string::npos, hint);
        if (!hint) QCOMPARE(text, std::string("Failed to open COM port."));
    }

    // The radio answers as a different model: the session must log who answered, send the end
    // frame once, and send no data frame.
    void modelMismatchWritesNothing()
    {
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 0);
        CScriptedLine line(image);
        line.radio.MakeNew(kQU30DB, 0x19);
        QVERIFY(line.session.StartWrite());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::ModelMismatch);
        QVERIFY(line.SentFrames(kCmdData).empty());
        QCOMPARE(QString::fromStdString(line.log),
                 QStringLiteral("Start to write\r\nFail to program. The transceiver is QU30DB."));
        QCOMPARE(line.errors.at(0),
                 std::make_pair(std::string("Please check model information."), std::string("Model Check Error")));
        QCOMPARE(line.radio.EndFramesReceived(), 1);
        QVERIFY(!line.linkOpen);
        // Who answered, for the records.
        QCOMPARE(line.session.AnsweredModel(), int(kQU30DB));
        // The answered model and firmware stay readable on the session after it has ended.
        QCOMPARE(line.session.AnsweredFirmware(), 0x19);
    }

    // The identification asks who the radio is, once, and ends with the end
    // frame; when nothing answers it gives up after three tries, quietly.
    void identifyAsksWhoTheRadioIs()
    {
        CRadioImage image;
        CScriptedLine line(image);
        line.radio.MakeNew(kQU30DB, 0x21);
        QVERIFY(line.session.StartIdentify());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::Identified);
        QCOMPARE(line.session.AnsweredModel(), int(kQU30DB));
        QCOMPARE(line.session.AnsweredFirmware(), 0x21);
        // Two frames: the identify request and the end frame.
        QCOMPARE(int(line.sent.size()), 2);
        QCOMPARE(Range(line.SentFrames(kCmdIdentify).at(0)), QByteArray("0..31"));
        QCOMPARE(line.radio.EndFramesReceived(), 1);
        QVERIFY(line.errors.empty());
        QVERIFY(!line.linkOpen);

        // A second line around the same image; with a silent radio each try waits 100 ms, so 1 +
        // kIdentifyRetries tries end at 100 times that count.
        CScriptedLine nobody(image);
        nobody.radio.faults.silent = true;
        QVERIFY(nobody.session.StartIdentify());
        nobody.Run();
        QCOMPARE(nobody.outcome, SessionOutcome::Failed);
        QCOMPARE(int(nobody.SentFrames(kCmdIdentify).size()), 1 + kIdentifyRetries);
        QCOMPARE(nobody.now, 100LL * (1 + kIdentifyRetries));
        QCOMPARE(nobody.session.AnsweredModel(), -1);
        QVERIFY(nobody.errors.empty());
        QVERIFY(nobody.log.empty());
        QVERIFY(!nobody.linkOpen);
        // Nothing of the image was touched.
        CRadioImage fresh;
        // The image here was never configured, so comparing it with a fresh default image shows
        // that identify wrote none of its bytes.
        QVERIFY(SameBytes(fresh.ImageData(), image.ImageData(), 0, kImageSize - 1));
    }

    void wrongFrameThenTimeoutRepeatsTheOwedBlock()
    {
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 5);
        CScriptedLine line(image);
        line.radio.MakeNew(kQV30DA, 0x19);
        // A data answer where an acknowledge is owed is ignored; the session waits out the
        // time-out and sends the same block again, giving 116 frames instead of the clean 115.
        line.radio.faults.wrong = {20};   // a data answer to the 19th write frame
        QVERIFY(line.session.StartWrite());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::Written);
        const auto writes = line.SentFrames(kCmdData);
        QCOMPARE(int(writes.size()), 116);
        QCOMPARE(Range(writes[18]), Range(writes[19]));   // sent again after the time-out
        // The resend comes only after the time-out, which takes the scripted clock past 1000 ms.
        QVERIFY(line.now >= 1000);
        QVERIFY(QString::fromStdString(line.log).contains(QStringLiteral("\r\nRetry..")));
        QVERIFY(SameBytes(line.radio.memory.data(), image.ImageData(), 1, 735));
        QVERIFY(SameBytes(line.radio.memory.data(), image.ImageData(), 6711, kImageSize - 1));
    }

    // Stray frames that come one by one ahead of an answer (noise on the
    // line, frames left over from an earlier session) are wrong frames: with
    // the answer that follows they move the session on by one block at most,
    // so no block is skipped and a read never ends early with old bytes.
    void strayFramesSkipNoBlock_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("strays");
        QTest::newRow("write, one stray") << true << 20 << 1;
        QTest::newRow("write, two strays") << true << 20 << 2;
        QTest::newRow("write, three strays") << true << 20 << 3;
        QTest::newRow("read, one stray") << false << 40 << 1;
        QTest::newRow("read, two strays") << false << 40 << 2;
        QTest::newRow("read, three strays") << false << 40 << 3;
        QTest::newRow("read, strays at the count") << false << 1 << 2;
    }
    // Each row runs the same session twice, once clean and once with strays before one answer, and
    // requires the same set of blocks and the same bytes from both.
    void strayFramesSkipNoBlock()
    {
        QFETCH(bool, write);
        QFETCH(int, frame);
        QFETCH(int, strays);
        // Every block a clean session sends or asks for.
        auto blocks = [write](int stray, int count) {
            CRadioImage image;
            MakeConfiguration(image, kQV30DA, 16, 5);
            CScriptedLine line(image);
            line.radio.MakeNew(kQV30DA, 0x19);
            CRadioImage other;
            // For a read, the radio is loaded with another configuration (seed 9), so bytes taken
            // from the wrong block show up as a difference.
            if (!write) LoadRadio(line, other, kQV30DA, 16, 9);
            if (count > 0) {
                // The stray count and the late answer are both keyed by the same frame; 10 ms per
                // stray plus 5 puts the real answer after all of them.
                line.radio.faults.strays[stray] = count;
                line.radio.faults.lateMs[stray] = 10 * count + 5;   // the answer comes after the strays
            }
            std::set<QByteArray> ranges;
            // A failed start or outcome returns an empty set, which can never equal the clean set
            // of more than 100 ranges.
            if (!(write ? line.session.StartWrite() : line.session.StartRead())) return ranges;
            line.Run();
            if (line.outcome != (write ? SessionOutcome::Written : SessionOutcome::ReadDone)) return ranges;
            const std::uint8_t* expected = write ? image.ImageData() : other.ImageData();
            const std::uint8_t* got = write ? line.radio.memory.data() : image.ImageData();
            // Only the header slots up to 735 and the high area from 6711 are compared, the parts
            // every clean session carries with 16 channels.
            if (!SameBytes(got, expected, 1, 735) || !SameBytes(got, expected, 6711, kImageSize - 1)) {
                ranges.insert("different bytes");
                return ranges;
            }
            for (const FrameView& f : line.SentFrames(write ? kCmdData : kCmdRead)) ranges.insert(Range(f));
            return ranges;
        };
        const std::set<QByteArray> clean = blocks(0, 0);
        // Guards against both runs failing alike and returning equal empty sets.
        QVERIFY(clean.size() > 100);
        QCOMPARE(blocks(frame, strays), clean);
    }

    // Before any answer, the write keeps trying to connect: 51 identify frames, 100 ms apart, end
    // at 5100 ms.
    void noAnswerGivesConnectionError()
    {
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 0);
        CScriptedLine line(image);
        line.radio.faults.silent = true;
        QVERIFY(line.session.StartWrite());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::Failed);
        QCOMPARE(int(line.SentFrames(kCmdIdentify).size()), 51);
        QCOMPARE(line.now, 5100LL);
        // "Connecting.." holds two dots and 49 more are added, one per try, so the log shows 51
        // dots for the 51 frames.
        const std::string expected = "Start to write\r\nConnecting.." + std::string(49, '.') + "\r\nFailed to program";
        QCOMPARE(line.log, expected);
        QCOMPARE(line.errors.at(0), std::make_pair(std::string("Please check COM port setting and the line condition."),
                                                   std::string("Connection Error")));
        QCOMPARE(line.statuses.back(), std::string("Ready"));
        QVERIFY(!line.linkOpen);
        QVERIFY(line.buttonsEnabled);
    }

    // The first answers arrive and everything from frame 4 on is lost, so the failure comes during
    // the data, after the radio has started taking the new configuration.
    void afterAnAnswerFiveRetries()
    {
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 0);
        CScriptedLine line(image);
        line.radio.MakeNew(kQV30DA, 0x19);
        for (int k = 4; k < 100; ++k) line.radio.faults.drop.insert(k);
        QVERIFY(line.session.StartWrite());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::Failed);
        const QString log = QString::fromStdString(line.log);
        QVERIFY(log.startsWith(QStringLiteral("Start to write\r\nSending data to the transceiver\r\nRetry....")));
        // The radio now holds part of the new configuration: the log and the
        // message say so.
        const QString incomplete = QStringLiteral(
            "The transceiver now holds an incomplete configuration. Write the configuration again before using it.");
        // Once data has reached the radio, the warning about an incomplete configuration is added
        // to both the log and the error box.
        QVERIFY(log.endsWith(QStringLiteral("...\r\nFailed to program\r\n") + incomplete));
        QCOMPARE(QString::fromStdString(line.errors.at(0).first),
                 QStringLiteral("Please check COM port setting and the line condition.\n\n") + incomplete);
    }

    // A read keeps the incoming bytes aside: the image stays exactly as it was until the whole
    // read has finished.
    void readGathersTheRadioImage()
    {
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 1);
        CScriptedLine line(image);
        CRadioImage radioImage;
        LoadRadio(line, radioImage, kQV30DA, 40, 9);
        const std::vector<std::uint8_t> before(image.ImageData(), image.ImageData() + kImageSize);

        // An answer half-way comes late (within the time-out), so that the
        // first run stops in the middle of the read.
        line.radio.faults.lateMs[40] = 200;
        // The answer at frame 40 arrives 200 ms late, so Run(50) stops with the read half-way and
        // no outcome yet.
        QVERIFY(line.session.StartRead());
        // Nothing of the radio's reaches the image before the read is complete.
        line.Run(50);
        QVERIFY(!line.outcome);
        QVERIFY(std::equal(before.begin(), before.end(), image.ImageData()));
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::ReadDone);

        const auto requests = line.SentFrames(kCmdRead);
        // The read first asks for the single block 128..159 and only then starts the header at 0.
        QCOMPARE(Range(requests.front()), QByteArray("128..159"));
        QCOMPARE(Range(requests[1]), QByteArray("0..31"));
        QCOMPARE(Range(requests[11]), QByteArray("320..351"));
        // The read asks for 6656..9599 in 92 full blocks, starting lower than the write's 6711.
        QCOMPARE(Range(requests[12]), QByteArray("6656..6687"));
        // With 40 channels, 1000 bytes from 336 to 1335 take 31 full blocks and an 8-byte tail,
        // 1328..1335.
        QCOMPARE(int(requests.size()), 1 + 11 + 92 + 32);   // 40 channels: 1000 bytes, 32 blocks
        QCOMPARE(Range(requests.back()), QByteArray("1328..1335"));
        const std::uint8_t* radio = line.radio.memory.data();
        QVERIFY(SameBytes(radio, image.ImageData(), 0, 1335));
        QVERIFY(SameBytes(radio, image.ImageData(), 6656, kImageSize - 1));
        // Bytes from 1336 to 6655 keep the image's old values, because only the radio's 40 slots
        // are asked for.
        QVERIFY(SameBytes(before.data(), image.ImageData(), 1336, 6655));   // slots beyond N are not read
        QCOMPARE(QString::fromStdString(line.log),
                 QStringLiteral("Start to read\r\nReceiving data from the transceiver\r\nEnd of reading"));
        QCOMPARE(line.statuses, (std::vector<std::string>{"Reading...", "Ready"}));
    }

    void failedReadLeavesTheImage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("outcome");
        QTest::newRow("radio stops answering") << "silent" << int(SessionOutcome::Failed);
        QTest::newRow("damaged group table") << "damaged" << int(SessionOutcome::ReadRefused);
        QTest::newRow("window closed") << "cancel" << int(SessionOutcome::Cancelled);
    }
    // Each way of ending a read early must leave the image as it was, send the end frame once,
    // close the link and enable the buttons again.
    void failedReadLeavesTheImage()
    {
        QFETCH(QString, how);
        QFETCH(int, outcome);
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 1);
        CScriptedLine line(image);
        // The radio answers as kQV30DB while the image is kQV30DA; the rows still reach the
        // outcome they expect.
        line.radio.MakeNew(kQV30DB, 0x19);
        if (how == QLatin1String("silent"))
            for (int k = 60; k < 200; ++k) line.radio.faults.drop.insert(k);
        // 250 in the radio's entry for group 2 is taken as a damaged table, and the read is
        // refused with an error box.
        if (how == QLatin1String("damaged")) line.radio.memory[CRadioImage::GroupEntryOffset(2)] = 250;
        const std::vector<std::uint8_t> before(image.ImageData(), image.ImageData() + kImageSize);

        QVERIFY(line.session.StartRead());
        if (how == QLatin1String("cancel")) {
            // The late answer holds the read at 50 ms, so Cancel arrives while the session is
            // still running.
            line.radio.faults.lateMs[40] = 200;   // the read is half-way at 50 ms
            line.Run(50);
            line.session.Cancel();
        } else {
            line.Run();
        }
        QCOMPARE(int(*line.outcome), outcome);
        QVERIFY(std::equal(before.begin(), before.end(), image.ImageData()));
        QCOMPARE(line.radio.EndFramesReceived(), 1);
        QVERIFY(!line.linkOpen);
        QVERIFY(line.buttonsEnabled);
        if (how == QLatin1String("damaged")) QCOMPARE(line.errors.at(0).second, std::string("Error"));
    }

    // The radio sends 33 bytes for the last block 9568..9599: taking them
    // would write past the image. The answer is dropped and asked for again.
    void oversizeAnswerIsDropped()
    {
        // The 33-byte answer is not stored, and asking again costs a time-out, which takes the
        // clock past 1000 ms.
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 1);
        CScriptedLine line(image);
        line.radio.MakeNew(kQV30DA, 0x19);
        // A byte is planted just past the image in the radio's memory; it is the byte an oversize
        // answer would carry into the image.
        line.radio.memory[kImageSize] = 0xEE;
        // 1 + 11 + 92 counts the first request, the 11 header blocks and the 92 high blocks, so
        // the fault hits the answer for the last high block.
        line.radio.faults.oversize = {1 + 11 + 92};
        QVERIFY(line.session.StartRead());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::ReadDone);
        QVERIFY(SameBytes(line.radio.memory.data(), image.ImageData(), 6656, kImageSize - 1));
        QVERIFY(line.now >= 1000);
    }

    // The receiver is held up past the first time-out: the request was sent
    // again and its answer comes twice. The second one must not be taken for
    // the next block.
    void lateFirstAnswerIsNotStoredOneBlockOn()
    {
        // The radio holds a kQV30DB configuration (seed 7), so a byte stored one block off would
        // break the comparisons below.
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 1);
        CScriptedLine line(image);
        CRadioImage radioImage;
        LoadRadio(line, radioImage, kQV30DB, 16, 7);
        // The receiver takes nothing until 120 ms, past the 100 ms time-out, so the request goes
        // out twice and both answers arrive together.
        line.stallUntil = 120;
        QVERIFY(line.session.StartRead());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::ReadDone);
        QVERIFY(SameBytes(line.radio.memory.data(), image.ImageData(), 0, 735));
        QVERIFY(SameBytes(line.radio.memory.data(), image.ImageData(), 6656, kImageSize - 1));
    }

    // A radio that leaves the address fields of its answers blank is read
    // as before: the data go where the request asked.
    void answersWithBlankAddressesAreStoredByTheRequest()
    {
        // The answers' address fields are left blank, and the bytes must still be stored at the
        // range that was asked for.
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 1);
        CScriptedLine line(image);
        CRadioImage radioImage;
        LoadRadio(line, radioImage, kQV30DB, 16, 7);
        line.radio.faults.blankAddresses = true;
        QVERIFY(line.session.StartRead());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::ReadDone);
        QVERIFY(SameBytes(line.radio.memory.data(), image.ImageData(), 0, 735));
        QVERIFY(SameBytes(line.radio.memory.data(), image.ImageData(), 6656, kImageSize - 1));
    }

    // The alignment read asks for the four 32-byte blocks after the image, 9600..9727, then block
    // 0..31 for model and firmware, and stores them in image.alignment, radioModel and
    // radioFirmware.
    void alignmentReadFetchesBlockModelAndFirmware()
    {
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 1);
        CScriptedLine line(image);
        line.radio.MakeNew(kQV30NA, 0x21);
        QVERIFY(line.session.StartAlignmentRead());
        QVERIFY(line.session.AlignmentReading());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::AlignmentRead);
        QByteArray ranges;
        for (const FrameView& f : line.SentFrames(kCmdRead)) ranges += Range(f) + ' ';
        QCOMPARE(ranges, QByteArray("9600..9631 9632..9663 9664..9695 9696..9727 0..31 "));
        QVERIFY(std::equal(image.alignment.begin(), image.alignment.end(), line.radio.memory.begin() + kImageSize));
        QCOMPARE(int(image.radioModel), int(kQV30NA));
        QCOMPARE(int(image.radioFirmware), 0x21);
        // Each of the five answers is followed by a 100 ms wait before the next request, giving
        // 500 ms in all.
        QCOMPARE(line.now, 500LL);   // 100 ms after each answer
        QVERIFY(!line.session.AlignmentReading());
    }

    // With no first answer, the alignment read gives up after a single 100 ms wait instead of
    // retrying, and the same session can then run a normal read.
    void alignmentReadWithoutAnswerThenReadWorks()
    {
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 1);
        CScriptedLine line(image);
        line.radio.faults.silent = true;
        QVERIFY(line.session.StartAlignmentRead());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::Failed);
        QCOMPARE(line.now, 100LL);
        QCOMPARE(line.errors.at(0).second, std::string("Connection Error"));
        line.radio.faults.silent = false;
        line.radio.MakeNew(kQV30DA, 0x19);
        QVERIFY(line.session.StartRead());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::ReadDone);
    }

    // After the first answer a lost one is asked for again, as in a read; a
    // radio that stops answering for good ends the read with the connection
    // error, and nothing of what came reaches the image.
    void alignmentReadThatStopsMidway_data()
    {
        // The numbers count the five requests in order: 2 is the second alignment block, 4 the
        // last, 5 the model and firmware block.
        QTest::addColumn<int>("lost");
        QTest::addColumn<bool>("forGood");
        QTest::newRow("second block, once") << 2 << false;
        QTest::newRow("model and firmware, once") << 5 << false;
        QTest::newRow("second block, for good") << 2 << true;
        QTest::newRow("last block, for good") << 4 << true;
        QTest::newRow("model and firmware, for good") << 5 << true;
    }
    void alignmentReadThatStopsMidway()
    {
        QFETCH(int, lost);
        QFETCH(bool, forGood);
        CRadioImage image;
        MakeConfiguration(image, kQV30DA, 16, 1);
        // 0x5A fills the alignment before the read, so any byte written by a failed read would
        // show.
        image.alignment.fill(0x5A);
        CScriptedLine line(image);
        line.radio.MakeNew(kQV30NA, 0x21);
        line.radio.faults.drop = {lost};
        // For good, the answer and the next 99 are all dropped; otherwise only the one answer is
        // lost, and the retry succeeds.
        for (int k = lost; forGood && k < lost + 100; ++k) line.radio.faults.drop.insert(k);
        QVERIFY(line.session.StartAlignmentRead());
        line.Run();
        QVERIFY(!line.linkOpen);
        QVERIFY(line.buttonsEnabled);
        QVERIFY(!line.session.AlignmentReading());
        if (!forGood) {
            QCOMPARE(line.outcome, SessionOutcome::AlignmentRead);
            QVERIFY(std::equal(image.alignment.begin(), image.alignment.end(), line.radio.memory.begin() + kImageSize));
            return;
        }
        QCOMPARE(line.outcome, SessionOutcome::Failed);
        QCOMPARE(line.errors.at(0).second, std::string("Connection Error"));
        // A failed alignment read writes none of the alignment bytes it gathered into the image.
        QVERIFY(std::all_of(image.alignment.begin(), image.alignment.end(), [](std::uint8_t b) { return b == 0x5A; }));
    }

    void alignmentWriteChecksFirmware_data()
    {
        QTest::addColumn<int>("firmware");
        QTest::addColumn<bool>("writes");
        QTest::newRow("1.18") << 0x18 << false;
        QTest::newRow("1.19") << 0x19 << true;
        QTest::newRow("1.20") << 0x20 << true;
    }
    // The firmware is checked before the port opens: below 0x19 the write is refused with no open
    // and the prepare callback is not run; from 0x19 the callback runs before StartAlignmentWrite
    // returns.
    void alignmentWriteChecksFirmware()
    {
        QFETCH(int, firmware);
        QFETCH(bool, writes);
        CRadioImage image;
        CScriptedLine line(image);
        // Set after the line was built, yet the session sees it, so the image is read when the
        // write starts.
        image.radioFirmware = static_cast<std::uint8_t>(firmware);
        // 200 - i gives each of the alignment bytes its own value, so a block stored at the wrong
        // place would not compare equal.
        for (int i = 0; i < kAlignmentSize; ++i) image.alignment[i] = static_cast<std::uint8_t>(200 - i);
        bool prepared = false;
        QCOMPARE(line.session.StartAlignmentWrite([&] { prepared = true; }), writes);
        QCOMPARE(prepared, writes);
        if (!writes) {
            QCOMPARE(line.errors.at(0), std::make_pair(std::string("Firmware version must be 1.19 or higher."),
                                                       std::string("Error")));
            QCOMPARE(line.opens, 0);
            return;
        }
        QVERIFY(!line.buttonsEnabled);
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::AlignmentWritten);
        const auto frames = line.SentFrames(kCmdData);
        QCOMPARE(int(frames.size()), 4);
        for (int k = 0; k < 4; ++k) {
            // The alignment goes out in four 32-byte blocks from 9600, directly after the image.
            QCOMPARE(frames[k].start, 9600 + 32 * k);
            QCOMPARE(frames[k].end, 9631 + 32 * k);
        }
        // The first frame on the line is 42 bytes long.
        QCOMPARE(int(line.sent.front().size()), 42);
        QVERIFY(std::equal(image.alignment.begin(), image.alignment.end(), line.radio.memory.begin() + kImageSize));
        QCOMPARE(line.radio.EndFramesReceived(), 1);
        // The session waits for the radio to settle before it ends, so the clock passes 2000 ms
        // before Write is enabled again.
        QVERIFY(line.now >= 2000);   // the radio settles before Write comes back
        QVERIFY(line.buttonsEnabled);
    }

    // No radio: the connection error after 100 ms, and no end frame.
    void alignmentWriteWithoutAnswer()
    {
        // Without a first answer there is no end frame and no warning about an incomplete
        // alignment, just the connection error after 100 ms.
        CRadioImage image;
        CScriptedLine line(image);
        image.radioFirmware = 0x19;
        line.radio.faults.silent = true;
        QVERIFY(line.session.StartAlignmentWrite());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::Failed);
        QCOMPARE(line.now, 100LL);
        QCOMPARE(line.errors.at(0).first, std::string("Please check COM port setting and the line condition."));
        QVERIFY(line.SentFrames(kCmdEnd).empty());
        QVERIFY(line.buttonsEnabled);
    }

    // A lost acknowledge after the first no longer leaves Write disabled for good.
    void alignmentWriteTimesOutAfterFirstAcknowledge()
    {
        CRadioImage image;
        CScriptedLine line(image);
        image.radioFirmware = 0x19;
        // The first acknowledge arrives and every later one is lost, so the failure comes after
        // alignment data has reached the radio.
        for (int k = 2; k < 100; ++k) line.radio.faults.drop.insert(k);
        QVERIFY(line.session.StartAlignmentWrite());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::Failed);
        QCOMPARE(line.errors.at(0),
                 std::make_pair(std::string("Please check COM port setting and the line condition.\n\n"
                                            "The transceiver now holds an incomplete alignment. "
                                            "Write the alignment again before using it."),
                                std::string("Connection Error")));
        QVERIFY(line.buttonsEnabled);
        QVERIFY(!line.linkOpen);
        // A new alignment write can start at once, so the failed one left no session running.
        QVERIFY(line.session.StartAlignmentWrite());   // and it can be tried again
    }

    // Losing one acknowledge, the third answer, leads to a resend of that block, and the write
    // still completes with the whole alignment in the radio.
    void lostAlignmentAcknowledgeIsRetried()
    {
        CRadioImage image;
        CScriptedLine line(image);
        image.radioFirmware = 0x19;
        image.alignment.fill(0x42);
        line.radio.faults.drop = {3};
        QVERIFY(line.session.StartAlignmentWrite());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::AlignmentWritten);
        QVERIFY(std::equal(image.alignment.begin(), image.alignment.end(), line.radio.memory.begin() + kImageSize));
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating a Qt application object.
QTEST_APPLESS_MAIN(TestRadioSession)
#include "tst_RadioSession.moc"
