/*
 * Routes developer trace text to a sink held in an atomic pointer. The default sink checks
 * K900_TRACE once, on its first call.
 */
#include "Trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace k900 {

namespace {

void DefaultSink(const char* text)
{
    static const bool enabled = std::getenv("K900_TRACE") != nullptr;
    if (enabled) std::fputs(text, stderr);
}

std::atomic<TraceSink> g_sink{&DefaultSink};

}  // namespace

void Trace(const char* text)
{
    g_sink.load(std::memory_order_acquire)(text);
}

void SetTraceSink(TraceSink sink)
{
    g_sink.store(sink ? sink : &DefaultSink, std::memory_order_release);
}

}  // namespace k900
