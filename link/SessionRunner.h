// Runs one radio session to its end on the calling thread, over a real
// serial link: the command-line tool, the benchmark and the end-to-end tests
// drive the session machine through this, the windows through Qt.
#pragma once

#include "RadioSession.h"
#include "SerialLink.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace k900 {

class CSessionRunner : public ISessionHost {
public:
    // VerifyRead: a read into another image (Run's readInto), to check a write.
    // Identify: only asks the radio who it is (CRadioSession::StartIdentify).
    enum class Kind { Write, Read, AlignmentRead, AlignmentWrite, VerifyRead, Identify };

    CSessionRunner(CRadioImage& image, std::string portName);

    // What the user sees; each may be left empty.
    std::function<void(const std::string&)> onLog;      // log texts, "\r\n" as in the window
    std::function<void(const std::string&, const std::string&)> onError;  // text, caption
    std::function<void(int answers, int planned)> onProgress;

    // Runs the session; Refused when it did not start (the reason went to onError).
    enum class Result { Done, Refused, Failed, Cancelled };
    Result Run(Kind kind, CRadioImage* readInto = nullptr);
    // Ends the running session as closing the Program Window does: the end
    // frame goes to the radio and the port is closed. Safe in a signal handler.
    void RequestCancel() { m_cancel.store(true); }
    SessionOutcome Outcome() const { return m_outcome; }
    // errno of the last failed opening of the port, 0 when it opened.
    int OpenError() const { return m_link.LastError(); }
    CRadioSession& Session() { return m_session; }

    // ISessionHost
    int OpenLink() override;
    std::string PortName() const override { return m_portName; }
    void CloseLink() override;
    void Send(const FrameBytes& frame) override;
    void StartTimer(int id, int ms) override;
    void StopTimer(int id) override;
    void SetLog(const std::string& text) override;
    void AppendLog(const std::string& text) override;
    void SetStatus(const std::string&) override {}
    void ShowError(const std::string& text, const std::string& caption) override;
    void SetButtonsEnabled(bool) override {}
    void ProgressChanged() override;
    void Finished(SessionOutcome outcome) override;

private:
    using Clock = std::chrono::steady_clock;

    std::string m_portName;
    CSerialLink m_link;
    CRadioSession m_session;
    std::map<int, Clock::time_point> m_timers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_dataArrived = false;
    bool m_finished = false;
    std::atomic<bool> m_cancel{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
    SessionOutcome m_outcome = SessionOutcome::Failed;
};

}  // namespace k900
