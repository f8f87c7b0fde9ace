/*
 * POSIX file operations for RadioFiles. ReadFileBytes reads 4096-byte chunks until end of file or
 * until it is past the limit. WriteFileReplacing writes a uniquely named file beside the target,
 * syncs it, and renames it over the target. RegularFileSize takes the size from stat.
 */
#include "RadioFiles.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k900 {

FileResult ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    FileResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    bytes.clear();
    std::uint8_t chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = errno;
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Up to 4096 bytes beyond the limit may be kept. With a limit of 9600, three chunks give
        // 12288 bytes, and reading stops.
        if (bytes.size() > limit) break;   // enough to know it is too long
    }
    ::close(fd);
    result.opened = true;
    result.ok = true;
    return result;
}

FileResult WriteFileReplacing(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    static std::atomic<unsigned> counter{0};
    FileResult result;
    // The process id and a counter shared by calls make each temporary name unique; O_EXCL refuses
    // a name that already exists.
    const std::string temp = path + ".k900-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat old{};
    // An existing file passes on its permission bits; a new file keeps 0666 less the umask.
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 is taken as EIO, so the loop cannot spin.
        if (n <= 0) {
            result.error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data reaches the disk before the rename exposes it under the real name.
    if (result.error == 0 && ::fsync(fd) != 0) result.error = errno;
    if (::close(fd) != 0 && result.error == 0) result.error = errno;
    if (result.error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) result.error = errno;
    // On failure the temporary file is removed and the old file stays as it was.
    if (result.error != 0) {
        ::unlink(temp.c_str());
        return result;
    }
    result.opened = true;
    result.ok = true;
    return result;
}

bool RegularFileSize(const std::string& path, std::uintmax_t& size)
{
    struct stat file{};
    // Directories, devices and paths that cannot be examined give false.
    if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return false;
    size = static_cast<std::uintmax_t>(file.st_size);
    return true;
}

}  // namespace k900
