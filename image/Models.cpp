/*
 * Maps model codes 0..5 to names and bands. Codes 0, 1 and 4 are the 136–174 MHz band, and codes
 * 2, 3 and 5 are the 400–470 MHz band. Any other code gives empty text, or false with the Band
 * left untouched.
 */
#include "Models.h"

namespace k900 {

namespace {
constexpr const char* kNames[] = {"QV30DA", "QV30DB", "QU30DA", "QU30DB", "QV30NA", "QU30NA"};
bool IsVhf(int model) { return model == 0 || model == 1 || model == 4; }
bool IsUhf(int model) { return model == 2 || model == 3 || model == 5; }
}  // namespace

std::string ModelName(int model)
{
    return model >= 0 && model < 6 ? kNames[model] : std::string();
}

std::string ModelBandText(int model)
{
    if (IsVhf(model)) return "136~174 MHz";
    if (IsUhf(model)) return "400~470 MHz";
    return {};
}

bool ModelBand(int model, Band& band)
{
    if (IsVhf(model)) {
        band = {136.0, 174.0};
        return true;
    }
    if (IsUhf(model)) {
        band = {400.0, 470.0};
        return true;
    }
    return false;
}

}  // namespace k900
