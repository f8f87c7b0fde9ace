// k900 radio-sim: the virtual radio until Ctrl+C.
#include "Commands.h"
#include "VirtualRadio.h"

#include "image/ImageCheck.h"
#include "image/Models.h"
#include "link/RadioFiles.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <set>

namespace k900::cli {

namespace {

// Accepts the whole text or nothing: "" and "12x" fail, as does a number out of range for long; in
// base 16, "19" gives 25.
bool ParseInt(const std::string& text, int base, int& value)
{
    char* end = nullptr;
    // strtol sets errno only on error, so it is cleared first to tell a fresh range error from an
    // old value.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, base);
    if (text.empty() || *end || errno) return false;
    value = static_cast<int>(v);
    return true;
}

// An option not given is no error. Each time it is given adds one frame number of at least 1, and
// the set folds repeats into one.
bool FrameNumbers(const Args& args, const char* option, std::set<int>& into)
{
    const auto it = args.options.find(option);
    if (it == args.options.end()) return true;
    for (const std::string& v : it->second) {
        int k = 0;
        if (!ParseInt(v, 10, k) || k < 1) {
            PrintError(std::string(option) + " takes a frame number from 1");
            return false;
        }
        into.insert(k);
    }
    return true;
}

// The radio answers as the one of a trace did, frame for frame.
bool LoadReplay(const std::string& path, CRadioResponder& responder)
{
    // 64 << 20 bytes, so a trace up to 64 MiB is read whole into memory.
    constexpr std::uintmax_t kLargestTrace = 64u << 20;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // The size is checked before the file is read, so a larger file is refused without being
    // loaded.
    if (ec || !in || size > kLargestTrace) {
        // The message names the filesystem error first, then the size limit, and otherwise the
        // errno left by the failed open.
        PrintError("cannot replay " + path + ": " + (ec ? ec.message() : size > kLargestTrace ? "too large for a trace"
                                                                                             : std::strerror(errno)));
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TracedAnswers answers;
    std::string error;
    if (!ParseTraceAnswers(text, answers, error)) {
        PrintError("cannot replay " + path + ": " + error);
        return false;
    }
    responder.Replay(std::move(answers));
    return true;
}

}  // namespace

// All options are checked first, then files are read, signals blocked, and the radio started. Its
// port path is printed and the command waits for a signal, then stops the radio and saves its
// memory if asked.
int RunRadioSim(const Args& args)
{
    CVirtualRadio radio;
    int model = kQV30DB;
    int firmware = 0x19;
    // A model number is accepted only if ModelName gives it a name.
    if (args.Has("--model") && (!ParseInt(args.Value("--model"), 10, model) || ModelName(model).empty())) {
        PrintError("--model takes 0..5 (QV30DA, QV30DB, QU30DA, QU30DB, QV30NA, QU30NA)");
        return kExitUsage;
    }
    // Parsed as hexadecimal: "19" is 0x19, shown later as firmware 1.19.
    if (args.Has("--firmware") && (!ParseInt(args.Value("--firmware"), 16, firmware) || firmware < 0 || firmware > 255)) {
        PrintError("--firmware takes a byte in hexadecimal, 19 for 1.19");
        return kExitUsage;
    }
    // The fresh memory is made before any fault or --load, so a loaded image overwrites it.
    radio.responder.MakeNew(model, static_cast<std::uint8_t>(firmware));
    CRadioResponder::Faults& faults = radio.responder.faults;
    // The || stops at the first failure, so --corrupt is not read when --drop is wrong.
    if (!FrameNumbers(args, "--drop", faults.drop) || !FrameNumbers(args, "--corrupt", faults.corrupt))
        return kExitUsage;
    if (const auto wrong = args.options.find("--store-wrong"); wrong != args.options.end()) {
        for (const std::string& v : wrong->second) {
            int address = 0;
            if (!ParseInt(v, 10, address) || address < 0 || address >= CRadioResponder::kMemorySize) {
                PrintError("--store-wrong takes a memory address, 0..9727");
                return kExitUsage;
            }
            faults.storeWrong.insert(address);
        }
    }
    if (args.Has("--unplug-after") &&
        (!ParseInt(args.Value("--unplug-after"), 10, faults.unplugAfter) || faults.unplugAfter < 1)) {
        PrintError("--unplug-after takes the number of frames the radio answers before it goes silent");
        return kExitUsage;
    }
    if (const auto late = args.options.find("--late"); late != args.options.end()) {
        for (const std::string& v : late->second) {
            const auto colon = v.find(':');
            int k = 0, ms = 0;
            // "--late 5:200" delays the answer to frame 5 by 200 ms; giving the same frame again
            // replaces its delay.
            if (colon == std::string::npos || !ParseInt(v.substr(0, colon), 10, k) ||
                !ParseInt(v.substr(colon + 1), 10, ms) || k < 1 || ms < 0) {
                PrintError("--late takes K:MS, the frame number and the delay in milliseconds");
                return kExitUsage;
            }
            faults.lateMs[k] = ms;
        }
    }
    radio.linkName = args.Value("--name", "radio-sim");
    // The name of a link in the ports folder, never a path out of it (an
    // empty name: no link).
    if (radio.linkName.find('/') != std::string::npos || radio.linkName == "." || radio.linkName == "..") {
        PrintError("--name takes a name without '/', such as unit1");
        return kExitUsage;
    }
    // Files are read once the whole command line is known to be right.
    if (args.Has("--load")) {
        CRadioImage image;
        const FileResult file = ReadImageFile(args.Value("--load"), image);
        if (!file.ok) {
            PrintError(OpenFailure(args.Value("--load"), file));
            return kExitFailed;
        }
        // The loaded image replaces the first kImageSize bytes of memory. --model and --firmware,
        // when given, then overwrite the model and firmware bytes of that image.
        std::copy_n(image.ImageData(), kImageSize, radio.responder.memory.begin());
        if (args.Has("--model")) radio.responder.memory[kModelByte] = static_cast<std::uint8_t>(model);
        if (args.Has("--firmware")) radio.responder.memory[kFirmwareByte] = static_cast<std::uint8_t>(firmware);
    }
    if (args.Has("--replay") && !LoadReplay(args.Value("--replay"), radio.responder)) return kExitDataError;
    radio.pace = args.Has("--pace");
    const bool quiet = args.Has("--quiet");
    int frames = 0;
    // Counts every frame except the end command; at the end it reports the count and starts again
    // from zero, so each session is counted on its own.
    radio.responder.onFrame = [&](const FrameView& frame) {
        if (frame.command != kCmdEnd) {
            ++frames;
            return;
        }
        if (!quiet) std::printf("session ended after %d frames\n", frames), std::fflush(stdout);
        frames = 0;
    };

    // Ctrl+C and kill end the radio; the signals are taken here, not by the threads.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // Blocked before Start, because threads inherit the signal mask they are created with; blocked
    // later, a signal could end the process by its default action.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    int error = 0;
    // On failure Start leaves the errno-style code in error.
    if (!radio.Start(error)) {
        PrintError(std::string("cannot make a pseudo-terminal: ") + std::strerror(error));
        return kExitFailed;
    }
    // The port path is printed on a line of its own even with --quiet.
    std::printf("%s\n", radio.PortPath().c_str());
    if (!radio.LinkProblem().empty())
        PrintError("not listed in the COM Port menu: " + radio.LinkProblem());
    if (!quiet) {
        const std::uint8_t* m = radio.responder.memory.data();
        // The firmware byte printed in hexadecimal after "1." reads 0x19 as 1.19.
        std::printf("virtual %s radio, firmware 1.%x%s, on %s\n", ModelName(m[kModelByte]).c_str(), m[kFirmwareByte],
                    radio.pace ? ", paced to 19200 baud" : "", radio.PortPath().c_str());
        if (!radio.LinkPath().empty()) std::printf("listed in the COM Port menu as %s\n", radio.LinkPath().c_str());
        std::printf("Ctrl+C ends it\n");
    }
    std::fflush(stdout);

    int signal = 0;
    // Returns once one of the blocked signals is pending, which is the only way this command ends
    // after Start.
    sigwait(&stopSignals, &signal);
    radio.Stop();
    if (args.Has("--save")) {
        // The memory is read after Stop and saved as kImageSize bytes, replacing the file named by
        // --save.
        const auto memory = radio.Memory();
        const FileResult saved = WriteFileReplacing(args.Value("--save"), memory.data(), kImageSize);
        if (!saved.ok) {
            PrintError("Fail to save! " + args.Value("--save") + ": " + std::strerror(saved.error));
            return kExitFailed;
        }
        if (!quiet) std::printf("memory saved to %s\n", args.Value("--save").c_str());
    }
    return kExitOk;
}

}  // namespace k900::cli
