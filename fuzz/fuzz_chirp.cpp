// A list in CHIRP's layout from anywhere, onto a configuration with two
// groups and a priority channel: the import either lists its
// problems and leaves the image alone, or makes channels whose CHIRP export
// reads back to the same channels.
#include "FuzzConfiguration.h"
#include "image/ChirpCsv.h"
#include "image/RadioImage.h"
#include "image/Settings.h"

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
    std::fprintf(stderr, "chirp fault: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first byte chooses the options, as a user's command line would.
    const ChirpImportOptions options{size ? 1 + data[0] % 3 : 1, size && (data[0] & 0x80)};
    CRadioImage image;
    image.CopyIn(Base().ImageData(), 0, 0, kImageSize);
    const ChirpImport result = ImportChirpCsv(text, image, options);
    if (!result.problems.empty()) {
        if (std::memcmp(image.ImageData(), Base().ImageData(), kImageSize) != 0) Fault("a refused list changed the image");
        return 0;
    }
    if (!options.skipUnfit && !result.leftOut.empty()) Fault("rows were left out without skipUnfit");
    std::vector<CsvProblem> unshown;
    const std::string csv = ExportChirpCsv(image, &unshown);
    if (!unshown.empty()) Fault("an imported channel holds a value its export cannot show");
    // Every channel of the export fits a new configuration's one group.
    CRadioImage again;
    MakeNewConfiguration(again, kQV30DB);
    again.SetGroupCapacity(1, 0);
    const ChirpImport back = ImportChirpCsv(csv, again);
    if (!back.problems.empty() || !back.leftOut.empty()) Fault("the export of imported channels does not import");
    return 0;
}
