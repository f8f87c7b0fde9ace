// The trace of a session: one line per frame sent or received, with the time
// in milliseconds since the session started, and one per event:
//
//   # k900 trace: write, /dev/ttyUSB0, 2026-12-13 06:40:00
//         0 > C9 00 09 00 00 00 1F 00 00 1F BC
//        14 < C9 00 28 01 00 00 1F 00 ... BC
//      1014 < C9 00 09 05 ... BC (wrong frame, dropped)
//      2014 ! time-out 1, sending again
//      9120 ! end: written
//
// A trace read back gives the radio's answers frame by frame, so that the
// virtual radio can answer as the radio of the trace did.
#pragma once

#include "Frame.h"
#include "SessionEvents.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace k900 {

class CSessionTrace : public ISessionObserver {
public:
    // now: milliseconds on any steady clock.
    explicit CSessionTrace(std::function<long long()> now);

    // The heading's words: the port and the wall-clock time the session began.
    void SetHeading(const std::string& port, const std::string& startedAt);
    void OnSessionEvent(const SessionEvent& event) override;

    // An event line of the caller's: "! text".
    void Note(const std::string& text) { Line("!", text); }
    const std::string& Text() const { return m_text; }
    bool Started() const { return m_started; }
    SessionOp Op() const { return m_op; }
    void Clear();

private:
    void Line(const std::string& direction, const std::string& what);

    std::function<long long()> m_now;
    std::string m_port;
    std::string m_startedAt;
    long long m_start = 0;
    bool m_started = false;
    SessionOp m_op = SessionOp::Read;
    std::string m_text;
};

// What the radio of a trace sent after the k-th frame it was sent (1-based,
// every frame counted, end frames too): each answer with its delay in ms.
struct TracedAnswer {
    int delayMs = 0;
    FrameBytes bytes;
};
using TracedAnswers = std::map<int, std::vector<TracedAnswer>>;

// false with the line and what is wrong with it.
bool ParseTraceAnswers(const std::string& text, TracedAnswers& answers, std::string& error);

std::string HexBytes(const std::uint8_t* bytes, int size);

}  // namespace k900
