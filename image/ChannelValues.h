// What the values of a channel record mean, as the Channel tab shows them and
// the settings catalogue reads them: the frequency check and the power level.
#pragma once

#include "ChannelFields.h"

#include <cstdint>
#include <string>

namespace k900 {

class CRadioImage;

// The step code (0 6.25, 1 5, 2 3.125, 3 2.5 kHz) that a frequency in MHz is a
// multiple of, or -1 when it is outside the model's band (for a model of no
// known band: outside 100 to 999.99999, what the field can hold) or on no step:
// ReadFrequencyText's rule, for the number shown to five decimals.
int FrequencyStepCode(int model, double mhz);
// The step code that a number of hertz is a multiple of, or -1.
int StepCodeOfHz(long long hz);
// A frequency text as the C library reads a number: leading digits and one
// point, the rest ignored.
double ParseFrequency(const std::string& text);

// A frequency text as the settings catalogue reads it, for every way in
// (JSON, CSV, pasted rows): up to three whole digits and five decimals of MHz.
struct FrequencyReading {
    std::string digits;   // the eight stored digits, "14652000"
    int step = -1;        // the step code
    std::string problem;  // why it cannot be stored: "146.5213 is on none of the ... steps"; empty when it can
};
FrequencyReading ReadFrequencyText(int model, const std::string& text);

// The tone code and inverted bit of a tone text as the catalogue reads it:
// "OFF", "67.0", "D023N", "D023I", "USER-C1", "USER-D30" and the Channel
// tab's cell texts ("CTCSS: 67.0", "IDCS: 023", "USER: 30.0").
bool ParseToneText(const CRadioImage& image, const std::string& text, int& code, bool& inverted);

// "H", "M" or "L" from flags byte A.
std::string PowerText(int model, std::uint8_t flagsA);

}  // namespace k900
