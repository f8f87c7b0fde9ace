// Opening an alignment file (Restore in the Alignment Window): 128 bytes
// become the block, anything else leaves it as it was. The window then shows
// the block for the radio's model, and writing or saving it untouched must
// give back the very bytes of the file.
#include "FuzzFile.h"

#include "alignment/AlignmentLayout.h"
#include "link/RadioFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace k900;

namespace {

[[noreturn]] void Fault(const char* what, int model)
{
    std::fprintf(stderr, "alignment file fault (model %d): %s\n", model, what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AlignmentBlock block;
    block.fill(0x5A);
    const AlignmentBlock before = block;
    const FileResult file = ReadAlignmentFile(fuzz::ScratchFile(data, size), block);
    if (!file.opened) Fault("the file could not be read", -1);
    if (!file.ok) {
        if (file.reason.empty()) Fault("a refused file has no reason", -1);
        if (block != before) Fault("a refused file changed the block", -1);
        return 0;
    }
    if (size != static_cast<std::size_t>(kAlignmentSize) || !std::equal(data, data + size, block.begin()))
        Fault("the block is not the file", -1);

    // The models the window knows, and one it does not.
    for (int model = 0; model <= kModelCount; ++model) {
        (void)AlignmentRadioInformation(model);
        (void)FirmwareText(block[static_cast<std::size_t>(model)]);
        std::map<int, int> shown;
        for (const AlignmentField& f : AlignmentFields()) {
            const int index = AlignmentIndex(f, model);
            const SpinRange range = AlignmentRange(f, model);
            if (range.low > range.high) Fault("a spin range is empty", model);
            if (index < 0) continue;
            if (index >= kAlignmentSize) Fault("a field shows a byte beyond the block", model);
            shown[f.valueId] = block[static_cast<std::size_t>(index)];
        }
        AlignmentBlock written = block;
        ApplyAdjustments(written, model, shown);
        if (written != block) Fault("the untouched values change the block", model);
    }
    return 0;
}
