/*
 * Lays the report out for a paged Qt device and draws it there, and writes it into a PDF file.
 * RenderReport measures the device first, so that the report, its fonts and its layout are all
 * made for that page size and resolution. It then opens one painter for every page and draws each
 * page through a new canvas over that painter. ExportReportPdf sets up an A4 PDF writer over a
 * QSaveFile and commits the file only when drawing succeeded.
 */
#include "ReportPrinter.h"

#include "ConfigurationReport.h"
#include "QtReportCanvas.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace k900 {

PageMetrics MetricsOf(QPagedPaintDevice& device)
{
    return PageMetrics::For(device.width(), device.height(), device.logicalDpiY());
}

int RenderReport(QPagedPaintDevice& device, const CRadioImage& image, const ReportInputs& inputs)
{
    const PageMetrics metrics = MetricsOf(device);
    const CConfigurationReport report(image, inputs, metrics);
    QPainter painter;
    // A device that cannot be painted on returns 0 before any page is drawn, which ExportReportPdf
    // takes as failure.
    if (!painter.begin(&device)) return 0;
    const CReportFonts fonts(metrics, &device);
    for (int page = 1; page <= report.PageCount(); ++page) {
        // The device starts on its first page, so a new page is begun only between pages and the
        // output has no blank first sheet.
        if (page > 1) device.newPage();
        CQtReportCanvas canvas(painter, fonts);
        report.DrawPage(canvas, page);
    }
    painter.end();
    return report.PageCount();
}

bool ExportReportPdf(const QString& path, const CRadioImage& image, const ReportInputs& inputs, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35),
                                         QPageLayout::Millimeter));
        writer.setCreator(QStringLiteral("KORVA K900 Series Programmer"));
        writer.setTitle(QStringLiteral("K900 Series configuration"));
        if (RenderReport(writer, image, inputs) == 0) {
            // The save file is dropped, so a file already at path is left as it was.
            file.cancelWriting();
            if (error) *error = QStringLiteral("The PDF could not be drawn.");
            return false;
        }
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace k900
