// The radio's side of the cable protocol, without any port: returns every
// byte it receives (the half-duplex line does), answers identification and
// read requests from its memory (the 9600-byte image and the 128-byte
// alignment block behind it), stores write frames and acknowledges them.
// Like a sound radio it ignores a frame whose checksum does not match. It can
// misbehave on purpose, for tests: drop, corrupt, delay or replace the answer
// to a given frame. The virtual radio puts it on a pseudo-terminal;
// tests put it behind a scripted line.
#pragma once

#include "Frame.h"
#include "SessionTrace.h"
#include "image/RadioImage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace k900 {

class CRadioResponder {
public:
    static constexpr int kMemorySize = kImageSize + kAlignmentSize;

    struct Faults {
        std::set<int> drop;          // no answer to these frames
        std::set<int> corrupt;       // answer whose end byte is not BC
        std::set<int> wrong;         // a data answer where an acknowledge is due, and the reverse
        std::set<int> oversize;      // a data answer with one byte more than asked for
        std::map<int, int> lateMs;   // answer after this delay
        bool silent = false;         // no echo, no answer: nothing on the line
        bool blankAddresses = false; // data answers carry 0 in their address fields
        std::map<int, int> strays;   // this many frames of no known command, 10 ms apart, ahead of the answer
        std::set<int> lost;          // these frames never reach the radio (the line still returns them)
        std::set<int> badChecksum;   // answer with a data byte changed after its checksum was made
        std::map<int, FrameBytes> replace;   // these bytes instead of the answer (even to a lost frame)
        std::set<int> unanswered;    // frames for these start addresses are never answered
        std::set<int> storeWrong;    // a write to these addresses stores another value (a failing memory)
        int unplugAfter = 0;         // after answering this many frames the radio is gone: silent from then on
    };

    // Bytes to put on the line after delayMs (0: at once, behind the echo);
    // answer is false for the returned copy of the program's bytes.
    using Emit = std::function<void(const std::uint8_t* bytes, int count, int delayMs, bool answer)>;

    CRadioResponder();

    // A new radio of this model and firmware: a new configuration and a
    // plausible alignment block.
    void MakeNew(int model, std::uint8_t firmware);

    void Feed(const std::uint8_t* bytes, int count, const Emit& emit);
    // From now on answer as the radio of a trace did: after the k-th frame
    // received (every frame counted), what that radio sent after it, with
    // the same delays; nothing once the trace has run out.
    void Replay(TracedAnswers answers) { m_replay = std::move(answers); m_replaying = true; }
    // The line has been quiet for a while: a frame broken off half-way is
    // dropped, as a radio's receiver gives up on it, instead of swallowing
    // the frames that follow.
    void BreakOff() { m_count = 0; }

    std::array<std::uint8_t, kMemorySize> memory{};
    Faults faults;

    // Frames received that are not end frames, over the radio's life (1-based
    // numbering of the faults).
    int FramesReceived() const { return m_frames; }
    int EndFramesReceived() const { return m_endFrames; }
    // Every frame received, in order, for tests that look at the line.
    std::function<void(const FrameView&)> onFrame;

private:
    void Answer(const std::uint8_t* frame, int size, const Emit& emit);

    TracedAnswers m_replay;
    bool m_replaying = false;
    int m_replayed = 0;
    std::array<std::uint8_t, 300> m_frame{};
    int m_count = 0;
    std::atomic<int> m_frames{0};
    std::atomic<int> m_endFrames{0};
};

}  // namespace k900
