// Print, Print Preview and Export PDF from the File menu.
#include "app/MainFrm.h"
#include "app/QV30DAView.h"
#include "app/Resource.h"
#include "image/RadioImage.h"
#include "tests/fixtures/MainFrameUnderTest.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/TestFiles.h"

#include <QtTest>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <memory>

using namespace k900;
using namespace k900::test;

// Each slot drives one File menu command on a main frame that init builds and cleanup drops, so no
// test sees another's frame or queued answers.
class TestReportCommands : public QObject, protected CMainFrameUnderTest {
    Q_OBJECT
private:
    // Created once for the test object, so every output file of every slot lands in the same
    // temporary folder, removed with it.
    QTemporaryDir dir;

private slots:
    // Points the standard locations at test folders so settings written by the frame stay out of
    // the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        MakeFrame();
    }
    void cleanup()
    {
        DropFrame();
    }

    void exportPdfWritesTheReport()
    {
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        // Exactly one save path is queued, so the first export consumes it and the second trigger
        // finds none and is cancelled.
        ui->savePaths << path;
        frame->Action(cmd::kExportPdf)->trigger();
        QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->LastText()));
        const QByteArray pdf = ReadAll(path);
        QVERIFY(pdf.startsWith("%PDF"));
        // The default configuration lays out as five pages.
        QCOMPARE(PdfPageCount(pdf), 5);

        frame->Action(cmd::kExportPdf)->trigger();  // cancelled: nothing happens
        QVERIFY(ui->messages.isEmpty());
    }

    void printLaysOutForTheChosenPrinter()
    {
        // Group 2's larger capacity lengthens the report, so its page count depends on the page
        // size: A4 must give exactly 7 pages.
        RadioImage().SetGroupCapacity(2, 150);  // 166 slots
        auto printTo = [&](const QString& path, QPageSize::PageSizeId size) {
            // Answers the print dialog by routing its printer to a PDF file of the given page
            // size, so the printed page count can be read back from disk.
            ui->modalHandlers << [path, size](QDialog& dialog) {
                auto& print = dynamic_cast<QPrintDialog&>(dialog);
                print.printer()->setOutputFormat(QPrinter::PdfFormat);
                print.printer()->setOutputFileName(path);
                print.printer()->setPageSize(QPageSize(size));
                return int(QDialog::Accepted);
            };
            frame->Action(cmd::kPrint)->trigger();
            return PdfPageCount(ReadAll(path));
        };
        const int a4 = printTo(dir.filePath(QStringLiteral("a4.pdf")), QPageSize::A4);
        const int a5 = printTo(dir.filePath(QStringLiteral("a5.pdf")), QPageSize::A5);
        QCOMPARE(a4, 3 + 4);
        // A5 is smaller than A4, so the same report needs more pages; the A5 count is printed if
        // it does not.
        QVERIFY2(a5 > a4, qPrintable(QString::number(a5)));
        QVERIFY(ui->messages.isEmpty());

        ui->modalHandlers << [](QDialog&) { return int(QDialog::Rejected); };
        frame->Action(cmd::kPrint)->trigger();  // cancelled
        QVERIFY(ui->messages.isEmpty());
    }

    void previewShowsEveryPage()
    {
        int pages = -1;
        ui->modalHandlers << [&pages](QDialog& dialog) {
            // The preview lays out lazily, so updatePreview forces the layout before pageCount is
            // read.
            auto* widget = dialog.findChild<QPrintPreviewWidget*>();
            widget->updatePreview();
            pages = widget->pageCount();
            return int(QDialog::Accepted);
        };
        frame->Action(cmd::kPrintPreview)->trigger();
        // Exactly one modal dialog came up, and it was the preview.
        QCOMPARE(ui->modalTitles, QStringList{QStringLiteral("Print Preview")});
        QCOMPARE(pages, 5);
    }
};

QTEST_MAIN(TestReportCommands)
#include "tst_ReportCommands.moc"
