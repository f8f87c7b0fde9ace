#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k900 {

namespace {

std::string Why(const std::filesystem::path& path, int error)
{
    return path.string() + ": " + std::strerror(error);
}

bool WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string MakeFolder(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return ec ? path.parent_path().string() + ": " + ec.message() : std::string();
}

}  // namespace

std::string WriteFileAtomically(const std::filesystem::path& path, const void* bytes, std::size_t size)
{
    if (std::string error = MakeFolder(path); !error.empty()) return error;
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return Why(path, errno);
    ::fchmod(fd, 0644);
    const bool written = WriteAll(fd, static_cast<const char*>(bytes), size) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int why = written ? errno : error;
        ::unlink(temporary.c_str());
        return Why(path, why);
    }
    return {};
}

std::string AppendLine(const std::filesystem::path& path, const std::string& line)
{
    if (std::string error = MakeFolder(path); !error.empty()) return error;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Why(path, errno);
    // One writer at a time, between threads and programs alike (each open
    // has its own lock), so that a line that fails can be taken back whole.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat before {};
    ::fstat(fd, &before);
    std::string text = line + "\n";
    // A line cut short earlier (a crash, a full disk) is ended first, so
    // that it never swallows this one.
    char last = '\n';
    if (before.st_size > 0 && ::pread(fd, &last, 1, before.st_size - 1) == 1 && last != '\n') text.insert(0, "\n");
    const bool written = WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    const int error = errno;
    if (!written && ::ftruncate(fd, before.st_size) == 0) ::fsync(fd);
    ::close(fd);
    return written ? std::string() : Why(path, error);
}

}  // namespace k900
