#include "PrivateFolder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace k900 {

namespace {

std::string UserName(uid_t uid)
{
    if (const passwd* pw = ::getpwuid(uid); pw && pw->pw_name) return pw->pw_name;
    return "uid " + std::to_string(uid);
}

std::string ModeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Why an existing entry may not be used as our folder; empty when it may.
// looseModeIsFine: the caller narrows the mode of a folder of ours itself.
std::string Refusal(const std::string& folder, const struct stat& st, bool looseModeIsFine)
{
    if (S_ISLNK(st.st_mode))
        return folder + " is a symbolic link, not a folder of yours: not used. Remove the link and try again.";
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder: not used. Remove it and try again.";
    if (st.st_uid != ::geteuid())
        return folder + " belongs to " + UserName(st.st_uid) +
               ", not to you: not used, as it may hold what another user put there. Have it removed and try again.";
    if (!looseModeIsFine && (st.st_mode & 077) != 0)
        return folder + " can be used by other users (mode " + ModeText(st.st_mode) +
               "): not used. Make it yours alone with: chmod 700 " + folder;
    return {};
}

bool MakeParents(const std::string& folder)
{
    // mkdir -p, every folder made 0700; those already there are left as they are.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// A character device of the terminal class (serial ports are), by what the
// kernel says of its number.
bool IsTerminalDevice(dev_t device)
{
    const std::string node = "/sys/dev/char/" + std::to_string(::major(device)) + ":" + std::to_string(::minor(device)) +
                             "/subsystem";
    char target[PATH_MAX];
    const ssize_t n = ::readlink(node.c_str(), target, sizeof target - 1);
    if (n <= 0) return false;
    const std::string subsystem(target, static_cast<std::size_t>(n));
    return subsystem.size() >= 4 && subsystem.compare(subsystem.size() - 4, 4, "/tty") == 0;
}

}  // namespace

std::string CheckPrivateFolder(const std::string& folder, bool* exists)
{
    struct stat st {};
    const bool found = ::lstat(folder.c_str(), &st) == 0;
    if (exists) *exists = found;
    if (!found) return errno == ENOENT ? std::string() : folder + ": " + std::strerror(errno);
    return Refusal(folder, st, false);
}

std::string MakePrivateFolder(const std::string& folder)
{
    if (folder.empty()) return "No folder given.";
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    if (!MakeParents(trimmed) || (::mkdir(trimmed.c_str(), 0700) != 0 && errno != EEXIST))
        return trimmed + " cannot be made: " + std::strerror(errno);
    // Opened without following a link, then examined and narrowed through the
    // descriptor: what is checked is what is changed.
    const int fd = ::open(trimmed.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (::lstat(trimmed.c_str(), &st) == 0) return Refusal(trimmed, st, true);
        return trimmed + ": " + std::strerror(error);
    }
    std::string refusal = Refusal(trimmed, st, true);
    if (refusal.empty() && (st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        refusal = trimmed + " cannot be made yours alone: " + std::strerror(errno);
    ::close(fd);
    return refusal;
}

bool IsOwnPortLink(const std::string& path)
{
    struct stat link {};
    struct stat device {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || link.st_uid != ::geteuid()) return false;
    if (::stat(path.c_str(), &device) != 0 || !S_ISCHR(device.st_mode)) return false;
    // Unix98 pseudo-terminals (majors 136-143): another user's one is another
    // user's program pretending to be a radio, even for root.
    const unsigned major = ::major(device.st_rdev);
    if (major >= 136 && major <= 143) return device.st_uid == ::geteuid();
    return IsTerminalDevice(device.st_rdev) && ::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
}

}  // namespace k900
