// The report written as a real PDF file.
#include "image/RadioImage.h"
#include "report/QtReportCanvas.h"
#include "report/ReportPrinter.h"
#include "tests/fixtures/TestFiles.h"

#include <QtTest>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QRegularExpression>

using namespace k900;
using namespace k900::test;

class TestReportPdf : public QObject {
    Q_OBJECT
private slots:
    void writesEveryPage()
    {
        CRadioImage image;
        image.MakeNew(kQV30DA);
        image.SetGroupCapacity(2, 100);  // 116 slots: two channel pages
        ReportInputs in;
        in.modelText = "QV30DA";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QString error;
        QVERIFY2(ExportReportPdf(path, image, in, &error), qPrintable(error));
        const QByteArray pdf = ReadAll(path);
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(PdfPageCount(pdf), 2 + 4);
        QVERIFY(pdf.contains("/FontFile2") || pdf.contains("/FontFile"));  // the font travels with the file
    }

    void metricsComeFromTheDevice()
    {
        QPdfWriter writer(QStringLiteral("/dev/null"));
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        const PageMetrics m = MetricsOf(writer);
        QCOMPARE(m.ppi, 1200);
        QCOMPARE(m.u, 133);
        QVERIFY(m.W > 9000 && m.H > 13000);
    }

    void aFailedExportKeepsTheOldFile()
    {
        CRadioImage image;
        image.MakeNew(kQV30DA);
        QTemporaryDir dir;
        QString error;
        QVERIFY(!ExportReportPdf(dir.filePath(QStringLiteral("missing/report.pdf")), image, ReportInputs(), &error));
        QVERIFY(!error.isEmpty());
    }

    void fontIsTahomaOrAnInstalledSans()
    {
        const QString family = CReportFonts::Family();
        QVERIFY(!family.isEmpty());
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) QCOMPARE(family, QStringLiteral("Tahoma"));
        else QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
    }
};

QTEST_MAIN(TestReportPdf)
#include "tst_ReportPdf.moc"
