#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k900 {

namespace {

namespace fs = std::filesystem;

bool WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The folder a file goes into: "." for a bare name.
fs::path FolderOf(const fs::path& path)
{
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The file a path leads to through symbolic links, as the window's save
// writes it: the target is replaced and the link kept. A link to a name
// that does not exist yet leads to that name.
fs::path FollowLinks(fs::path path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(n));
        path = fs::path(target).is_absolute() ? fs::path(target) : FolderOf(path) / target;
    }
    return path;   // a loop: the rename below reports it
}

// Devices and FIFOs are written where they are; a block device or socket
// is no file to write a configuration to.
bool WrittenStraight(const struct stat& st)
{
    return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
}

std::string WriteStraight(const fs::path& path, const char* bytes, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return FileProblem(path, errno);
    const bool written = WriteAll(fd, bytes, size);
    const int error = errno;
    if (::close(fd) != 0 && written) return FileProblem(path, errno);
    return written ? std::string() : FileProblem(path, error);
}

// A new file beside the target, made for us alone (O_EXCL: never an
// existing file or a link someone put there).
int OpenBeside(const fs::path& target, mode_t mode, std::string& name)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target.string() + ".k900-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::string WriteFileAtomically(const fs::path& path, const void* bytes, std::size_t size, FileMode mode)
{
    const char* data = static_cast<const char*>(bytes);
    const fs::path target = FollowLinks(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && WrittenStraight(old)) return WriteStraight(target, data, size);
    if (exists && !S_ISREG(old.st_mode)) return FileProblem(path, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    if (std::string error = MakeParentFolder(target); !error.empty()) return error;
    std::string temporary;
    const int fd = OpenBeside(target, mode == FileMode::Private ? 0600 : 0666, temporary);
    if (fd < 0) return FileProblem(path, errno);
    // The umask may only take rights away: a private file is 0600 even
    // under umask 0; a replaced file keeps the rights its owner gave it.
    if (mode == FileMode::Private) ::fchmod(fd, 0600);
    else if (exists) ::fchmod(fd, old.st_mode & 07777);
    bool written = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int why = written ? errno : error;
        ::unlink(temporary.c_str());
        return FileProblem(path, why);
    }
    return {};
}

std::string CheckWritable(const fs::path& path)
{
    const fs::path target = FollowLinks(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (WrittenStraight(st)) return ::access(target.c_str(), W_OK) == 0 ? std::string() : FileProblem(path, errno);
        if (!S_ISREG(st.st_mode)) return FileProblem(path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    }
    // Said of the file asked for, as a failed write would say it.
    const fs::path folder = FolderOf(target);
    if (::stat(folder.c_str(), &st) != 0) return FileProblem(path, errno);
    if (!S_ISDIR(st.st_mode)) return FileProblem(path, ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return FileProblem(path, errno);
    return {};
}

bool SameFile(const fs::path& a, const fs::path& b)
{
    struct stat sa {};
    struct stat sb {};
    const bool hasA = ::stat(a.c_str(), &sa) == 0;
    const bool hasB = ::stat(b.c_str(), &sb) == 0;
    if (hasA && hasB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (hasA || hasB) return false;
    std::error_code ea, eb;
    const fs::path ra = fs::weakly_canonical(FollowLinks(a), ea);
    const fs::path rb = fs::weakly_canonical(FollowLinks(b), eb);
    return !ea && !eb && ra == rb;
}

std::string CheckRegularFile(const fs::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FileProblem(path, errno);
    if (S_ISDIR(st.st_mode)) return FileProblem(path, EISDIR);
    if (!S_ISREG(st.st_mode)) return path.string() + ": not a regular file";
    return {};
}

std::string AppendLine(const fs::path& path, const std::string& line)
{
    if (std::string error = MakeParentFolder(path); !error.empty()) return error;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return FileProblem(path, errno);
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
    return written ? std::string() : FileProblem(path, error);
}

int CreateNewFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

}  // namespace k900
