// A units file from anywhere, against a configuration: the table is refused
// with its reason, or every row it accepts gives a configuration, and the
// reference is never touched.
#include "FuzzConfiguration.h"
#include "fleet/UnitTable.h"
#include "image/RadioImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace k900;

namespace {

const CRadioImage& Reference()
{
    static const auto reference = fuzz::ConfigurationFromJson(R"({"format": 1, "model": "QV30DB",
        "groups": [{"capacity": 16, "channels": [{"rx": "146.52000"}, {"rx": "147.00000"}]}]})");
    return *reference;
}

[[noreturn]] void Fault(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "units fault: %s %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CUnitTable table;
    std::string error;
    if (!table.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
        if (error.empty()) Fault("a refused table gives no reason");
        return 0;
    }
    const CRadioImage& reference = Reference();
    CRadioImage before;
    before.CopyIn(reference.ImageData(), 0, 0, kImageSize);
    const bool checked = table.Check(reference).empty();
    for (std::size_t i = 0; i < table.Rows().size(); ++i) {
        CRadioImage unit;
        const bool applied = table.Apply(reference, i, unit, error);
        // A table that passes its check never fails a radio half-way through a job.
        if (checked && !applied) Fault("a checked row does not apply:", error);
        (void)table.Values(i);
    }
    if (std::memcmp(before.ImageData(), reference.ImageData(), kImageSize) != 0) Fault("the reference changed");
    return 0;
}
