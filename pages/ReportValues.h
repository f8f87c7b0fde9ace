// The values the report takes from the editor pages, read from the image with
// the pages' own codecs. After the page save sequence the image holds what
// the pages show, so the program and the command line print the same report.
#pragma once

#include "report/ReportInputs.h"

namespace k900 {

class CRadioImage;

// Fills the page values of the report (signaling code lists, the 5-tone
// selections, the priority and emergency channels, the key names); leaves the
// header texts alone.
void FillReportValuesFromImage(const CRadioImage& image, ReportInputs& inputs);

}  // namespace k900
