// What the values of a channel record mean, as the Channel tab shows them and
// the settings catalogue reads them: the frequency check and the power level.
#pragma once

#include <cstdint>
#include <string>

namespace k900 {

// The step code (0 6.25, 1 5, 2 3.125, 3 2.5 kHz) that a frequency in MHz is a
// multiple of, or -1 when it is outside the model's band (for a model of no
// known band: outside 100 to 999.99999, what the field can hold) or on no step.
int FrequencyStepCode(int model, double mhz);
// The step code that a number of hertz is a multiple of, or -1.
int StepCodeOfHz(long long hz);
// A frequency text as the C library reads a number: leading digits and one
// point, the rest ignored.
double ParseFrequency(const std::string& text);

// Bits of record byte 11 (flags A) that make the power level.
constexpr std::uint8_t kLowPowerBit = 0x80;
constexpr std::uint8_t kModelBit = 0x08;      // medium power on QV30DB/QU30DB; always set on QV30NA/QU30NA

// "H", "M" or "L" from flags byte A.
std::string PowerText(int model, std::uint8_t flagsA);

}  // namespace k900
