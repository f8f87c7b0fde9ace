// Puts the report on paper, on screen and into PDF files.
#pragma once

#include "PageMetrics.h"
#include "ReportInputs.h"

#include <QString>

class QPagedPaintDevice;

namespace k900 {

class CRadioImage;

// The page metrics of a printer or PDF writer: its printable area in device
// pixels and its vertical resolution.
PageMetrics MetricsOf(QPagedPaintDevice& device);

// Draws every page of the report onto the device, laid out for it. Returns
// the number of pages, 0 when the device could not be painted on.
int RenderReport(QPagedPaintDevice& device, const CRadioImage& image, const ReportInputs& inputs);

// Writes the report as a PDF file on A4 at 1200 dpi. The file is written
// completely before it replaces one of the same name.
bool ExportReportPdf(const QString& path, const CRadioImage& image, const ReportInputs& inputs, QString* error);

}  // namespace k900
