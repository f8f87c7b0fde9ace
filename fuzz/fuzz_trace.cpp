// A trace handed in for replay (k900 radio-sim --replay): any text is either
// refused with the line at fault or read as the answers of a radio, and the
// radio then answers frames with them as the trace says, never earlier than
// the frame it answers.
#include "link/Frame.h"
#include "link/RadioResponder.h"
#include "link/SessionTrace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace k900;

namespace {

[[noreturn]] void Fault(const char* what)
{
    std::fprintf(stderr, "trace fault: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TracedAnswers answers;
    std::string error;
    if (!ParseTraceAnswers(text, answers, error)) {
        if (error.empty()) Fault("a refused trace has no reason");
        return 0;
    }
    int last = 0;
    for (const auto& [frame, list] : answers) {
        if (frame < 1) Fault("an answer to no frame");
        last = frame;
        for (const TracedAnswer& a : list)
            if (a.delayMs < 0) Fault("an answer before its frame");
    }

    CRadioResponder radio;
    radio.Replay(answers);
    std::size_t answered = 0;
    const FrameBytes request = BuildRequestFrame(kCmdRead, 0, 31);
    for (int k = 0; k <= last; ++k)
        radio.Feed(request.data(), static_cast<int>(request.size()),
                   [&](const std::uint8_t*, int count, int delayMs, bool answer) {
                       if (delayMs < 0 || count < 0) Fault("an answer emitted before its frame");
                       if (answer) answered += static_cast<std::size_t>(count);
                   });
    std::size_t traced = 0;
    for (const auto& [frame, list] : answers)
        for (const TracedAnswer& a : list) traced += a.bytes.size();
    if (answered != traced) Fault("the radio did not answer as the trace says");
    return 0;
}
