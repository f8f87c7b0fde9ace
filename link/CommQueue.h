// The receive assembler between the receive thread and the session: turns the
// byte stream into whole frames, skips the copy of each transmitted frame that
// the half-duplex line returns (every second frame, starting with the first
// after a reset), and keeps the frames in a 9600-byte ring.
//
// One producer (PutByte, on the receive thread) and one consumer (GetByte,
// Count, Reset, on the session's thread), no lock. The producer publishes a
// frame when its end byte has arrived, so a frame that breaks off is taken
// back without touching the consumer's index, and a frame that finds the ring
// full is dropped whole, never published with a hole. Reset asks the producer to start
// over and empties the ring from the consumer's side.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace k900 {

class CCommQueue {
public:
    static constexpr int kRingSize = 9600;
    static constexpr int kSkipBufferSize = 128;

    CCommQueue();

    // Consumer side.
    void Reset();
    int Count() const;
    int GetByte(std::uint8_t& b);

    // Producer side: 1 when the byte went into the ring.
    int PutByte(std::uint8_t b);
    // Free room for the producer, as it sees it.
    int Room() const;

    // Producer's assembler state, for tests that run both sides on one thread.
    bool SkipMode() const { return m_skipMode != 0; }

private:
    void RestartAssembler();      // producer: start over in skip mode
    void DropPartialFrame();      // producer: the frame in hand is not a frame

    // Producer only.
    int m_expectedLength = 0;
    int m_position = 0;
    int m_skipMode = 1;
    std::array<std::uint8_t, kSkipBufferSize> m_skipBuffer{};
    int m_writeHead = 0;          // next slot; ahead of m_writeIndex inside a frame
    int m_frameStart = 0;         // m_writeIndex when the current frame began
    bool m_frameLost = false;     // a byte of the current frame found the ring full
    unsigned m_seenReset = 0;

    std::array<std::uint8_t, kRingSize> m_ring{};
    std::atomic<int> m_writeIndex{0};    // published by the producer
    std::atomic<int> m_readIndex{0};     // moved by the consumer
    std::atomic<unsigned> m_resetGeneration{0};
};

}  // namespace k900
