// A CSV channel plan from anywhere, onto a configuration with two groups and
// a priority channel: the import either lists its problems and leaves the
// image alone, or makes channels that export and import again to the same
// bytes.
#include "FuzzConfiguration.h"
#include "image/ChannelCsv.h"
#include "image/ConfigText.h"
#include "image/RadioImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace k900;

namespace {

const CRadioImage& Base()
{
    static const auto base = fuzz::ConfigurationFromJson(R"({"format": 1, "model": "QV30DB",
        "groups": [{"capacity": 16, "channels": [{"rx": "146.52000"}, null, {"rx": "147.00000"}]},
                   {"capacity": 4, "channels": [null, {"rx": "150.00000"}]}],
        "option1": {"priority_channel": "2/2"}})");
    return *base;
}

[[noreturn]] void Fault(const char* what)
{
    std::fprintf(stderr, "channels fault: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CRadioImage image;
    image.CopyIn(Base().ImageData(), 0, 0, kImageSize);
    if (!ImportChannelsCsv(text, image).empty()) {
        if (std::memcmp(image.ImageData(), Base().ImageData(), kImageSize) != 0) Fault("a refused plan changed the image");
        return 0;
    }
    std::vector<CsvProblem> unshown;
    const std::string csv = ExportChannelsCsv(image, &unshown);
    if (!unshown.empty()) Fault("an imported channel holds a value its export cannot show");
    CRadioImage again;
    again.CopyIn(image.ImageData(), 0, 0, kImageSize);
    if (!ImportChannelsCsv(csv, again).empty() || std::memcmp(image.ImageData(), again.ImageData(), kImageSize) != 0)
        Fault("imported channels do not come back through their export");
    return 0;
}
