// The File menu's report commands: Print, Print Preview, Print Setup and
// Export PDF. The page save sequence runs first, so the report shows what the
// pages hold.
#pragma once

#include "report/ReportInputs.h"

#include <memory>

class QPrinter;

namespace k900 {

class CMainFrame;

class CReportCommands {
public:
    explicit CReportCommands(CMainFrame& frame);
    ~CReportCommands();

    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    void OnFileExportPdf();

    // The header texts and the pages' values, as the report shows them now.
    ReportInputs GatherInputs() const;
    // The printer of the session, made on first use.
    QPrinter& Printer();

private:
    CMainFrame& m_frame;
    // Kept for the session, so that Print Setup's choices hold for Print.
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace k900
