/*
 * Runs a CRadioSession against the scripted responder on a fake clock. Send records every frame
 * and, while the link is open, feeds it to the responder, whose replies are queued on the line
 * with the time they arrive. Run then moves the clock to the earliest due arrival or timer, puts
 * arrived bytes into the queue before waking the session, and repeats until Finished sets the
 * outcome or the limit passes.
 */
#include "ScriptedLine.h"

#include <algorithm>

namespace k900::test {

int CScriptedLine::OpenLink()
{
    // Every attempt is counted, even a refused one; a nonzero openError leaves the link closed and
    // goes back to the session.
    ++opens;
    if (openError == 0) linkOpen = true;
    return openError;
}

void CScriptedLine::Send(const FrameBytes& frame)
{
    // Recorded before the link check, so SentFrames also lists frames sent while the link was
    // closed, which the responder never sees.
    sent.push_back(frame);
    if (!linkOpen) return;
    radio.Feed(frame.data(), static_cast<int>(frame.size()), [this](const std::uint8_t* bytes, int count, int delayMs, bool) {
        const long long at = now + delayMs;
        // A reply with no delay that lands at the same moment as the last queued entry joins it,
        // so both arrive as one chunk with one OnDataArrived. For example, two zero-delay pieces
        // at now 500 become one entry at 500.
        if (delayMs == 0 && !line.empty() && line.back().at == at) {
            line.back().bytes.insert(line.back().bytes.end(), bytes, bytes + count);
            return;
        }
        line.push_back({at, std::vector<std::uint8_t>(bytes, bytes + count)});
    });
}

void CScriptedLine::Run(long long limitMs)
{
    // Clearing a previous outcome makes a second Run wait for the next Finished.
    outcome.reset();
    while (!outcome && now <= limitMs) {
        // Whatever reaches the port next: bytes on the line or a timer.
        long long next = limitMs + 1;
        // stallUntil holds back every arrival but no timer, so a timer can fire while data waits.
        for (const Pending& p : line) next = std::min(next, std::max(p.at, stallUntil));
        for (const auto& t : timers) next = std::min(next, t.second);
        if (next > limitMs) break;
        now = std::max(now, next);

        // When bytes and a timer are due together, the bytes go first and the timer waits for the
        // next round.
        const auto arrived = std::find_if(line.begin(), line.end(), [this](const Pending& p) {
            return std::max(p.at, stallUntil) <= now;
        });
        if (arrived != line.end()) {
            const std::vector<std::uint8_t> bytes = arrived->bytes;
            line.erase(arrived);
            // Bytes that arrive on a closed link are dropped.
            if (!linkOpen) continue;
            for (std::uint8_t b : bytes) queue.PutByte(b);
            session.OnDataArrived();
            continue;
        }
        // No arrival was due, so the due moment came from a timer and timers is not empty here; it
        // is erased before OnTimer so the session may start it again.
        auto due = std::min_element(timers.begin(), timers.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
        const int id = due->first;
        timers.erase(due);
        session.OnTimer(id);
    }
}

std::vector<FrameView> CScriptedLine::SentFrames(std::uint8_t command) const
{
    std::vector<FrameView> frames;
    for (const FrameBytes& f : sent) {
        const FrameView v = ParseFrame(f.data(), static_cast<int>(f.size()));
        if (v.command == command) frames.push_back(v);
    }
    return frames;
}

}  // namespace k900::test
