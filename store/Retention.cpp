#include "Retention.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace k900 {

std::string TimeStamp(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

namespace {

struct Dated {
    std::filesystem::path path;
    std::string stamp;   // YYYYmmdd-HHMMSS: orders as the time does
};

bool StampTime(const std::string& stamp, std::time_t& when)
{
    std::tm t{};
    if (std::sscanf(stamp.c_str(), "%4d%2d%2d-%2d%2d%2d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec) != 6)
        return false;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_isdst = -1;
    when = std::mktime(&t);
    return when != -1;
}

// The first "YYYYmmdd-HHMMSS" in the name that stands at its start or after a
// "-", and is followed by "-" or ".".
std::string FindStamp(const std::string& name)
{
    constexpr std::size_t kLength = 15;
    auto digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return true;
    };
    for (std::size_t at = 0; at + kLength < name.size(); ++at) {
        if (at > 0 && name[at - 1] != '-') continue;
        const char after = name[at + kLength];
        if (digits(at, 8) && name[at + 8] == '-' && digits(at + 9, 6) && (after == '-' || after == '.'))
            return name.substr(at, kLength);
    }
    return {};
}

}  // namespace

void Prune(const std::filesystem::path& folder, const std::vector<std::string>& extensions, int keep, int maxAgeDays,
           std::time_t now)
{
    std::vector<Dated> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string stamp = FindStamp(name);
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file(ec) || std::find(extensions.begin(), extensions.end(), extension) == extensions.end() ||
            stamp.empty())
            continue;
        files.push_back({entry.path(), stamp});
    }
    std::sort(files.begin(), files.end(), [](const Dated& a, const Dated& b) { return a.stamp > b.stamp; });
    const std::time_t oldest = now - static_cast<std::time_t>(std::max(maxAgeDays, 0)) * 24 * 3600;
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 0)); i < files.size(); ++i) {
        std::time_t when = 0;
        if (maxAgeDays < 0 || (StampTime(files[i].stamp, when) && when < oldest))
            std::filesystem::remove(files[i].path, ec);
    }
}

std::filesystem::path FreshName(const std::filesystem::path& folder, const std::string& stem, const std::string& tail)
{
    // The name is taken by creating the file: sessions on several ports (and
    // programs) that store in the same second must never pick the same one.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path path = folder / (stem + tail);
    for (int n = 2;; ++n) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // A folder that cannot take files: the write says why.
        if (errno != EEXIST) return path;
        path = folder / (stem + "-" + std::to_string(n) + tail);
    }
}

}  // namespace k900
