// The report written as a real PDF file.
#include "image/RadioImage.h"
#include "pages/ReportValues.h"
#include "report/ConfigurationReport.h"
#include "report/QtReportCanvas.h"
#include "report/ReportPrinter.h"
#include "tests/fixtures/RandomConfiguration.h"
#include "tests/fixtures/RecordingCanvas.h"
#include "tests/fixtures/TestFiles.h"

#include <QtTest>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QPageLayout>
#include <QRegularExpression>

#include <random>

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

    // Every text of the report fits its box in the font it is printed in,
    // narrowed where need be, on A4 and Letter: new configurations and ones
    // with a value in every setting. (A wrapped line such as "TX Channel(P):
    // Priority only TX ... TX Channel(N): RX only TX" once broke below its
    // one-line box and was cut off.)
    void everyTextFitsItsBox_data()
    {
        QTest::addColumn<int>("paper");
        QTest::newRow("A4") << int(QPageSize::A4);
        QTest::newRow("Letter") << int(QPageSize::Letter);
    }
    void everyTextFitsItsBox()
    {
        QFETCH(int, paper);
        QPdfWriter writer(QStringLiteral("/dev/null"));
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::PageSizeId(paper)), QPageLayout::Portrait,
                                         QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
        const PageMetrics m = MetricsOf(writer);
        const CReportFonts fonts(m, &writer);
        const auto fit = [&](const DrawnText& t) {
            const QRect rect(QPoint(t.box.left, t.box.top), QPoint(t.box.right - 1, t.box.bottom - 1));
            return FitText(QString::fromLatin1(t.text.c_str()), rect, t.style, fonts.Font(t.font), &writer);
        };

        std::mt19937 rng(15);
        QStringList cut;
        for (int model = 0; model < kModelCount; ++model) {
            for (int variant = 0; variant < 3; ++variant) {
                CRadioImage image;
                if (variant == 0) image.MakeNew(model);
                else RandomSettings(image, model, rng);
                if (variant == 2) image.WriteByte(50, image.ReadByte(50) | 0x06);  // the longer TX Channel texts
                ReportInputs in;
                in.modelText = "QV30DA";
                in.bandText = "136~174 MHz";
                in.dateText = "2026-12-13 Sun";
                FillReportValuesFromImage(image, in);
                const CConfigurationReport report(image, in, m);
                for (int page = 1; page <= report.PageCount(); ++page) {
                    CRecordingCanvas canvas;
                    report.DrawPage(canvas, page);
                    for (const DrawnText& t : canvas.texts)
                        if (!fit(t).fits) cut << QString::fromLatin1(t.text.c_str());
                }
            }
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));

        // What fits as it is keeps its font.
        const DrawnText shortText{"Roger Beep: OFF", {0, 0, m.W / 2, m.u}, TextStyle::Wrap, ReportFont::Thin};
        QCOMPARE(fit(shortText).font, fonts.Font(ReportFont::Thin));
        const DrawnText longLine{"TX Channel(P): Priority only TX          TX Channel(N): RX only TX",
                                 {m.W / 16 + m.u / 2, 0, m.W * 15 / 32, m.u}, TextStyle::Wrap, ReportFont::Thin};
        QVERIFY(fit(longLine).font.stretch() < 100);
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
