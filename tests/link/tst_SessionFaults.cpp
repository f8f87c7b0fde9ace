// Sessions on a line that misbehaves: a session that says it is done has
// moved exactly the right bytes, one that fails leaves the configuration as
// it was, and every session ends.
#include "HostileLine.h"
#include "ScriptedLine.h"

#include <QtTest>

using namespace k900;
using k900::test::CScriptedLine;

namespace {

bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, int first, int last)
{
    return std::equal(a + first, a + last + 1, b + first);
}

bool RadioHoldsTheWrite(const CScriptedLine& line, const CRadioImage& image, int n)
{
    const std::uint8_t* radio = line.radio.memory.data();
    return SameBytes(radio, image.ImageData(), 1, kChannelArea - 1 + kChannelRecordSize * n) &&
           SameBytes(radio, image.ImageData(), 6711, kImageSize - 1);
}

bool ImageHoldsTheRead(const CScriptedLine& line, const CRadioImage& image, int n)
{
    const std::uint8_t* radio = line.radio.memory.data();
    return SameBytes(radio, image.ImageData(), 0, std::max(351, kChannelArea - 1 + kChannelRecordSize * n)) &&
           SameBytes(radio, image.ImageData(), 6656, kImageSize - 1);
}

bool AlignmentMatchesRadio(const CScriptedLine& line, const CRadioImage& image)
{
    return std::equal(image.alignment.begin(), image.alignment.end(), line.radio.memory.begin() + kImageSize) &&
           image.radioModel == line.radio.memory[kModelByte] && image.radioFirmware == line.radio.memory[kFirmwareByte];
}

// A radio holding another configuration of n channels, for reads.
void LoadRadio(CScriptedLine& line, int model, int n)
{
    CRadioImage radioImage;
    test::MakeTestConfiguration(radioImage, model, n, 9);
    std::copy_n(radioImage.ImageData(), kImageSize, line.radio.memory.begin());
}

// Frame numbers 1..count, for faults that strike every answer.
std::set<int> Every(int count)
{
    std::set<int> all;
    for (int k = 1; k <= count; ++k) all.insert(k);
    return all;
}

}  // namespace

class TestSessionFaults : public QObject {
    Q_OBJECT
private slots:
    // Only a data answer carrying exactly the bytes asked for reaches the
    // alignment block: an acknowledge, a stray frame or a long frame of
    // another command is a wrong frame and the block is asked for again.
    void alignmentReadTakesOnlyTheAnswers_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("acknowledge instead of the first answer") << "ack";
        QTest::newRow("stray frame before the first answer") << "stray";
        QTest::newRow("long frame of another command at the last block") << "long";
        QTest::newRow("short answer") << "short";
        QTest::newRow("answer with a wrong checksum") << "checksum";
        QTest::newRow("answer for another block") << "other block";
    }
    void alignmentReadTakesOnlyTheAnswers()
    {
        QFETCH(QString, fault);
        CRadioImage image;
        test::MakeTestConfiguration(image, kQV30DA, 16, 1);
        CScriptedLine line(image);
        line.radio.MakeNew(kQV30NA, 0x21);
        auto& faults = line.radio.faults;
        std::uint8_t filler[40] = {};
        std::fill(std::begin(filler), std::end(filler), 0xEE);
        if (fault == "ack") faults.wrong = {1};
        if (fault == "stray") {
            faults.strays[1] = 1;
            faults.lateMs[1] = 15;
        }
        if (fault == "long") faults.replace[4] = BuildFrame(kCmdAck, 9696, 9727, filler, 40);
        if (fault == "short") faults.replace[2] = BuildFrame(kCmdData, 9632, 9662, filler, 31);
        if (fault == "checksum") faults.badChecksum = {3};
        if (fault == "other block") faults.replace[3] = BuildFrame(kCmdData, 9632, 9663, filler, 32);

        QVERIFY(line.session.StartAlignmentRead());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::AlignmentRead);
        QVERIFY(AlignmentMatchesRadio(line, image));
        QCOMPARE(int(image.radioModel), int(kQV30NA));
    }

    // An acknowledge that comes after its time-out must not be taken for the
    // acknowledge of the block sent again, or the session runs one block
    // ahead and a frame lost later leaves a block unwritten.
    void lateAcknowledgeNeverSkipsABlock_data()
    {
        QTest::addColumn<bool>("alignment");
        QTest::addColumn<int>("late");
        QTest::addColumn<int>("lost");
        QTest::newRow("write") << false << 20 << 40;
        QTest::newRow("write, lost right after") << false << 20 << 23;
        QTest::newRow("alignment write") << true << 2 << 5;
    }
    void lateAcknowledgeNeverSkipsABlock()
    {
        QFETCH(bool, alignment);
        QFETCH(int, late);
        QFETCH(int, lost);
        CRadioImage image;
        test::MakeTestConfiguration(image, kQV30DA, 40, 5);
        image.radioFirmware = 0x19;
        for (int i = 0; i < kAlignmentSize; ++i) image.alignment[i] = static_cast<std::uint8_t>(i + 1);
        CScriptedLine line(image);
        line.radio.MakeNew(kQV30DA, 0x19);
        line.radio.faults.lateMs[late] = 1500;
        line.radio.faults.lost = {lost};
        QVERIFY(alignment ? line.session.StartAlignmentWrite() : line.session.StartWrite());
        line.Run();
        if (alignment) {
            QCOMPARE(line.outcome, SessionOutcome::AlignmentWritten);
            QVERIFY(std::equal(image.alignment.begin(), image.alignment.end(), line.radio.memory.begin() + kImageSize));
        } else {
            QCOMPARE(line.outcome, SessionOutcome::Written);
            QVERIFY(RadioHoldsTheWrite(line, image, 40));
        }
    }

    // A radio that fills the address fields of its acknowledges must name the
    // block just sent; one that leaves them blank is taken as before.
    void acknowledgeNamingAnotherBlockIsWrong()
    {
        CRadioImage image;
        test::MakeTestConfiguration(image, kQV30DA, 16, 5);
        CScriptedLine line(image);
        line.radio.MakeNew(kQV30DA, 0x19);
        line.radio.faults.lost = {20};   // write block 18, 576..607
        line.radio.faults.replace[20] = BuildRequestFrame(kCmdAck, 544, 575);   // the block before
        QVERIFY(line.session.StartWrite());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::Written);
        QVERIFY(RadioHoldsTheWrite(line, image, 16));
    }

    // Data answers whose checksum does not match are asked for again.
    void corruptedAnswersAreNotStored_data()
    {
        QTest::addColumn<int>("frame");
        QTest::newRow("the channel count") << 1;
        QTest::newRow("a header block") << 5;
        QTest::newRow("a channel block") << 110;
    }
    void corruptedAnswersAreNotStored()
    {
        QFETCH(int, frame);
        CRadioImage image;
        test::MakeTestConfiguration(image, kQV30DA, 16, 1);
        CScriptedLine line(image);
        LoadRadio(line, kQV30DB, 40);
        line.radio.faults.badChecksum = {frame};
        QVERIFY(line.session.StartRead());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::ReadDone);
        QVERIFY(ImageHoldsTheRead(line, image, 40));
    }

    void corruptedIdentificationIsAskedAgain()
    {
        CRadioImage image;
        test::MakeTestConfiguration(image, kQV30DA, 16, 1);
        CScriptedLine line(image);
        line.radio.MakeNew(kQV30DA, 0x19);
        line.radio.faults.replace[1] = BuildRequestFrame(kCmdData, 0, 0);   // one byte where 32 are due
        line.radio.faults.badChecksum = {2};
        QVERIFY(line.session.StartWrite());
        line.Run();
        QCOMPARE(line.outcome, SessionOutcome::Written);
        QVERIFY(RadioHoldsTheWrite(line, image, 16));
    }

    // Sessions that used to run for ever end with the connection error, the
    // configuration untouched, and a radio with blank address fields whose
    // last channel block is one byte long is read as any other.
    void everySessionEnds_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("outcome");
        QTest::newRow("read, one block never answered") << "deaf" << false << 16 << int(SessionOutcome::Failed);
        QTest::newRow("write, one block never answered") << "deaf" << true << 16 << int(SessionOutcome::Failed);
        QTest::newRow("read, every answer a byte too long") << "long" << false << 16 << int(SessionOutcome::Failed);
        QTest::newRow("read, blank addresses, 9 channels") << "blank" << false << 9 << int(SessionOutcome::ReadDone);
        QTest::newRow("read, blank addresses, 41 channels") << "blank" << false << 41 << int(SessionOutcome::ReadDone);
        QTest::newRow("read, a stray frame every half second") << "chatty" << false << 16 << int(SessionOutcome::Failed);
    }
    void everySessionEnds()
    {
        QFETCH(QString, radio);
        QFETCH(bool, write);
        QFETCH(int, channels);
        QFETCH(int, outcome);
        CRadioImage image;
        test::MakeTestConfiguration(image, kQV30DA, channels, 1);
        CScriptedLine line(image);
        line.radio.MakeNew(kQV30DA, 0x19);
        if (!write) LoadRadio(line, kQV30DA, channels);
        auto& faults = line.radio.faults;
        if (radio == "deaf") faults.unanswered = {write ? 6711 + 32 * 5 : 6656 + 32 * 10};
        if (radio == "long") faults.oversize = Every(5000);
        if (radio == "blank") faults.blankAddresses = true;
        if (radio == "chatty") {
            faults.unanswered = {6656};
            for (int k = 1; k <= 2000; ++k) faults.strays[k] = 100;   // 10 ms apart: a second of strays after each frame
        }
        const std::vector<std::uint8_t> before(image.ImageData(), image.ImageData() + kImageSize);

        QVERIFY(write ? line.session.StartWrite() : line.session.StartRead());
        const long long bound = test::SessionTimeBound(1 + 11 + 92 + 13);
        line.Run(bound);
        QVERIFY2(line.outcome.has_value(), "the session did not end");
        QCOMPARE(int(*line.outcome), outcome);
        QVERIFY(!line.linkOpen);
        QVERIFY(line.buttonsEnabled);
        if (outcome == int(SessionOutcome::ReadDone)) {
            QVERIFY(ImageHoldsTheRead(line, image, channels));
        } else {
            QCOMPARE(line.errors.back().second, std::string("Connection Error"));
            if (!write) QVERIFY(std::equal(before.begin(), before.end(), image.ImageData()));
        }
    }

    // Many sessions of every kind over a line that loses, splits, delays,
    // repeats, garbles and pads frames both ways, and fires timers and data
    // in either order when they fall due together.
    void hostileLineProperty()
    {
        int ended[8] = {};
        for (std::uint32_t seed = 1; seed <= 240; ++seed) {
            test::CRandomChoices choices(seed, 5);
            test::HostileRun run;
            run.kind = static_cast<test::SessionKindUnderTest>(seed % 4);
            run.model = static_cast<int>(seed / 4 % kModelCount);
            run.channels = static_cast<int>((seed * 37) % 256);
            run.radioOfAnotherModel = seed % 23 == 0;
            SessionOutcome outcome = SessionOutcome::Failed;
            const std::string problem = test::RunHostileSession(run, choices, &outcome);
            QVERIFY2(problem.empty(), (std::to_string(seed) + ": " + problem).c_str());
            ++ended[static_cast<int>(outcome)];
        }
        // The faults are few enough that most sessions succeed.
        QVERIFY(ended[int(SessionOutcome::Written)] > 20);
        QVERIFY(ended[int(SessionOutcome::ReadDone)] > 20);
        QVERIFY(ended[int(SessionOutcome::AlignmentRead)] > 20);
        QVERIFY(ended[int(SessionOutcome::AlignmentWritten)] > 20);
    }
};

QTEST_APPLESS_MAIN(TestSessionFaults)
#include "tst_SessionFaults.moc"
