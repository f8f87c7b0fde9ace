/*
 * Shows a fleet job's progress for each port on one stream. Each port slot keeps its last status,
 * whether it has reported yet, and its finished-result text, and one mutex lets the status, result
 * and message calls run only one at a time. On a terminal, Redraw moves the cursor up over the
 * block of port lines and rewrites it, at most once per redraw interval unless a phase changes.
 * Erase clears the block so that a message, a per-radio result or the summary can print where it
 * stood, and Redraw then puts the block back below. Without a terminal, OnStatus writes one line
 * per change of phase instead.
 */
#include "FleetConsole.h"

#include "Console.h"

#include <algorithm>

namespace k900::cli {

namespace {

// A terminal is redrawn at most this often while only the counts move.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// The number of cells in the bracketed progress bar drawn on a terminal line while writing or
// verifying.
constexpr int kBarWidth = 20;

// One decimal place, so 12.345 becomes "12.3 s".
std::string Seconds(double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

// Pads on the right only; a longer text is returned whole, not cut, so "COM3" at width 6 is "COM3
// ".
std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

// A failed result keeps only its first detail and counts the rest, so "failed" with details a, b
// and c gives "failed: a (and 2 more)"; an ok result ignores result and details.
std::string ResultText(const RadioResult& result)
{
    if (result.ok) return "ok";
    std::string text = result.result;
    if (!result.details.empty()) text += ": " + result.details.front();
    if (result.details.size() > 1) text += " (and " + std::to_string(result.details.size() - 1) + " more)";
    return text;
}

// The three per-slot vectors are sized to the port count, so a slot number indexes a port, its
// status, its told flag and its done text alike.
CFleetConsole::CFleetConsole(std::vector<std::string> ports, bool repeat, bool terminal, std::FILE* out)
    : m_ports(std::move(ports)), m_status(m_ports.size()), m_told(m_ports.size()), m_done(m_ports.size()),
      m_repeat(repeat), m_terminal(terminal), m_out(out)
{
    // The longest port name sets the name column, so every line's text starts at the same column.
    for (const std::string& p : m_ports) m_width = std::max(m_width, p.size());
    // Lines are cut one short of the terminal's width: with 80 columns, 79 characters. If the
    // column count is 1 or less, or this is not a terminal, the cut stays at 1000.
    if (const int columns = m_terminal ? ErrorTerminalColumns() : 0; columns > 1) m_columns = columns - 1;
}

std::string CFleetConsole::Line(std::size_t slot) const
{
    const PortStatus& s = m_status[slot];
    std::string text = Padded(m_ports[slot], m_width) + "  ";
    if (m_repeat && s.radio > 0) text += "radio " + std::to_string(s.radio) + ": ";
    // A finished text stays on the line unless in repeat mode, where it shows only while the phase
    // is Finished; once the next radio's status moves the phase on, the line shows progress again.
    if (!m_done[slot].empty() && (s.phase == RadioPhase::Finished || !m_repeat)) return text + m_done[slot];
    if (!m_told[slot]) return text + "Starting";
    if (m_terminal && s.planned > 0 && (s.phase == RadioPhase::Writing || s.phase == RadioPhase::Verifying)) {
        // The planned > 0 test keeps this from dividing by zero. With 30 answers of 120 planned,
        // 30*20/120 fills 5 cells and leaves 15 blank; min caps the bar if answers exceed planned.
        const int filled = std::min(kBarWidth, s.answers * kBarWidth / s.planned);
        text += "[" + std::string(static_cast<std::size_t>(filled), '#') +
                std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "] ";
    }
    return text + PhaseText(s);
}

// Without a drawn block this does nothing, so calling it in plain mode is harmless; only Redraw
// sets m_drawn, and only terminal paths call Redraw.
void CFleetConsole::Erase()
{
    if (!m_drawn) return;
    // Cursor up by the number of port lines, then clear from there to the end of the screen.
    std::fprintf(m_out, "\033[%zuA\033[J", m_ports.size());
    m_drawn = false;
}

void CFleetConsole::Redraw(bool force)
{
    const auto now = std::chrono::steady_clock::now();
    // A forced redraw, the first draw, or 100 ms since the last draw passes; anything else is
    // dropped, and the next call shows the newer status.
    if (!force && m_drawn && now - m_lastDraw < kRedrawInterval) return;
    m_lastDraw = now;
    std::string out;
    // Back up to the top of the block drawn last time; the first draw starts where the cursor is.
    if (m_drawn) out += "\033[" + std::to_string(m_ports.size()) + "A";
    // A line wider than the terminal would wrap and throw the count of
    // lines to go up off.
    for (std::size_t i = 0; i < m_ports.size(); ++i) out += "\r\033[K" + Line(i).substr(0, m_columns) + "\n";
    // The whole block goes out in one write, so the block appears in one piece.
    std::fputs(out.c_str(), m_out);
    std::fflush(m_out);
    m_drawn = true;
}

void CFleetConsole::OnStatus(std::size_t slot, const PortStatus& status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A slot beyond the ports is ignored.
    if (slot >= m_status.size()) return;
    // True on a slot's first report, on a new phase, or on a new radio number in repeat mode; a
    // change of counts alone only asks for a throttled redraw.
    const bool phaseChanged =
        !m_told[slot] || status.phase != m_status[slot].phase || status.radio != m_status[slot].radio;
    m_status[slot] = status;
    m_told[slot] = true;
    if (m_terminal) {
        Redraw(phaseChanged);
        return;
    }
    // Plain lines: one per change of phase, none for the counts.
    if (!phaseChanged || status.phase == RadioPhase::Finished) return;
    PortStatus shown = status;
    // The plain line gets its text from a copy with planned cleared, so PhaseText is given no
    // planned count.
    shown.planned = 0;
    // The temporary radio-prefix string lives to the end of this full expression, so its c_str
    // stays valid for the whole fprintf call.
    std::fprintf(m_out, "%s: %s%s\n", m_ports[slot].c_str(),
                 m_repeat && status.radio > 0 ? ("radio " + std::to_string(status.radio) + ": ").c_str() : "",
                 PhaseText(shown).c_str());
    std::fflush(m_out);
}

void CFleetConsole::OnResult(const RadioResult& result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (result.slot >= m_done.size()) return;
    std::string text = ResultText(result);
    if (!result.model.empty()) text += ", " + result.model + " " + result.firmware;
    if (result.unitLine > 0) text += ", unit line " + std::to_string(result.unitLine);
    text += ", " + Seconds(result.seconds);
    m_done[result.slot] = text;
    // On a terminal outside repeat mode the result simply stays on the port's line. Otherwise it
    // gets its own line, written after the block is erased, with the block redrawn after it on a
    // terminal.
    if (m_terminal && !m_repeat) {
        Redraw(true);
        return;
    }
    Erase();
    // The line names the port by the result's own port field, not by the slot's entry in m_ports.
    if (m_repeat) std::fprintf(m_out, "%s: radio %d: %s\n", result.port.c_str(), result.radio, text.c_str());
    else std::fprintf(m_out, "%s: %s\n", result.port.c_str(), text.c_str());
    std::fflush(m_out);
    if (m_terminal) Redraw(true);
}

void CFleetConsole::Message(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Erase();
    // On a terminal, Erase first removes the progress block so the message takes its place, and
    // the block is drawn again below it.
    std::fprintf(m_out, "k900: %s\n", text.c_str());
    if (m_terminal) Redraw(true);
    std::fflush(m_out);
}

// The results are taken by value, so the sort leaves the caller's vector as it was.
void CFleetConsole::Summary(std::vector<RadioResult> results)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // In port order, each port's radios in the order they came.
    std::stable_sort(results.begin(), results.end(),
                     [](const RadioResult& a, const RadioResult& b) { return a.slot < b.slot; });
    Erase();
    // At least 4 wide so the "PORT" heading fits.
    std::size_t portWidth = 4;
    for (const RadioResult& r : results) portWidth = std::max(portWidth, r.port.size());
    std::fprintf(m_out, "\n%s  %5s  %-8s  %-8s  %4s  %8s  %s\n", Padded("PORT", portWidth).c_str(), "RADIO", "MODEL",
                 "FIRMWARE", "UNIT", "TIME", "RESULT");
    int ok = 0;
    for (const RadioResult& r : results) {
        // A bool adds 1 for each radio that passed.
        ok += r.ok;
        std::fprintf(m_out, "%s  %5d  %-8s  %-8s  %4s  %8s  %s\n", Padded(r.port, portWidth).c_str(), r.radio,
                     r.model.empty() ? "-" : r.model.c_str(), r.firmware.empty() ? "-" : r.firmware.c_str(),
                     r.unitLine > 0 ? std::to_string(r.unitLine).c_str() : "-", Seconds(r.seconds).c_str(),
                     r.ok ? "ok" : r.result.c_str());
        // Details are indented by portWidth + 50 characters (48 spaces plus the two in the
        // format), five past where the RESULT column starts at portWidth + 45 when model and
        // firmware fit their 8 columns.
        for (const std::string& d : r.details) std::fprintf(m_out, "%s  %s\n", std::string(portWidth + 48, ' ').c_str(), d.c_str());
    }
    std::fprintf(m_out, "%d of %zu radios programmed\n", ok, results.size());
    std::fflush(m_out);
}

}  // namespace k900::cli
