// k900 channels with a list in CHIRP's CSV layout: the messages of an import.
#pragma once

#include <string>

namespace k900 {
class CRadioImage;
}

namespace k900::cli {

struct Args;

// Imports a CHIRP list into the image as --group and --skip-unfit say, and
// tells on standard error what was changed to fit, which rows were left out
// or why nothing was imported. kExitOk, kExitUsage or kExitDataError.
int ImportChirpChannels(const Args& args, const std::string& path, const std::string& text, CRadioImage& image);

}  // namespace k900::cli
