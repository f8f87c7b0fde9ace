/*
 * Qt tests of the receive path: the frame builders against expected line bytes, and CCommQueue,
 * which skips each echoed request, keeps only the answer after it, never keeps part of a frame and
 * refuses bytes when full. Feed pushes bytes one at a time and sums what was stored, and Drain
 * pulls until empty, so the tests compare whole byte vectors. A fresh queue takes the first frame
 * it sees as an echo, so every test feeds kRequest before an answer. The last tests run a producer
 * and a consumer on two threads and check CFrameBuffer's dropping of oversized frames.
 */
#include "link/CommQueue.h"
#include "link/Frame.h"

#include <QtTest>

#include <thread>

using namespace k900;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Splits on spaces and skips the empty pieces that doubled spaces leave, reading each remaining
// piece as hex.
Bytes Hex(const char* text)
{
    Bytes bytes;
    for (const QByteArray& h : QByteArray(text).split(' '))
        if (!h.isEmpty()) bytes.push_back(static_cast<std::uint8_t>(h.toUInt(nullptr, 16)));
    return bytes;
}

// The sum is 0 for a skipped echo and the answer's full size for a delivered one, which the tests
// compare against.
int Feed(CCommQueue& q, const Bytes& bytes)
{
    int stored = 0;
    for (std::uint8_t b : bytes) stored += q.PutByte(b);
    return stored;
}

Bytes Drain(CCommQueue& q)
{
    Bytes out;
    std::uint8_t b;
    while (q.GetByte(b)) out.push_back(b);
    return out;
}

// Fed first, this request plays the radio's echo that the queue must skip.
const Bytes kRequest = Hex("C9 00 09 02 80 00 9F 00 00 21 BC");

// An answer built this way is 42 bytes on the line, as the counts below show, and the room checks
// use it as their unit.
Bytes Answer32()
{
    std::uint8_t data[32];
    for (int i = 0; i < 32; ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    return BuildFrame(kCmdData, 128, 159, data, 32);
}

}  // namespace

class TestCommQueue : public QObject {
    Q_OBJECT
private slots:
    void framesOnTheLine_data()
    {
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("expected");
        // Each row holds the builder's bytes and the expected bytes parsed from spaced hex.
        auto row = [](const char* name, const FrameBytes& f, const char* hex) {
            QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(f.data()), int(f.size()))
                                << QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
        };
        row("read 128..159", BuildRequestFrame(kCmdRead, 128, 159), "C9 00 09 02 80 00 9F 00 00 21 BC");
        row("read 9600..9631", BuildRequestFrame(kCmdRead, 9600, 9631), "C9 00 09 02 80 25 9F 25 00 6B BC");
        row("identify 0..31", BuildRequestFrame(kCmdIdentify, 0, 31), "C9 00 09 00 00 00 1F 00 00 1F BC");
        row("end", BuildEndFrame(), "C9 00 09 07 00 00 00 00 00 07 BC");
        CRadioImage image;
        for (int i = 320; i <= 335; ++i) image.WriteByte(i, static_cast<std::uint8_t>(i - 319));
        // 16 data bytes 1..16: L = 24, checksum (01+40+01+4F+01 + 136) mod 256 = 1A
        row("write 320..335", BuildWriteFrame(image, 320, 335),
            "C9 00 18 01 40 01 4F 01 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 1A BC");
    }
    void framesOnTheLine()
    {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, expected);
        // Compared as spaced hex text so that a failure prints readable bytes.
        QCOMPARE(built.toHex(' '), expected.toHex(' '));
    }

    void deliversOnlyTheAnswerAfterTheEcho()
    {
        CCommQueue q;
        // The echo is skipped, so nothing is stored.
        QCOMPARE(Feed(q, kRequest), 0);
        const Bytes answer = Answer32();
        QCOMPARE(Feed(q, answer), 42);
        QCOMPARE(q.Count(), 42);
        // After a delivered answer the queue waits for the next echo again.
        QVERIFY(q.SkipMode());
        QCOMPARE(Drain(q), answer);
        // The alternation goes on: echo skipped, answer delivered.
        Feed(q, kRequest);
        Feed(q, answer);
        QCOMPARE(Drain(q), answer);
    }

    void ignoresNoiseAndLengthHighByte()
    {
        CCommQueue q;
        // Stray bytes come before the echo and between echo and answer; only the answer, whose
        // second byte is nonzero, may come out.
        Bytes stream = Hex("00 55 BC 17");
        stream.insert(stream.end(), kRequest.begin(), kRequest.end());
        Bytes answer = Hex("C9 01 09 03 80 00 9F 00 00 22 BC");   // high length byte 01
        stream.insert(stream.end(), {0x11, 0x22});
        stream.insert(stream.end(), answer.begin(), answer.end());
        Feed(q, stream);
        QCOMPARE(Drain(q), answer);
    }

    void brokenFrameLeavesRingEmpty_data()
    {
        QTest::addColumn<bool>("inEcho");
        QTest::newRow("answer without end byte") << false;
        QTest::newRow("echo without end byte") << true;
    }
    void brokenFrameLeavesRingEmpty()
    {
        QFETCH(bool, inEcho);
        CCommQueue q;
        Bytes bad = kRequest;
        // With its last byte changed, the frame lacks the end byte where its length says it should
        // be.
        bad.back() = 0x00;
        if (inEcho) {
            Feed(q, bad);
        } else {
            Feed(q, kRequest);
            Feed(q, bad);
        }
        // Whether the echo or the answer broke, nothing is stored and the queue waits for an echo
        // again.
        QCOMPARE(q.Count(), 0);
        QVERIFY(q.SkipMode());
        // Back in step: the next pair delivers its answer.
        Feed(q, kRequest);
        Feed(q, Answer32());
        QCOMPARE(q.Count(), 42);
    }

    void fullRingRefusesBytes()
    {
        CCommQueue q;
        // 37 frames of 257 bytes and one of 90: 9599 bytes, each after an echo.
        auto frameOf = [](int size) {
            Bytes f(static_cast<std::size_t>(size), 0x55);
            // Byte 2 carries size minus 2, the same rule as the 200-byte frame below.
            f[0] = START_BYTE;
            f[1] = 0;
            f[2] = static_cast<std::uint8_t>(size - 2);
            f.back() = END_BYTE;
            return f;
        };
        int stored = 0;
        for (int i = 0; i < 38; ++i) {
            Feed(q, kRequest);
            stored += Feed(q, frameOf(i < 37 ? 257 : 90));
        }
        // 37 times 257 is 9509, plus 90 gives 9599.
        QCOMPARE(stored, 9599);
        QCOMPARE(q.Count(), 9599);
        Feed(q, kRequest);
        // With 9599 stored, even the start byte of a further answer after its echo is refused;
        // taking one byte out frees room again.
        QCOMPARE(q.PutByte(START_BYTE), 0);
        std::uint8_t b;
        QVERIFY(q.GetByte(b));
        QCOMPARE(q.Count(), 9598);
    }

    // An answer that finds the ring full part-way is lost whole: the bytes that
    // come after the consumer made room never finish it into a frame with a
    // hole, and the echo and answer after it still pair up.
    void answerThatFindsTheRingFullIsLostWhole()
    {
        CCommQueue q;
        const Bytes answer = Answer32();
        // Echo and answer pairs go in until less than one answer's room is left.
        while (q.Room() >= int(answer.size())) {
            Feed(q, kRequest);
            Feed(q, answer);
        }
        const int before = q.Count();
        Feed(q, kRequest);
        // Only part of the answer fit, yet the count is unchanged: the part that fit was taken
        // back out.
        QVERIFY(Feed(q, answer) < int(answer.size()));
        QCOMPARE(q.Count(), before);
        Drain(q);
        // After draining, skip mode shows that the rest of the lost answer did not complete into a
        // frame.
        QVERIFY(q.SkipMode());
        Feed(q, kRequest);
        Feed(q, answer);
        QCOMPARE(Drain(q), answer);
    }

    void resetStartsOverFromTheConsumer()
    {
        CCommQueue q;
        Feed(q, kRequest);
        const Bytes answer = Answer32();
        Feed(q, Bytes(answer.begin(), answer.begin() + 20));   // half an answer
        // Reset empties the ring and drops the half-stored answer.
        q.Reset();
        QCOMPARE(q.Count(), 0);
        // The rest of the old answer is noise now; the next pair is in step.
        Feed(q, Bytes(answer.begin() + 20, answer.end()));
        Feed(q, kRequest);
        Feed(q, answer);
        QCOMPARE(Drain(q), answer);
    }

    // One thread feeds echo and answer pairs, the other takes frames out, as the
    // receive thread and the session do; every answer must arrive whole.
    void producerAndConsumerOnTwoThreads()
    {
        CCommQueue q;
        constexpr int kFrames = 3000;
        std::thread producer([&] {
            for (int i = 0; i < kFrames; ++i) {
                std::uint8_t data[32];
                for (int j = 0; j < 32; ++j) data[j] = static_cast<std::uint8_t>(i + j);
                const FrameBytes answer = BuildFrame(kCmdData, i, i + 31, data, 32);
                for (;;) {
                    // The producer waits for at least 60 free bytes, more than the 42 an answer
                    // takes, so no answer is lost to a full ring.
                    if (q.Room() >= 60) break;
                    std::this_thread::yield();
                }
                Feed(q, kRequest);
                Feed(q, answer);
            }
        });
        CFrameBuffer buffer;
        int frames = 0;
        bool allRight = true;
        while (frames < kFrames) {
            std::uint8_t b;
            if (!q.GetByte(b)) {
                std::this_thread::yield();
                continue;
            }
            // Frames are rebuilt byte by byte in a CFrameBuffer, as the session does.
            if (buffer.Append(b) != CFrameBuffer::Result::Complete) continue;
            const FrameView v = ParseFrame(buffer.Data(), buffer.FrameSize());
            // Frame i must start at i, masked to 16 bits, and end with data byte i plus 31 as a
            // byte, so a torn, missing or reordered frame breaks the check.
            allRight = allRight && v.start == (frames & 0xFFFF) && v.dataSize == 32 &&
                       v.data[31] == static_cast<std::uint8_t>(frames + 31);
            ++frames;
        }
        producer.join();
        QVERIFY(allRight);
        // Once 3000 frames are read nothing is left over.
        QCOMPARE(q.Count(), 0);
    }

    void receiveBufferDropsWhatDoesNotFit()
    {
        CFrameBuffer buffer;
        // A 200-byte frame whose length byte agrees with its size; the buffer must drop it once,
        // never complete it, and stay within kCapacity at every byte.
        Bytes longFrame(200, 0x33);
        longFrame[0] = START_BYTE;
        longFrame[2] = 198;
        longFrame.back() = END_BYTE;
        int dropped = 0, complete = 0;
        for (std::uint8_t b : longFrame) {
            const auto r = buffer.Append(b);
            dropped += r == CFrameBuffer::Result::Dropped;
            complete += r == CFrameBuffer::Result::Complete;
            QVERIFY(buffer.Count() <= CFrameBuffer::kCapacity);
        }
        QCOMPARE(dropped, 1);
        QCOMPARE(complete, 0);
        // After the drop, the buffer still takes the next frame whole.
        const Bytes answer = Answer32();
        CFrameBuffer::Result last = CFrameBuffer::Result::Incomplete;
        for (std::uint8_t b : answer) last = buffer.Append(b);
        QCOMPARE(last, CFrameBuffer::Result::Complete);
        QCOMPARE(Bytes(buffer.Data(), buffer.Data() + buffer.FrameSize()), answer);
    }
};

QTEST_APPLESS_MAIN(TestCommQueue)
#include "tst_CommQueue.moc"
