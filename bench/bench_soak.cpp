// The long soak: 200 write and read cycles of a 255-channel configuration
// through the virtual radio, a fault in every fifth session (an answer
// dropped, corrupted or late, or the radio gone). Prints every session that
// went wrong and the process's descriptors, threads and memory after the
// first and the last cycle.
//   bench_soak [CYCLES] [SEED]
#include "tests/cli/Soak.h"

#include <cstdio>
#include <cstdlib>

using namespace k900::test;

int main(int argc, char** argv)
{
    SoakOptions options;
    if (argc > 1) options.cycles = std::atoi(argv[1]);
    if (argc > 2) options.seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    if (options.cycles < 1) {
        std::fprintf(stderr, "usage: bench_soak [CYCLES] [SEED]\n");
        return 64;
    }
    options.progress = [](const std::string& line) { std::printf("%s\n", line.c_str()); std::fflush(stdout); };
    std::printf("%d write/read cycles of %d channels, a fault in every %dth session, seed %u\n", options.cycles,
                options.channels, options.faultEvery, options.seed);
    const SoakResult result = RunSoak(options);
    for (const std::string& problem : result.problems) std::printf("WRONG: %s\n", problem.c_str());
    std::printf("%d sessions: %d completed, %d failed, %d with a fault; %zu wrong\n", result.sessions,
                result.completed, result.failed, result.faults, result.problems.size());
    if (!result.figures.empty()) {
        std::printf("first cycle: %s\n", DescribeFigures(result.figures.front()).c_str());
        std::printf("last cycle:  %s\n", DescribeFigures(result.figures.back()).c_str());
    }
    return result.problems.empty() ? 0 : 1;
}
