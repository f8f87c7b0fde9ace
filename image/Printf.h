// printf-style formatting into a string, for the fixed formats of the radio's
// and the pages' texts ("1.%02x", "%3.5lf") that must come out exactly so.
#pragma once

#include <cstdio>
#include <string>

namespace k900 {

template <typename... Args>
std::string Printf(const char* format, Args... args)
{
    char buf[160];
    const int n = std::snprintf(buf, sizeof buf, format, args...);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, format, args...);
    return out;
}

// "1 radio", "3 radios": a count with its noun in the right number.
inline std::string Counted(long long n, const char* one, const char* many)
{
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace k900
