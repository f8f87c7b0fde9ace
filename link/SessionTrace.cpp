/*
 * Builds the text trace of one session from observer events, timing each line in milliseconds
 * since the Started event with the injected clock. It also reads such a text back into the radio's
 * answers, keyed by the sent frame they followed. HexBytes gives both directions the same
 * space-separated two-digit hex, so the parser can split on whitespace.
 */
#include "SessionTrace.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>

namespace k900 {

std::string HexBytes(const std::uint8_t* bytes, int size)
{
    std::string text;
    char hex[4];
    for (int i = 0; i < size; ++i) {
        // Three characters plus the terminator fit in hex[4]. Only the first byte has no leading
        // space: {0xC9, 0x00} gives "C9 00".
        std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", bytes[i]);
        text += hex;
    }
    return text;
}

CSessionTrace::CSessionTrace(std::function<long long()> now) : m_now(std::move(now)) {}

void CSessionTrace::SetHeading(const std::string& port, const std::string& startedAt)
{
    m_port = port;
    m_startedAt = startedAt;
}

void CSessionTrace::Clear()
{
    m_text.clear();
    m_started = false;
}

void CSessionTrace::Line(const std::string& direction, const std::string& what)
{
    char time[24];
    // Before any Started event m_start is 0, so lines written through Note then carry the raw
    // clock value.
    std::snprintf(time, sizeof time, "%8lld ", m_now() - m_start);
    m_text += time + direction + " " + what + "\n";
}

void CSessionTrace::OnSessionEvent(const SessionEvent& e)
{
    using Type = SessionEvent::Type;
    switch (e.type) {
    case Type::Started:
        // One trace a session: a new one starts the text again.
        m_text.clear();
        m_started = true;
        m_op = e.op;
        m_start = m_now();
        m_text = std::string("# k900 trace: ") + OpName(e.op);
        if (!m_port.empty()) m_text += ", " + m_port;
        if (!m_startedAt.empty()) m_text += ", " + m_startedAt;
        m_text += "\n";
        break;
    case Type::Sent:
        Line(">", HexBytes(e.bytes, e.size));
        break;
    case Type::Received:
        Line("<", HexBytes(e.bytes, e.size) + (e.accepted ? "" : " (wrong frame, dropped)"));
        break;
    case Type::Dropped:
        Line("!", "frame longer than the receive buffer, dropped");
        break;
    case Type::Timeout:
        Line("!", "time-out " + std::to_string(e.count) + (e.last ? ", giving up" : ", sending again"));
        break;
    // Carries a whole image or alignment block, which the trace leaves out.
    case Type::Sending:
        break;
    case Type::Ended:
        Line("!", std::string("end: ") + OutcomeName(e.outcome));
        break;
    }
}

bool ParseTraceAnswers(const std::string& text, TracedAnswers& answers, std::string& error)
{
    answers.clear();
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    int sent = 0;
    long long sentAt = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        long long at = 0;
        std::string direction;
        if (!(fields >> at >> direction)) {
            error = "line " + std::to_string(lineNumber) + ": not a trace line";
            return false;
        }
        // Times count from the start of the session; a delay must fit an int.
        if (at < 0 || at > std::numeric_limits<int>::max()) {
            error = "line " + std::to_string(lineNumber) + ": time out of range";
            return false;
        }
        // Event lines ("!") are skipped, but only after their time has passed the range check.
        if (direction != ">" && direction != "<") continue;
        FrameBytes bytes;
        std::string hex;
        // Stops at the "(wrong frame, dropped)" note. Such frames are still kept as answers, since
        // the radio did send them.
        while (fields >> hex && hex[0] != '(') {
            unsigned value = 0;
            char rest = 0;
            // With exactly two characters, %c is filled only when the second is not a hex digit.
            // "1G" reads 1 and then G, so sscanf returns 2 and the token is refused.
            if (hex.size() != 2 || std::sscanf(hex.c_str(), "%2x%c", &value, &rest) != 1) {
                error = "line " + std::to_string(lineNumber) + ": \"" + hex + "\" is not a byte in hex";
                return false;
            }
            bytes.push_back(static_cast<std::uint8_t>(value));
        }
        if (direction == ">") {
            ++sent;
            sentAt = at;
        } else if (sent > 0) {
            // The delay counts from the last sent frame and is floored at 0, so times that go
            // backwards give no negative delay. Answers before the first sent frame are ignored.
            // For example, a frame sent at 0 and an answer at 14 put {14, bytes} into answers[1].
            answers[sent].push_back({static_cast<int>(std::max(0LL, at - sentAt)), bytes});
        }
    }
    if (sent == 0) {
        error = "no frame sent in this trace";
        return false;
    }
    return true;
}

}  // namespace k900
