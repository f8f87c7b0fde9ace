// The receive assembler fed the line's bytes in chunks of any size, with the
// consumer taking bytes and resetting in between. Whatever comes in, the
// consumer sees only whole frames, each exactly the last bytes that came in
// when it was published (never pieces of two frames), the ring never holds
// more than it can, and a reset leaves nothing to read.
#include "link/CommQueue.h"
#include "link/Frame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

using namespace k900;

namespace {

[[noreturn]] void Fault(const char* what)
{
    std::fprintf(stderr, "receive assembler fault: %s\n", what);
    std::abort();
}

class CInput {
public:
    CInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    std::uint8_t Next() { return m_at < m_size ? m_data[m_at++] : 0; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

class CHarness {
public:
    void Feed(std::uint8_t b)
    {
        const int countBefore = m_queue.Count();
        m_fed.push_back(b);
        m_queue.PutByte(b);
        const int count = m_queue.Count();
        if (count > CCommQueue::kRingSize - 1) Fault("the ring holds more than it can");
        if (count < countBefore) Fault("bytes went away without being read");
        if (count == countBefore) return;
        // A frame was published: it must be the bytes that just came in.
        const int size = count - countBefore;
        if (static_cast<std::size_t>(size) > m_fed.size()) Fault("a frame longer than what came in");
        m_expected.emplace_back(m_fed.end() - size, m_fed.end());
        const std::vector<std::uint8_t>& frame = m_expected.back();
        if (frame.front() != START_BYTE || frame.back() != END_BYTE) Fault("a frame without its start or end byte");
        if (frame.size() >= 3 && frame[2] >= 2 && static_cast<int>(frame.size()) != frame[2] + 2)
            Fault("a frame whose size is not its length");
    }

    void Take(int most)
    {
        std::uint8_t b = 0;
        for (int i = 0; i < most && m_queue.GetByte(b); ++i) {
            if (m_expected.empty()) Fault("a byte read that no frame brought");
            std::vector<std::uint8_t>& frame = m_expected.front();
            if (b != frame[m_taken]) Fault("a byte read that differs from its frame");
            if (++m_taken == frame.size()) {
                m_expected.pop_front();
                m_taken = 0;
            }
        }
    }

    void Reset()
    {
        m_queue.Reset();
        if (m_queue.Count() != 0) Fault("bytes to read after a reset");
        m_expected.clear();
        m_taken = 0;
    }

private:
    CCommQueue m_queue;
    std::vector<std::uint8_t> m_fed;
    std::deque<std::vector<std::uint8_t>> m_expected;
    std::size_t m_taken = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CInput in(data, size);
    CHarness harness;
    FrameBytes frame = BuildEndFrame();
    while (in.More()) {
        const std::uint8_t op = in.Next();
        switch (op % 8) {
        case 0:
            harness.Reset();
            break;
        case 1:
            harness.Take(CCommQueue::kRingSize);
            break;
        case 2:
            harness.Take(in.Next());
            break;
        case 3: {
            // A frame of the protocol, so that the fuzzer need not find one.
            std::uint8_t bytes[kMaxFrameData];
            const int count = in.Next() % (kMaxFrameData + 1);
            for (int i = 0; i < count; ++i) bytes[i] = in.Next();
            const int start = in.Next() | (in.Next() << 8);
            frame = BuildFrame(op >> 3, start, start + count - 1, bytes, count);
            for (std::uint8_t b : frame) harness.Feed(b);
            break;
        }
        case 4:
            // The last frame many times over, enough to fill the ring.
            for (int n = in.Next() * 2; n > 0; --n)
                for (std::uint8_t b : frame) harness.Feed(b);
            break;
        default:
            for (int n = (op >> 3) + 1; n > 0 && in.More(); --n) harness.Feed(in.Next());
            break;
        }
    }
    harness.Take(CCommQueue::kRingSize);
    return 0;
}
