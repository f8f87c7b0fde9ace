// Writes and reads a 255-channel configuration through the paced virtual
// radio, as k900 does, and prints for each the measured time, the line time
// of all bytes that crossed the line at 19200 baud, and their ratio. Then the
// floor: as many read requests from a bare client that writes a frame and
// blocks until the answer is in, on one thread: what the virtual radio and
// the pseudo-terminal cost beyond the line time, whatever the program does.
#include "LineFigures.h"
#include "cli/VirtualRadio.h"
#include "link/SessionRunner.h"
#include "store/SessionRecorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace k900;
using namespace k900::bench;

namespace {

bool Measure(const char* what, CVirtualRadio& radio, CRadioImage& image, CSessionRunner::Kind kind)
{
    const std::uint64_t before = radio.BytesFromProgram() + radio.AnswerBytes();
    CSessionRunner runner(image, radio.PortPath());
    // Backups and the trace as k900 keeps them, in a folder of the benchmark's own.
    RecorderOptions where;
    where.backupsFolder = where.tracesFolder = std::filesystem::temp_directory_path() / "k900-bench";
    where.port = radio.PortPath();
    CSessionRecorder recorder(where);
    runner.Session().SetObserver(&recorder);
    runner.onError = [](const std::string& text, const std::string& caption) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    };
    const auto start = std::chrono::steady_clock::now();
    const CSessionRunner::Result result = runner.Run(kind);
    const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != CSessionRunner::Result::Done) {
        std::printf("%-28s failed\n", what);
        return false;
    }
    // The radio takes the end frame a moment after the session has ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PrintLineFigures(what, measured, radio.BytesFromProgram() + radio.AnswerBytes() - before);
    return true;
}

// Reads n bytes, or fails after a second of silence.
bool ReadExactly(int fd, std::uint8_t* into, int n)
{
    for (int got = 0; got < n;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) return false;
        const ssize_t r = ::read(fd, into + got, static_cast<std::size_t>(n - got));
        if (r <= 0) return false;
        got += static_cast<int>(r);
    }
    return true;
}

bool MeasureBareLine(CVirtualRadio& radio, int requests)
{
    const int fd = ::open(radio.PortPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    ::tcflush(fd, TCIOFLUSH);   // the line's copy of the last session's end frame
    const std::uint64_t before = radio.BytesFromProgram() + radio.AnswerBytes();
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; ok && k < requests; ++k) {
        const int first = (k % 300) * kMaxFrameData;
        const FrameBytes request = BuildRequestFrame(kCmdRead, first, first + kMaxFrameData - 1);
        ok = ::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size());
        // The line's copy of the request, then the answer's head with its length.
        std::uint8_t frame[kMaxFrameSize];
        ok = ok && ReadExactly(fd, frame, static_cast<int>(request.size())) && ReadExactly(fd, frame, 3) &&
             ReadExactly(fd, frame + 3, frame[2] - 1);
    }
    const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const FrameBytes end = BuildEndFrame();
    ok = ::write(fd, end.data(), end.size()) == static_cast<ssize_t>(end.size()) && ok;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::close(fd);
    if (!ok) {
        std::printf("%-28s failed\n", "bare client, read requests");
        return false;
    }
    PrintLineFigures("bare client, read requests", measured, radio.BytesFromProgram() + radio.AnswerBytes() - before);
    return true;
}

}  // namespace

int main()
{
    CVirtualRadio radio;
    if (!StartPacedRadio(radio)) return 1;
    CRadioImage image;
    Fill255Channels(image);

    std::printf("k900: 255 channels through the paced virtual radio at 19200 baud\n");
    bool ok = Measure("write", radio, image, CSessionRunner::Kind::Write);
    CRadioImage back;
    ok = Measure("read", radio, back, CSessionRunner::Kind::Read) && ok;
    // A write sends everything from byte 1 on; byte 0 is the radio's firmware.
    const std::uint8_t* sent = image.ImageData();
    const auto at = std::mismatch(sent + 1, sent + kChannelAreaEnd + 1, back.ImageData() + 1);
    if (ok && at.first != sent + kChannelAreaEnd + 1) {
        std::printf("read back differs from what was written, first at byte %d\n", static_cast<int>(at.first - sent));
        ok = false;
    }
    // As many exchanges as the read had.
    ok = MeasureBareLine(radio, 304) && ok;
    return ok ? 0 : 1;
}
