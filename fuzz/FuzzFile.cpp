/*
 * Keeps one temporary file per process, made on the first call, and overwrites it with each fuzz
 * input so that file-reading code can open a real path.
 */
#include "FuzzFile.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace k900::fuzz {

namespace {

struct Scratch {
    std::string path;
    int fd = -1;

    Scratch()
    {
        const char* dir = std::getenv("TMPDIR");
        // TMPDIR is used when set and non-empty, else /tmp; mkstemp replaces the X's and opens the
        // file.
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/k900-fuzz-XXXXXX";
        fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            std::perror("fuzz scratch file");
            std::abort();
        }
        path = pattern;
    }
    ~Scratch()
    {
        ::close(fd);
        ::unlink(path.c_str());
    }
};

}  // namespace

const std::string& ScratchFile(const std::uint8_t* data, std::size_t size)
{
    static Scratch scratch;
    // Truncating first drops the tail of a longer earlier input; an empty input skips the write
    // and leaves the file empty.
    if (::ftruncate(scratch.fd, 0) != 0 ||
        (size > 0 && ::pwrite(scratch.fd, data, size, 0) != static_cast<ssize_t>(size))) {
        std::perror("fuzz scratch file");
        std::abort();
    }
    return scratch.path;
}

}  // namespace k900::fuzz
