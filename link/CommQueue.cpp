/*
 * Assembles frames on the producer side by writing ahead at m_writeHead and publishing
 * m_writeIndex only when the end byte arrives. PutByte alternates between skip mode, which counts
 * an echoed frame's bytes without storing them, and store mode. Reset only bumps m_resetGeneration
 * and moves the read index; the producer notices the bump on its next byte and again just before
 * publishing, so the two threads share only the three atomics.
 */
#include "CommQueue.h"

#include "Frame.h"
#include "Trace.h"

namespace k900 {

namespace {
constexpr int kRing = CCommQueue::kRingSize;
int Next(int index) { return index + 1 == kRing ? 0 : index + 1; }
}  // namespace

CCommQueue::CCommQueue() = default;

// --- consumer ----------------------------------------------------------------

void CCommQueue::Reset()
{
    // Bumped before the read index moves, so a frame the producer publishes afterwards is caught
    // by its recheck and taken back.
    m_resetGeneration.fetch_add(1, std::memory_order_acq_rel);
    m_readIndex.store(m_writeIndex.load(std::memory_order_acquire), std::memory_order_release);
}

int CCommQueue::Count() const
{
    const int write = m_writeIndex.load(std::memory_order_acquire);
    const int read = m_readIndex.load(std::memory_order_relaxed);
    // Example: write 5, read 9598 gives (5 - 9598 + 9600) % 9600 = 7 bytes.
    return (write - read + kRing) % kRing;
}

int CCommQueue::GetByte(std::uint8_t& b)
{
    const int read = m_readIndex.load(std::memory_order_relaxed);
    if (read == m_writeIndex.load(std::memory_order_acquire)) return 0;
    b = m_ring[static_cast<std::size_t>(read)];
    m_readIndex.store(Next(read), std::memory_order_release);
    return 1;
}

// --- producer ----------------------------------------------------------------

int CCommQueue::Room() const
{
    const int read = m_readIndex.load(std::memory_order_acquire);
    // One slot always stays empty so that a full ring differs from an empty one; measured from
    // m_writeHead, the unpublished bytes of the frame in hand count as used.
    return kRing - 1 - (m_writeHead - read + kRing) % kRing;
}

void CCommQueue::RestartAssembler()
{
    m_expectedLength = 0;
    m_position = 0;
    m_skipMode = 1;
    m_skipBuffer.fill(0);
    m_frameLost = false;
    // Unpublished bytes are abandoned by falling back to the published index.
    m_writeHead = m_writeIndex.load(std::memory_order_relaxed);
    m_frameStart = m_writeHead;
}

void CCommQueue::DropPartialFrame()
{
    RestartAssembler();
    Trace("Couldn't receive END_BYTE\n");
}

int CCommQueue::PutByte(std::uint8_t b)
{
    const unsigned generation = m_resetGeneration.load(std::memory_order_acquire);
    if (generation != m_seenReset) {
        m_seenReset = generation;
        RestartAssembler();
    }

    if (m_skipMode) {
        if (m_position == 0) {
            if (b == START_BYTE) m_skipBuffer[m_position++] = b;
        } else if (m_position < 3 || m_position + 1 < m_skipBuffer[2] + 2) {
            if (m_position < kSkipBufferSize) m_skipBuffer[static_cast<std::size_t>(m_position)] = b;
            ++m_position;
        } else if (b == END_BYTE) {
            m_skipMode = 0;
            // The echo is over; the next frame is stored.
            m_position = 0;
        } else {
            DropPartialFrame();
        }
        return 0;
    }

    if (m_position == 0) {
        if (b != START_BYTE) return 0;
        m_frameStart = m_writeHead;
        m_frameLost = false;
    } else if (m_position >= 3 && m_position + 1 >= m_expectedLength + 2) {
        // The byte where the length says the frame ends.
        if (b != END_BYTE) {
            DropPartialFrame();
            return 0;
        }
        if (m_frameLost || Room() == 0) {
            // Part of it found no room: the frame is gone whole, never
            // published with a hole; the echo that follows is still skipped.
            RestartAssembler();
            Trace("m_QueueRead FULL!\n");
            return 0;
        }
        m_ring[static_cast<std::size_t>(m_writeHead)] = b;
        m_writeHead = Next(m_writeHead);
        // A Reset during the frame leaves m_seenReset stale, so the next PutByte also restarts the
        // assembler.
        if (m_resetGeneration.load(std::memory_order_acquire) == m_seenReset)
            m_writeIndex.store(m_writeHead, std::memory_order_release);
        else
            m_writeHead = m_frameStart;   // reset while it came in: not wanted
        m_skipMode = 1;
        m_skipBuffer.fill(0);
        m_position = 0;
        return 1;
    }
    ++m_position;
    // Written for the start byte and both length bytes, it ends holding the third byte, the low
    // length byte.
    if (m_position <= 3) m_expectedLength = b;
    if (m_frameLost || Room() == 0) {
        m_frameLost = true;   // counted, so the assembler stays in step with the line
        return 0;
    }
    m_ring[static_cast<std::size_t>(m_writeHead)] = b;
    m_writeHead = Next(m_writeHead);
    return 1;
}

}  // namespace k900
