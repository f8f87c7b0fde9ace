// A fixed configuration for targets that work on one, written as the JSON
// export writes it; a text the import refuses ends the target at once.
#pragma once

#include "image/ConfigText.h"
#include "image/RadioImage.h"

#include <cstdlib>
#include <memory>

namespace k900::fuzz {

inline std::unique_ptr<CRadioImage> ConfigurationFromJson(const char* json)
{
    auto image = std::make_unique<CRadioImage>();
    if (!ImportJson(json, *image).empty()) std::abort();
    return image;
}

}  // namespace k900::fuzz
