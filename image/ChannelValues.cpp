#include "ChannelValues.h"

#include "Models.h"

#include <cstdlib>

namespace k900 {

namespace {

constexpr long long kStepHz[] = {6250, 5000, 3125, 2500};
constexpr double kLowestStorableMHz = 100.0;
constexpr double kHighestStorableMHz = 1000.0;

}  // namespace

int FrequencyStepCode(int model, double mhz)
{
    Band band;
    if (ModelBand(model, band) && (mhz < band.lowMHz || mhz > band.highMHz)) return -1;
    // Without a band (a model byte of no known model) the field still holds
    // only three whole digits of MHz, the first of them not 0.
    if (mhz < kLowestStorableMHz || mhz >= kHighestStorableMHz) return -1;
    return StepCodeOfHz(static_cast<long long>(mhz * 1000000.0));
}

int StepCodeOfHz(long long hz)
{
    for (int code = 0; code < 4; ++code)
        if (hz % kStepHz[code] == 0) return code;
    return -1;
}

double ParseFrequency(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

std::string PowerText(int model, std::uint8_t flagsA)
{
    if (!(flagsA & kLowPowerBit)) return "H";
    if (HasMediumPower(model) && (flagsA & kModelBit)) return "M";
    return "L";
}

}  // namespace k900
