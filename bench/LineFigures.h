// What the line benchmarks share: the 255-channel configuration they move and
// how a session's time is set against the line time of its bytes.
#pragma once

#include "cli/VirtualRadio.h"
#include "image/RadioImage.h"

#include <cstdint>
#include <cstdio>

namespace k900::bench {

// 10 bits a byte at 19200 baud.
constexpr double kBytesPerSecond = 19200.0 / 10.0;

// 255 channels in 16 groups, every record filled.
inline void Fill255Channels(CRadioImage& image)
{
    image.MakeNew(kQV30DB);
    for (int g = 1; g <= kGroupCount; ++g) {
        image.SetGroupCapacity(g, g < kGroupCount ? 16 : 15);
        image.SetGroupUsed(g, g < kGroupCount ? 16 : 15);
    }
    for (int i = kChannelArea; i <= kChannelAreaEnd; ++i) image.WriteByte(i, static_cast<std::uint8_t>(i));
}

// The virtual radio, paced to the line's speed, on a pseudo-terminal of its own.
inline bool StartPacedRadio(CVirtualRadio& radio)
{
    radio.responder.MakeNew(kQV30DB, 0x19);
    radio.pace = true;
    int error = 0;
    if (radio.Start(error)) return true;
    std::fprintf(stderr, "cannot make a pseudo-terminal\n");
    return false;
}

// One line of figures: the time the session took, the line time of the bytes
// that crossed the line, and their ratio.
inline void PrintLineFigures(const char* what, double seconds, std::uint64_t bytes)
{
    const double line = static_cast<double>(bytes) / kBytesPerSecond;
    std::printf("%-28s measured %7.3f s   line time %7.3f s (%llu bytes)   ratio %.3f\n", what, seconds, line,
                static_cast<unsigned long long>(bytes), seconds / line);
    std::fflush(stdout);
}

}  // namespace k900::bench
