// What a fleet job shows on standard error: one progress line per port,
// redrawn in place on a terminal and written as plain lines (one per change
// of phase) otherwise, a line for every radio done in the repeat mode, and
// the summary table at the end.
#pragma once

#include "fleet/FleetJob.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace k900::cli {

class CFleetConsole {
public:
    CFleetConsole(std::vector<std::string> ports, bool repeat, bool terminal, std::FILE* out = stderr);

    // The job's callbacks, and messages from anywhere: one at a time.
    void OnStatus(std::size_t slot, const PortStatus& status);
    void OnResult(const RadioResult& result);
    void Message(const std::string& text);
    // Removes the progress lines and writes the summary table.
    void Summary(std::vector<RadioResult> results);

private:
    std::string Line(std::size_t slot) const;
    void Redraw(bool force);
    void Erase();

    std::vector<std::string> m_ports;
    std::vector<PortStatus> m_status;
    std::vector<bool> m_told;          // the port's thread has told its status
    std::vector<std::string> m_done;   // the result shown on a port's line
    bool m_repeat;
    bool m_terminal;
    std::FILE* m_out;
    std::mutex m_mutex;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_lastDraw{};
    std::size_t m_width = 0;
    std::size_t m_columns = 1000;   // of the terminal
};

// "ok", or the result with its first detail.
std::string ResultText(const RadioResult& result);

}  // namespace k900::cli
