/*
 * Reads configuration images and alignment blocks from disk. ReadFileBytes reads slightly past
 * each size limit, so that a file that is too long is still seen as too long. An image must pass
 * CheckImage before it is copied in. An alignment block must be exactly 128 bytes. On any refusal
 * the target is left unchanged.
 */
#include "RadioFiles.h"

#include "image/ImageCheck.h"

#include <algorithm>

namespace k900 {

FileResult ReadImageFile(const std::string& path, CRadioImage& image)
{
    std::vector<std::uint8_t> bytes;
    // Reading stops once more than kImageSize bytes are held, so an oversized file reaches
    // CheckImage with a wrong size.
    FileResult result = ReadFileBytes(path, bytes, kImageSize);
    if (!result.ok) return result;
    ImageCheck check = CheckImage(bytes.data(), bytes.size());
    if (!check) {
        // Of a longer file only the start was read: its size is the file's own.
        std::uintmax_t size = 0;
        // A wrong size with more bytes than the limit means the file was cut short while reading;
        // its real size is reported when it can be found.
        if (check.problem == ImageProblem::WrongSize && bytes.size() > static_cast<std::size_t>(kImageSize) &&
            RegularFileSize(path, size))
            check.size = static_cast<std::size_t>(size);
        result.ok = false;
        result.reason = DescribeImageProblem(check);
        return result;
    }
    // The image is changed only after the check passes.
    image.CopyIn(bytes.data(), 0, 0, kImageSize);
    return result;
}

FileResult ReadAlignmentFile(const std::string& path, std::array<std::uint8_t, kAlignmentSize>& block)
{
    std::vector<std::uint8_t> bytes;
    FileResult result = ReadFileBytes(path, bytes, kAlignmentSize);
    if (!result.ok) return result;
    if (bytes.size() != static_cast<std::size_t>(kAlignmentSize)) {
        result.ok = false;
        result.reason = "This is not a K900 Series alignment file: it holds " +
                        (bytes.size() > static_cast<std::size_t>(kAlignmentSize) ? std::string("more than 128")
                                                                                 : std::to_string(bytes.size())) +
                        " bytes instead of 128.";
        return result;
    }
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return result;
}

}  // namespace k900
