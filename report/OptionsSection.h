// The "System Option and Key Setting" page of the report.
#pragma once

#include "PageMetrics.h"
#include "ReportCanvas.h"
#include "ReportInputs.h"

namespace k900 {

class CRadioImage;

void DrawOptionsSection(CReportCanvas& canvas, const CRadioImage& image, const ReportInputs& inputs,
                        const PageMetrics& m);

}  // namespace k900
