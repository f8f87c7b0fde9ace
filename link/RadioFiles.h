// Data files (.qvd, the 9600 image bytes) and alignment files (.qva, the 128
// bytes of the alignment block) for the parts of the program without Qt.
// Writing never destroys the previous file: the new one is written completely
// beside it and then takes its place. The file operations are one file per
// platform (RadioFilesPosix.cpp, RadioFilesWin32.cpp); names are UTF-8, and
// errors are errno values on both.
#pragma once

#include "image/RadioImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace k900 {

struct FileResult {
    bool ok = false;
    bool opened = false;   // false: the file could not be opened or read
    int error = 0;         // errno of a failure
    std::string reason;    // why the content was refused
};

FileResult ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit);
FileResult WriteFileReplacing(const std::string& path, const std::uint8_t* data, std::size_t size);
// false when path is no regular file (or cannot be examined).
bool RegularFileSize(const std::string& path, std::uintmax_t& size);

// The file's bytes replace the image only when they can be a configuration.
FileResult ReadImageFile(const std::string& path, CRadioImage& image);
// Exactly 128 bytes, or the block is left as it was.
FileResult ReadAlignmentFile(const std::string& path, std::array<std::uint8_t, kAlignmentSize>& block);

}  // namespace k900
