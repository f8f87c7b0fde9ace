/*
 * Runs the report commands against the frame's image, with the header texts taken from the view
 * and the priority and emergency channels taken from the Option1 page when it exists. Print, Print
 * Preview and Export PDF run the view's page save sequence before the report is built. All
 * commands share one printer, made on first use.
 */
#include "ReportCommands.h"

#include "MainFrm.h"
#include "QV30DAView.h"
#include "image/RadioImage.h"
#include "pages/ReportValues.h"
#include "report/ReportPrinter.h"
#include "ui/UiServices.h"

#include <QDir>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace k900 {

CReportCommands::CReportCommands(CMainFrame& frame) : m_frame(frame) {}

// Made when a report command first needs it: a printer loads the system's
// printing support, which the start of the program need not wait for.
QPrinter& CReportCommands::Printer()
{
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

CReportCommands::~CReportCommands() = default;

ReportInputs CReportCommands::GatherInputs() const
{
    ReportInputs in;
    const CQV30DAView& view = *m_frame.View();
    in.modelText = view.ModelText().toStdString();
    in.bandText = view.BandText().toStdString();
    in.dateText = DatePaneText().toStdString();
    FillReportValuesFromImage(m_frame.Image(), in);
    // Without the Option1 page, the four priority and emergency fields keep the defaults of
    // ReportInputs.
    if (IOption1Links* option1 = m_frame.Option1()) {
        const ChannelRef priority = option1->PriorityChannel();
        const ChannelRef emergency = option1->EmergencyChannel();
        in.priorityGroup = priority.group;
        in.priorityChannel = priority.channel;
        in.emergencyGroup = emergency.group;
        in.emergencyChannel = emergency.channel;
    }
    return in;
}

void CReportCommands::OnFilePrint()
{
    m_frame.View()->SavePages();
    QPrintDialog dialog(&Printer(), &m_frame);
    // Page range, selection and current page are turned off, so the dialog offers only
    // whole-report printing.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // A cancelled dialog prints nothing, but the pages have already been saved into the image.
    if (Ui().RunModal(dialog) != QDialog::Accepted) return;
    // Laid out for the printer the user chose.
    if (RenderReport(Printer(), m_frame.Image(), GatherInputs()) == 0)
        ShowMessage(&m_frame, QStringLiteral("The report could not be printed."), QStringLiteral("Error"), MsgIcon::Error);
}

void CReportCommands::OnFilePrintPreview()
{
    m_frame.View()->SavePages();
    // The inputs are gathered once. The lambda holds them by reference, which stays valid while
    // RunModal runs, and each repaint of the preview renders them again against the current image.
    const ReportInputs inputs = GatherInputs();
    QPrintPreviewDialog preview(&Printer(), &m_frame);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this, &inputs](QPrinter* printer) { RenderReport(*printer, m_frame.Image(), inputs); });
    Ui().RunModal(preview);
}

void CReportCommands::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&Printer(), &m_frame);
    Ui().RunModal(dialog);
}

void CReportCommands::OnFileExportPdf()
{
    // The file is asked for before the pages are saved, so a cancel leaves the image as it was.
    const QString path = Ui().SaveFileName(&m_frame, m_frame.SuggestedPath(QStringLiteral("pdf")),
                                           QStringLiteral("PDF File (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty()) return;
    m_frame.View()->SavePages();
    QString error;
    // A failed export shows a general message, then the error text that ExportReportPdf filled in.
    if (!ExportReportPdf(path, m_frame.Image(), GatherInputs(), &error)) {
        ShowMessage(&m_frame, QStringLiteral("Fail to save!"), AppTitle());
        ShowMessage(&m_frame, error, AppTitle());
    }
}

}  // namespace k900
