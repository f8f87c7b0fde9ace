// The six radio models (image byte 1) and what depends on the model alone.
#pragma once

#include <string>

namespace k900 {

// "QV30DA" .. "QU30NA" for 0..5; empty for any other value.
std::string ModelName(int model);
// "136~174 MHz" or "400~470 MHz"; empty for any other value.
std::string ModelBandText(int model);

struct Band {
    double lowMHz = 0;
    double highMHz = 0;
};
// The model's frequency band; false for an unknown model (no band to check).
bool ModelBand(int model, Band& band);

// Models with three power levels (H, M, L).
inline bool HasMediumPower(int model) { return model == 1 || model == 3; }
// Models whose new channels are narrow and low power, and that offer Auto
// Channel Entry.
inline bool IsNarrowModel(int model) { return model == 4 || model == 5; }

}  // namespace k900
