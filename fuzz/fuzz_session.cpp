// A radio session over a line whose faults the input chooses: frames lost,
// split, late, repeated, garbled or padded either way, timers and data in
// either order. Every session must end within its bound, a failed one must
// leave the configuration as it was, and on a line that changed no byte a
// session that succeeds must have moved exactly the right bytes. (A line that
// changes bytes on purpose can forge a frame past an 8-bit checksum; there
// the bytes are not judged.)
#include "tests/link/HostileLine.h"

#include <cstdio>
#include <cstdlib>

using namespace k900;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) return 0;
    test::HostileRun run;
    run.kind = static_cast<test::SessionKindUnderTest>(data[0] % 4);
    run.model = data[0] / 4 % kModelCount;
    run.radioOfAnotherModel = data[0] >= 240;
    run.channels = data[1];
    run.checkBytesEvenIfChanged = false;
    test::CByteChoices choices(data + 2, size - 2);
    const std::string problem = test::RunHostileSession(run, choices);
    if (!problem.empty()) {
        std::fprintf(stderr, "session fault: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
