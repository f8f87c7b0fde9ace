// One side's sub-audio tone between CHIRP's columns and the catalogue's tone
// texts ("OFF", "67.0", "D023N", "USER-C3").
#pragma once

#include <string>

namespace k900 {

class CRadioImage;

struct ChirpTone {
    enum Kind { None, Ctcss, Dcs } kind = None;
    int tenths = 0;         // Ctcss: tenths of a hertz
    int code = 0;           // Dcs: the code's octal digits read as decimal (023 is 23)
    bool inverted = false;  // Dcs: polarity R
};

// The catalogue's text of a tone as this radio sends it: a CTCSS tone of the
// table (CHIRP's 69.3 is the table's 69.4), a DCS code of the table, or else a
// user tone slot of the image that holds it. Empty with a reason when the
// radio has no such tone.
std::string ToneTextOf(const CRadioImage& image, const ChirpTone& tone, std::string& reason);

// The tone a catalogue text stands for; a user slot gives the tone it holds.
ChirpTone ChirpToneOf(const CRadioImage& image, const std::string& text);

// "88.5" of tenths; CHIRP's name of the table's 69.4 is 69.3.
std::string ChirpToneHz(int tenths);

// Tenths of a hertz of a tone cell ("88.5", "100"), or -1.
int ParseToneTenths(const std::string& text);
// A DCS code cell ("023", "23") as its octal digits read as decimal, or -1.
int ParseDcsCode(const std::string& text);

}  // namespace k900
