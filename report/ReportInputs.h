// What the report shows beyond the image: the header's texts and the values
// that the editor pages hold in their own form (selections and cell texts).
// The program gathers them from its pages; the command line from the image.
#pragma once

#include <array>
#include <string>

namespace k900 {

struct TwoToneReportRow {
    std::string freq1, freq2, dur1, dur2, gap, text, tolerance;
    std::string led, icon, alert, stun, revive;
};

struct FiveToneReportRow {
    std::string code, text, editableDigit;
    std::string led, icon, alert, stun, revive;
};

struct ReportInputs {
    std::string modelText;  // the model combo's text
    std::string bandText;   // the frequency range edit's text
    std::string dateText;   // "%Y-%m-%d %a" of the time of printing

    // The Option1 page's choices (group and channel numbers, 0 = none).
    int priorityGroup = 0;
    int priorityChannel = 0;
    int emergencyGroup = 0;
    int emergencyChannel = 0;

    // The Key Setting page's function names by code; "" where a code has none.
    std::array<std::string, 256> keyFunctionNames{};

    // The 2-Tone page's code lists as displayed.
    std::array<TwoToneReportRow, 8> twoToneTx{};
    std::array<TwoToneReportRow, 3> twoToneRx{};

    // The 5-Tone page's selections and code lists as displayed.
    bool fiveToneSelcall = true;
    bool fiveToneLedBlink = false;
    bool fiveToneIconBlink = false;
    bool fiveToneAlertTone = false;
    bool fiveToneSquelch = false;
    std::array<FiveToneReportRow, 16> fiveToneTx{};
    std::array<FiveToneReportRow, 24> fiveToneRx{};
};

}  // namespace k900
