/*
 * Turns frequency text into its step code and stored digits, checking the format first, then the
 * model's band, then the range, then the step. Also gives a power letter from flags byte A.
 */
#include "ChannelValues.h"

#include "Models.h"
#include "Printf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace k900 {

namespace {

// The index is the step code. StepCodeOfHz takes the first step that divides the frequency, so
// 6.25 kHz wins over 3.125 kHz and 5 kHz wins over 2.5 kHz.
constexpr long long kStepHz[] = {6250, 5000, 3125, 2500};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Hz of a frequency text of up to three whole digits and five decimals; -1
// for anything else.
long long FrequencyHz(const std::string& text)
{
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    const auto digits = [](const std::string& t) { return std::all_of(t.begin(), t.end(), IsDigit); };
    if (whole.empty() || whole.size() > 3 || fraction.size() > 5 || !digits(whole) || !digits(fraction)) return -1;
    // The fraction is padded to five digits, which counts units of 10 Hz: "146.52" gives 146 *
    // 1000000 + 52000 * 10 = 146520000 Hz.
    return std::stoll(whole) * 1000000 + std::stoll((fraction + "00000").substr(0, 5)) * 10;
}

}  // namespace

FrequencyReading ReadFrequencyText(int model, const std::string& text)
{
    FrequencyReading out;
    const long long hz = FrequencyHz(text);
    Band band;
    const bool hasBand = ModelBand(model, band);
    if (hz < 0) out.problem = "\"" + text + "\" is not a frequency in MHz";
    else if (hasBand && (hz < std::llround(band.lowMHz * 1e6) || hz > std::llround(band.highMHz * 1e6)))
        out.problem = text + " is outside " + ModelBandText(model);
    else if (hz < 100000000 || hz >= 1000000000) out.problem = text + " is not a frequency the channel can hold";
    else if ((out.step = StepCodeOfHz(hz)) < 0) out.problem = text + " is on none of the 2.5, 3.125, 5 and 6.25 kHz steps";
    if (!out.problem.empty()) return out;
    // 146520000 Hz gives "14652000".
    out.digits = Printf("%08lld", hz / 10);
    return out;
}

int FrequencyStepCode(int model, double mhz)
{
    // The number as the Channel tab shows it, under the rule every other way in keeps.
    return ReadFrequencyText(model, Printf("%3.5lf", mhz)).step;
}

int StepCodeOfHz(long long hz)
{
    for (int code = 0; code < 4; ++code)
        if (hz % kStepHz[code] == 0) return code;
    return -1;
}

double ParseFrequency(const std::string& text)
{
    // strtod returns 0.0 for text that is not a number, and any text after the number is ignored.
    return std::strtod(text.c_str(), nullptr);
}

std::string PowerText(int model, std::uint8_t flagsA)
{
    // Medium needs both the model's support and the model bit. 0x88 gives "M" on a model with
    // medium power and "L" on any other model.
    if (!(flagsA & kLowPowerBit)) return "H";
    if (HasMediumPower(model) && (flagsA & kModelBit)) return "M";
    return "L";
}

}  // namespace k900
