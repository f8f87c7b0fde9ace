// A fleet job: one configuration into many radios. Either on several ports
// at once, each radio on its own thread with its own serial link, receive
// queue and session, so that one radio that fails or is unplugged neither
// stops nor slows the others; or radio after radio on one port (repeat): wait
// until a radio answers, program it, wait until it is gone, and so on. With
// a units table each radio takes its own row: in port order, or in the order
// the radios come. Each write (and its verify) leaves its backups, trace and
// ledger lines as a single write does. The command line and the Fleet window
// both run this; they only show what it tells.
#pragma once

#include "UnitTable.h"
#include "image/RadioImage.h"
#include "link/RunnerSlots.h"
#include "store/SessionRecorder.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace k900 {

class CSessionRunner;

struct FleetOptions {
    std::vector<std::string> ports;
    bool verify = false;          // read each radio back after the write and compare
    bool repeat = false;          // one port, radio after radio
    int count = 0;                // repeat: stop after this many radios programmed; 0: until stopped
    int pollMs = 500;             // repeat: how often the port is asked whether a radio is there
    RecorderOptions recording;    // backups, traces, ledger; the port is each radio's
};

enum class RadioPhase { Waiting, Writing, Verifying, Removing, Finished };

struct PortStatus {
    RadioPhase phase = RadioPhase::Waiting;
    int radio = 0;         // which radio on this port, from 1 (repeat mode counts them)
    int answers = 0;       // progress of the session running
    int planned = 0;
};

struct RadioResult {
    std::size_t slot = 0;      // the port's place in the job
    std::string port;
    int radio = 1;
    std::string model;         // as the radio answered; empty when it did not
    std::string firmware;
    int unitLine = 0;          // the units file line it took; 0: none
    bool ok = false;
    std::string result;        // "ok", "failed", "model mismatch", "differs", "cancelled", "port not opened"
    std::vector<std::string> details;   // why, or the settings that differ
    double seconds = 0;
};

// "Waiting for a radio", "Writing 12/104", ... for a progress line.
std::string PhaseText(const PortStatus& status);

class CFleetJob {
public:
    // units may be null; its rows must have passed Check against image.
    CFleetJob(const CRadioImage& image, FleetOptions options, const CUnitTable* units = nullptr);
    ~CFleetJob();
    CFleetJob(const CFleetJob&) = delete;
    CFleetJob& operator=(const CFleetJob&) = delete;

    // Why the job cannot run as asked (no port, a port named twice, repeat
    // on more than one port, fewer unit rows than ports); empty when it can.
    std::string Problem() const;

    // Told from the ports' threads, one call at a time, never after Wait.
    std::function<void(std::size_t slot, const PortStatus& status)> onStatus;
    std::function<void(const RadioResult& result)> onResult;
    // A backup, trace or ledger line could not be stored (the job goes on).
    std::function<void(std::size_t slot, const std::string& text)> onProblem;

    // Starts one thread per port; the job must have no Problem.
    void Start();
    // Until every port is done.
    void Wait();
    // Ends the sessions running (the radios get their end frame) and every
    // wait; safe from any thread, not from a signal handler.
    void Stop();
    bool StopRequested() const { return m_stop.load(); }

    std::vector<RadioResult> Results() const;
    bool AllSucceeded() const;

private:
    struct Slot;
    void RunPort(std::size_t slot);
    void RunRepeat();
    RadioResult Program(std::size_t slot, int radio, int row);
    bool WaitForRadio(std::size_t slot, bool present, const PortStatus& status);
    void Tell(std::size_t slot, const PortStatus& status);
    void Report(const RadioResult& result);
    void Problem(std::size_t slot, const std::string& text);

    CRadioImage m_image;
    FleetOptions m_options;
    const CUnitTable* m_units;
    std::vector<std::thread> m_threads;
    CRunnerSlots m_runners;                   // Stop reaches the session of each slot
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;               // m_results
    std::condition_variable m_wake;           // Stop ends the waits between probes
    std::mutex m_tellMutex;                   // one callback at a time
    std::vector<RadioResult> m_results;
};

}  // namespace k900
