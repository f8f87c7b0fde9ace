/*
 * Runs cycles of a write session and a read session of the real session code against a virtual
 * radio, arming a fault on the radio in some sessions and checking each outcome. Run calls Session
 * twice per cycle; Session draws a fault through ChooseFault, runs a CSessionRunner, then compares
 * the radio's memory with the program's image, or the image with how it stood before the session.
 * Counts and problems gather in one SoakResult, and MeasureProcess samples descriptors, threads,
 * resident memory and heap after every cycle.
 */
#include "Soak.h"

#include "cli/VirtualRadio.h"
#include "link/SessionRunner.h"
#include "tests/link/HostileLine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define K900_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define K900_SANITIZER_HEAP 1
#endif
#endif
#ifdef K900_SANITIZER_HEAP
// The sanitizer's own count: it allocates in place of the C library, whose
// figures would stand still, and keeps freed blocks in quarantine.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace k900::test {

namespace {

// Counts a folder's entries, skipping every name that begins with a dot, which leaves out "." and
// ".."; gives -1 when the folder cannot be opened.
int CountEntries(const char* folder)
{
    DIR* dir = ::opendir(folder);
    if (!dir) return -1;
    int n = 0;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') ++n;
    ::closedir(dir);
    return n;
}

enum class Fault { None, Drop, Corrupt, Late, Gone };

const char* FaultName(Fault fault)
{
    switch (fault) {
    case Fault::None: return "none";
    case Fault::Drop: return "dropped answer";
    case Fault::Corrupt: return "corrupted answer";
    case Fault::Late: return "late answer";
    case Fault::Gone: return "radio gone";
    }
    return "";
}

// The range is inclusive: Same(a, b, 0, 3) checks the four bytes at offsets 0 to 3, hence last + 1
// as the end.
bool Same(const std::uint8_t* a, const std::uint8_t* b, int first, int last)
{
    return std::equal(a + first, a + last + 1, b + first);
}

class CSoak {
public:
    explicit CSoak(const SoakOptions& options) : m_options(options), m_random(options.seed) {}

    SoakResult Run()
    {
        if (!StartRadio({})) {
            m_result.problems.push_back("the virtual radio did not start");
            return m_result;
        }
        for (int cycle = 1; cycle <= m_options.cycles; ++cycle) {
            CRadioImage configuration;
            // The cycle number is cast to a byte, so cycle 257 passes 1, the same as cycle 1.
            MakeTestConfiguration(configuration, kModel, m_options.channels, static_cast<std::uint8_t>(cycle));
            Session(configuration, CSessionRunner::Kind::Write);
            CRadioImage back;
            back.MakeNew(kModel);
            Session(back, CSessionRunner::Kind::Read);
            m_result.figures.push_back(MeasureProcess());
            // Progress goes out on the first cycle, every tenth and the last: with 25 cycles that
            // is 1, 10, 20 and 25.
            if (m_options.progress && (cycle == 1 || cycle % 10 == 0 || cycle == m_options.cycles))
                m_options.progress("cycle " + std::to_string(cycle) + ": " + DescribeFigures(m_result.figures.back()));
        }
        m_radio.reset();
        return m_result;
    }

private:
    static constexpr int kModel = kQV30DB;

    // Replaces any earlier radio with a new one; a given memory overwrites what MakeNew set up,
    // which lets a restarted radio keep the old radio's bytes. Start's error code is dropped and
    // only its success is returned.
    bool StartRadio(const std::array<std::uint8_t, CRadioResponder::kMemorySize>* memory)
    {
        m_radio = std::make_unique<CVirtualRadio>();
        m_radio->responder.MakeNew(kModel, 0x19);
        if (memory) m_radio->responder.memory = *memory;
        m_radio->pace = m_options.pace;
        int error = 0;
        return m_radio->Start(error);
    }

    // Every kind once in each four faults, in a random order.
    Fault ChooseFault()
    {
        // Sessions is counted before this call, so with faultEvery 5 the fifth, tenth and
        // fifteenth sessions get a fault and the rest none; zero or less turns faults off.
        if (m_options.faultEvery <= 0 || m_result.sessions % m_options.faultEvery != 0) return Fault::None;
        if (m_kinds.empty()) {
            m_kinds = {Fault::Drop, Fault::Corrupt, Fault::Late, Fault::Gone};
            std::shuffle(m_kinds.begin(), m_kinds.end(), m_random);
        }
        const Fault fault = m_kinds.back();
        m_kinds.pop_back();
        return fault;
    }

    void Session(CRadioImage& image, CSessionRunner::Kind kind)
    {
        ++m_result.sessions;
        const Fault fault = ChooseFault();
        // The fault strikes one of the session's first frames.
        const int frame = m_radio->responder.FramesReceived() + 1 + std::uniform_int_distribution<int>(0, 40)(m_random);
        CRadioResponder::Faults faults;
        int lateMs = 0;
        std::atomic<bool> sessionOver{false};
        std::thread unplug;
        switch (fault) {
        case Fault::None: break;
        // The frame is counted from the radio's start: with 300 frames received before this
        // session, the fault falls on one of frames 301 to 341.
        case Fault::Drop: faults.drop = {frame}; break;
        case Fault::Corrupt: faults.corrupt = {frame}; break;
        case Fault::Late:
            lateMs = std::uniform_int_distribution<int>(150, 2500)(m_random);
            faults.lateMs[frame] = lateMs;
            break;
        case Fault::Gone:
            // The radio falls silent at that frame itself, so the session
            // cannot finish before the port is gone, however late this
            // thread runs on a busy machine.
            faults.unplugAfter = frame - 1;
            // The thread holds sessionOver and the radio by reference, so it must be joined before
            // Session returns; it stops polling once the radio has received the chosen frame or
            // the session has ended.
            unplug = std::thread([&, frame] {
                while (!sessionOver.load() && m_radio->responder.FramesReceived() < frame)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                m_radio->Stop();
            });
            break;
        }
        if (fault != Fault::None) ++m_result.faults;
        m_radio->SetFaults(faults);

        // What the program holds once the session has begun: a write
        // prepares the image before it sends anything.
        if (kind == CSessionRunner::Kind::Write) image.PrepareForWrite();
        // Taken after PrepareForWrite, so a failed write is compared with the prepared image, not
        // the one passed in.
        CRadioImage before;
        before.CopyIn(image.ImageData(), 0, 0, kImageSize);

        CSessionRunner runner(image, m_radio->PortPath());
        const CSessionRunner::Result result = runner.Run(kind);
        // Set before the join, so an unplug thread still waiting for a frame that never came stops
        // instead of blocking the join.
        sessionOver = true;
        if (unplug.joinable()) unplug.join();
        // The radio takes the end frame a moment after the session ended; an
        // answer that came too late for it is let pass, as a user would
        // before the next session.
        std::this_thread::sleep_for(std::chrono::milliseconds((m_options.pace ? 20 : 5) + lateMs));

        // This copy of the radio's memory serves both the comparison and, after an unplug, the
        // memory for the replacement radio.
        const auto radio = m_radio->Memory();
        const std::string what = std::string(kind == CSessionRunner::Kind::Write ? "write" : "read") + " " +
                                 std::to_string(m_result.sessions) + " (" + FaultName(fault) + "): ";
        const int channelEnd = kChannelArea - 1 + kChannelRecordSize * m_options.channels;
        const std::uint8_t* mine = image.ImageData();
        if (result == CSessionRunner::Result::Done) {
            ++m_result.completed;
            // A write is checked from offset 1 to channelEnd and from 6711 to the end, a read from
            // 0 to the larger of 351 and channelEnd and from 6656 to the end; bytes outside these
            // ranges are not compared.
            const bool right =
                kind == CSessionRunner::Kind::Write
                    ? Same(radio.data(), mine, 1, channelEnd) && Same(radio.data(), mine, 6711, kImageSize - 1)
                    : Same(radio.data(), mine, 0, std::max(351, channelEnd)) &&
                          Same(radio.data(), mine, 6656, kImageSize - 1);
            if (!right) m_result.problems.push_back(what + "completed, but the bytes differ");
            if (fault == Fault::Gone) m_result.problems.push_back(what + "completed without a radio");
        } else {
            ++m_result.failed;
            if (!Same(before.ImageData(), mine, 0, kImageSize - 1))
                m_result.problems.push_back(what + "failed, and the configuration changed");
            if (fault == Fault::None) m_result.problems.push_back(what + "failed on a sound line");
        }
        // After an unplug the old radio is stopped, so a new one starts with the memory copied
        // above and the next session works against the same bytes.
        if (fault == Fault::Gone && !StartRadio(&radio)) m_result.problems.push_back(what + "no new radio");
    }

    SoakOptions m_options;
    std::mt19937 m_random;
    std::unique_ptr<CVirtualRadio> m_radio;
    std::vector<Fault> m_kinds;
    SoakResult m_result;
};

}  // namespace

ProcessFigures MeasureProcess()
{
    ProcessFigures f;
    f.descriptors = CountEntries("/proc/self/fd") - 1;   // less the one that reads the folder
    f.threads = CountEntries("/proc/self/task");
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    // statm's second field is the resident size in pages: 1000 pages of 4096 bytes give 1000 * 4 =
    // 4000 KiB. If the file cannot be read, residentKiB stays 0.
    if (statm >> size >> resident) f.residentKiB = resident * (::sysconf(_SC_PAGESIZE) / 1024);
#ifdef K900_SANITIZER_HEAP
    f.heapBytes = static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    f.heapBytes = static_cast<long long>(::mallinfo2().uordblks);
#endif
    return f;
}

std::string DescribeFigures(const ProcessFigures& f)
{
    char text[160];
    std::snprintf(text, sizeof text, "%d descriptors, %d threads, %lld KiB resident, %lld KiB heap", f.descriptors,
                  f.threads, f.residentKiB, f.heapBytes / 1024);
    return text;
}

SoakResult RunSoak(const SoakOptions& options)
{
    // Each call builds a fresh CSoak, so no counts, radio or fault bag carry over between runs.
    return CSoak(options).Run();
}

}  // namespace k900::test
