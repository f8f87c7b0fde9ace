// Write and read cycles through the virtual radio with the real serial code,
// a fault in every few sessions (an answer dropped, corrupted or late, or the
// radio gone), each session checked: a completed one leaves exactly the right
// bytes, a failed one the configuration as it was. The process's descriptors,
// threads and heap are measured after every cycle. Plain C++: the soak
// benchmark runs it long, a test runs it short.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace k900::test {

struct ProcessFigures {
    int descriptors = 0;
    int threads = 0;
    long long residentKiB = 0;
    long long heapBytes = 0;   // bytes allocated and not yet freed
};
ProcessFigures MeasureProcess();

struct SoakOptions {
    int cycles = 200;          // a write and a read each
    int channels = 255;
    int faultEvery = 5;        // sessions
    std::uint32_t seed = 1;
    bool pace = false;         // hold the radio to the line's speed
    std::function<void(const std::string&)> progress;
};

struct SoakResult {
    int sessions = 0;
    int completed = 0;
    int failed = 0;
    int faults = 0;
    std::vector<std::string> problems;    // empty when every session was right
    std::vector<ProcessFigures> figures;  // after each cycle
};

SoakResult RunSoak(const SoakOptions& options);

std::string DescribeFigures(const ProcessFigures& figures);

}  // namespace k900::test
