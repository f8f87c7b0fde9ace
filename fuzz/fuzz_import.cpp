// A JSON configuration from anywhere: the import either lists its problems
// and leaves the image alone, or builds an image that exports and imports
// again to the same bytes.
#include "image/ConfigText.h"
#include "image/RadioImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace k900;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CRadioImage image;
    image.WriteByte(100, 0x5A);
    if (!ImportJson(text, image).empty()) {
        if (image.ReadByte(100) != 0x5A) {
            std::fprintf(stderr, "import fault: a refused text changed the image\n");
            std::abort();
        }
        return 0;
    }
    CRadioImage again;
    if (!ImportJson(ExportJson(image), again).empty() ||
        std::memcmp(image.ImageData(), again.ImageData(), kImageSize) != 0) {
        std::fprintf(stderr, "import fault: an imported image does not come back through its export\n");
        std::abort();
    }
    return 0;
}
