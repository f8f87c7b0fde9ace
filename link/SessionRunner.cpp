/*
 * Drives one CRadioSession to its end on the calling thread and acts as its host: the session
 * sends frames, starts and stops timers and reports its end through the overrides here. Run sleeps
 * on a condition variable until serial data arrives, the earliest timer is due or 50 ms pass, so a
 * cancel is seen. The link's notify callback, which may run on another thread, only sets
 * m_dataArrived under the mutex and wakes Run. Every call into the session is made from Run's
 * thread.
 */
#include "SessionRunner.h"

#include <algorithm>

namespace k900 {

CSessionRunner::CSessionRunner(CRadioImage& image, std::string portName)
    : m_portName(std::move(portName)), m_session(image, m_link.Queue(), *this)
{
    m_link.SetNotify([this](int, std::uint16_t) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_dataArrived = true;
        }
        m_wake.notify_one();
    });
}

namespace {

// How often a wait looks for a cancel request.
constexpr auto kCancelPoll = std::chrono::milliseconds(50);

}  // namespace

CSessionRunner::Result CSessionRunner::Run(Kind kind, CRadioImage* readInto)
{
    // Timers and the finished flag left by an earlier Run must not carry over, because the same
    // session object serves every Run.
    m_finished = false;
    m_timers.clear();
    bool started = false;
    switch (kind) {
    case Kind::Write: started = m_session.StartWrite(); break;
    case Kind::Read: started = m_session.StartRead(); break;
    case Kind::AlignmentRead: started = m_session.StartAlignmentRead(); break;
    case Kind::AlignmentWrite: started = m_session.StartAlignmentWrite(); break;
    case Kind::VerifyRead: started = readInto && m_session.StartVerifyRead(*readInto); break;
    case Kind::Identify: started = m_session.StartIdentify(); break;
    }
    if (!started) {
        // A cancel asked for while the start was refused is dropped here, so it cannot end the
        // next Run.
        m_cancel.store(false);
        return Result::Refused;
    }

    while (!m_finished) {
        bool data = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            auto ready = [this] { return m_dataArrived; };
            auto until = Clock::now() + kCancelPoll;
            if (!m_timers.empty()) {
                const auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                                   [](const auto& a, const auto& b) { return a.second < b.second; });
                until = std::min(until, next->second);
            }
            // Returns early when data arrives, otherwise at the sooner of the earliest timer and
            // the poll. For example, a timer due in 20 ms wakes the loop at 20 ms, and with no
            // timers the loop wakes every 50 ms.
            m_wake.wait_until(lock, until, ready);
            data = m_dataArrived;
            m_dataArrived = false;
        }
        // Cancel is checked before data and timers, so a frame that arrived during the same wait
        // is never handed to a cancelled session.
        if (m_cancel.exchange(false)) {
            m_session.Cancel();
            break;
        }
        if (data) m_session.OnDataArrived();
        // Timers that are due, earliest first; a handler may start or stop others.
        for (;;) {
            const auto now = Clock::now();
            auto due = m_timers.end();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
                if (it->second <= now && (due == m_timers.end() || it->second < due->second)) due = it;
            // Stops once Finished has been called, so a timer still pending after the session
            // ended does not fire.
            if (due == m_timers.end() || m_finished) break;
            const int id = due->first;
            // Erased before its handler runs, so the handler may start the same id again without
            // its new deadline being removed.
            m_timers.erase(due);
            m_session.OnTimer(id);
        }
    }
    m_link.Close();
    // A cancel asked for before the session began ended it at once; one that
    // comes after it ended must not reach the next.
    m_cancel.store(false);
    // ReadRefused, ModelMismatch and Failed all map to Failed; the exact outcome stays readable
    // through Outcome().
    switch (m_outcome) {
    case SessionOutcome::Written:
    case SessionOutcome::ReadDone:
    case SessionOutcome::AlignmentRead:
    case SessionOutcome::AlignmentWritten:
    case SessionOutcome::Identified:
        return Result::Done;
    case SessionOutcome::Cancelled:
        return Result::Cancelled;
    default:
        return Result::Failed;
    }
}

int CSessionRunner::OpenLink()
{
    return m_link.Open(m_portName, kBaudRate, kNotifyId) ? 0 : m_link.LastError();
}

void CSessionRunner::CloseLink()
{
    m_link.Close();
}

void CSessionRunner::Send(const FrameBytes& frame)
{
    m_link.Write(frame.data(), static_cast<int>(frame.size()));
}

void CSessionRunner::StartTimer(int id, int ms)
{
    // The map keeps one deadline per id, so starting a running id again replaces its deadline.
    m_timers[id] = Clock::now() + std::chrono::milliseconds(ms);
}

void CSessionRunner::StopTimer(int id)
{
    m_timers.erase(id);
}

void CSessionRunner::SetLog(const std::string& text)
{
    if (onLog) onLog(text);
}

void CSessionRunner::AppendLog(const std::string& text)
{
    if (onLog) onLog(text);
}

void CSessionRunner::ShowError(const std::string& text, const std::string& caption)
{
    if (onError) onError(text, caption);
}

void CSessionRunner::ProgressChanged()
{
    if (onProgress) onProgress(m_session.AnswerCounter(), m_session.PlannedCount());
}

void CSessionRunner::Finished(SessionOutcome outcome)
{
    m_outcome = outcome;
    // Only records the end; Run's loop sees it after the current data or timer handler returns and
    // then closes the link.
    m_finished = true;
}

}  // namespace k900
