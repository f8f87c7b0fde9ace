// The session runners working now on each of several ports, so that one Stop
// reaches every session: those running and those that start after it.
#pragma once

#include "SessionRunner.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace k900 {

class CRunnerSlots {
public:
    // Forgets an earlier cancel: for a job that starts (again) on count ports.
    void Open(std::size_t count)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running.assign(count, nullptr);
        m_cancelled = false;
    }

    // Runs run() while runner is known as slot's; a CancelAll before or
    // during it reaches the runner.
    template <typename F>
    auto Run(std::size_t slot, CSessionRunner& runner, F run)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running[slot] = &runner;
            if (m_cancelled) runner.RequestCancel();
        }
        auto result = run();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running[slot] = nullptr;
        return result;
    }

    // Cancels what runs now and every Run until the next Open.
    void CancelAll()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
        for (CSessionRunner* runner : m_running)
            if (runner) runner->RequestCancel();
    }

private:
    std::mutex m_mutex;
    std::vector<CSessionRunner*> m_running;
    bool m_cancelled = false;
};

}  // namespace k900
