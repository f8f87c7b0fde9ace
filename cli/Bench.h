// A bench of a workshop: it watches its ports, and when a radio answers on
// one it reads the radio, finds it in the shared store by its unit values,
// takes the job that names it (else the next job for whichever radio comes),
// writes and verifies it, records every session, and waits for the next
// radio. Each port on its own thread. A job is held by a lease that the bench
// renews while it works; the store going away never stops a session: its
// records wait in the outbox.
#pragma once

#include "link/RunnerSlots.h"
#include "store/Outbox.h"
#include "store/PgStore.h"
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

struct BenchOptions {
    std::string name;
    std::vector<std::string> ports;
    int leaseSeconds = 60;
    int pollMs = 500;
    RecorderOptions recording;   // backups and traces; the store and bench are set by the bench
};

class CBench {
public:
    CBench(std::shared_ptr<CPgStore> store, std::shared_ptr<CBufferedStore> outbox, BenchOptions options);
    ~CBench();

    // Told from the ports' threads, one call at a time.
    std::function<void(const std::string& port, const std::string& text)> onStatus;

    void Start();
    void Wait();
    // Safe from any thread (not a signal handler): the radios being written
    // get their end frame, the jobs go back to the queue.
    void Stop();

    int JobsDone() const { return m_done.load(); }

private:
    void RunPort(std::size_t slot);
    void ServeRadio(std::size_t slot);
    bool WaitForRadio(std::size_t slot, bool present);
    void Tell(std::size_t slot, const std::string& text);
    bool Sleep(int ms);
    void KeepLeases();

    std::shared_ptr<CPgStore> m_store;
    std::shared_ptr<CBufferedStore> m_outbox;
    BenchOptions m_options;
    std::vector<std::thread> m_threads;
    std::thread m_keeper;
    CRunnerSlots m_runners;                    // Stop reaches the session of each slot
    std::vector<TakenJob> m_held;              // per slot: the job whose lease is kept; id 0: none
    std::vector<TakenJob> m_finishing;         // finished jobs whose records may still wait in the outbox
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_done{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::mutex m_tellMutex;
};

}  // namespace k900
