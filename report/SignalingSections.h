// The "DTMF", "2-Tone" and "5-Tone" pages of the report.
#pragma once

#include "PageMetrics.h"
#include "ReportCanvas.h"
#include "ReportInputs.h"

namespace k900 {

class CRadioImage;

void PrintDtmfSection(CReportCanvas& canvas, const CRadioImage& image, const PageMetrics& m);
void Print2ToneSection(CReportCanvas& canvas, const CRadioImage& image, const ReportInputs& inputs,
                       const PageMetrics& m);
void Print5ToneSection(CReportCanvas& canvas, const CRadioImage& image, const ReportInputs& inputs,
                       const PageMetrics& m);

}  // namespace k900
