// Writes and reads a 255-channel configuration through the paced virtual
// radio and prints, for each, the measured time, the line time of all bytes
// that crossed the line at 19200 baud, and their ratio.
#include "cli/VirtualRadio.h"
#include "link/SessionRunner.h"

#include <chrono>
#include <cstdio>
#include <thread>

using namespace k900;

namespace {

constexpr double kBytesPerSecond = 19200.0 / 10.0;

bool Measure(const char* what, CVirtualRadio& radio, CRadioImage& image, CSessionRunner::Kind kind)
{
    const std::uint64_t before = radio.BytesFromProgram() + radio.AnswerBytes();
    CSessionRunner runner(image, radio.PortPath());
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
    const std::uint64_t bytes = radio.BytesFromProgram() + radio.AnswerBytes() - before;
    const double line = static_cast<double>(bytes) / kBytesPerSecond;
    std::printf("%-28s measured %7.3f s   line time %7.3f s (%llu bytes)   ratio %.3f\n", what, measured, line,
                static_cast<unsigned long long>(bytes), measured / line);
    return true;
}

}  // namespace

int main()
{
    CVirtualRadio radio;
    radio.responder.MakeNew(kQV30DB, 0x19);
    radio.pace = true;
    int error = 0;
    if (!radio.Start(error)) {
        std::fprintf(stderr, "cannot make a pseudo-terminal\n");
        return 1;
    }

    // 255 channels in 16 groups, every record filled.
    CRadioImage image;
    image.MakeNew(kQV30DB);
    for (int g = 1; g <= kGroupCount; ++g) {
        image.SetGroupCapacity(g, g < kGroupCount ? 16 : 15);
        image.SetGroupUsed(g, g < kGroupCount ? 16 : 15);
    }
    for (int i = kChannelArea; i <= kChannelAreaEnd; ++i) image.WriteByte(i, static_cast<std::uint8_t>(i));

    std::printf("255 channels through the paced virtual radio at 19200 baud\n");
    bool ok = Measure("write", radio, image, CSessionRunner::Kind::Write);
    CRadioImage back;
    ok = Measure("read", radio, back, CSessionRunner::Kind::Read) && ok;
    if (ok && !std::equal(image.ImageData(), image.ImageData() + kChannelAreaEnd + 1, back.ImageData())) {
        std::printf("read back differs from what was written\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
