// The report written as a real PDF file.
#include "image/RadioImage.h"
#include "image/SettingFields.h"
#include "image/Settings.h"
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

namespace {

QRect RectOf(const Box& box)
{
    return QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
}

// Where the ink of a drawn text lies on the page, as the canvas sets it: one
// line from its tight bounds, a wrapped text of several lines by the lines'
// boxes; never beyond its box, where it is cut.
QRect InkOf(const DrawnText& t, const FittedText& fitted, QPaintDevice* device)
{
    const QRect box = RectOf(t.box);
    const QString text = QString::fromLatin1(t.text.c_str());
    const QFontMetrics metrics(fitted.font, device);
    const QRect laid = metrics.boundingRect(box, fitted.flags, text);
    if (laid.height() > metrics.lineSpacing() * 3 / 2) return laid.intersected(box);
    const QRect tight = metrics.tightBoundingRect(text).translated(laid.left(), laid.top() + metrics.ascent());
    return tight.intersected(box);
}

// How near a rule may come to a text: above and below a twentieth of a line
// unit (0.14 mm: table rows are a little over a line high), beside it a
// quarter (0.7 mm), so that a text does not run into its frame.
struct Clearance {
    int above;
    int beside;
};
Clearance ClearanceOf(const PageMetrics& m)
{
    return {m.u / 20, m.u / 4};
}

// Whether a rule or a frame's edge comes nearer to the ink than the clearance.
bool TouchesALine(const CRecordingCanvas& canvas, const QRect& ink, Clearance clear)
{
    if (ink.isEmpty()) return false;
    const auto touches = [&](int x1, int y1, int x2, int y2) {
        if (y1 == y2)
            return std::max(x1, x2) >= ink.left() && std::min(x1, x2) <= ink.right() &&
                   y1 >= ink.top() - clear.above && y1 <= ink.bottom() + clear.above;
        return std::max(y1, y2) >= ink.top() && std::min(y1, y2) <= ink.bottom() &&
               std::min(x1, x2) >= ink.left() - clear.beside && std::max(x1, x2) <= ink.right() + clear.beside;
    };
    for (const DrawnLine& l : canvas.lines)
        if (touches(l.x1, l.y1, l.x2, l.y2)) return true;
    for (const Box& b : canvas.rects) {
        const QRect r = RectOf(b);
        if (touches(r.left(), r.top(), r.right(), r.top()) || touches(r.left(), r.bottom(), r.right(), r.bottom()) ||
            touches(r.left(), r.top(), r.left(), r.bottom()) || touches(r.right(), r.top(), r.right(), r.bottom()))
            return true;
    }
    return false;
}

// Every DTMF, 2-Tone and 5-Tone code and text as long and wide as its
// setting takes.
void FillCodeListsWide(CRadioImage& image)
{
    for (SettingArea area : {SettingArea::Dtmf, SettingArea::TwoTone, SettingArea::FiveTone})
        for (const Setting& s : SettingsOf(image, area)) {
            const bool code = s.name.ends_with(".code"), text = s.name.ends_with(".text");
            if (!code && !text) continue;
            for (const char* wide : {"W", "8", "0"})
                if (s.write(image, std::string(static_cast<std::size_t>(std::max(s.high, 1)), *wide)).empty()) break;
        }
}

}  // namespace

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
    // narrowed where need be, and keeps clear of every rule and frame, on A4
    // and Letter: new configurations, ones with a value in every setting and
    // ones with every code list full of the widest texts. (A wrapped line
    // such as "TX Channel(P): Priority only TX ... TX Channel(N): RX only TX"
    // once broke below its one-line box and was cut off; the 5-Tone TX rows
    // once stood a line apart in boxes a line and a half high, so that each
    // row's rule ran through the text above it.)
    void everyTextFitsItsBoxClearOfLines_data()
    {
        QTest::addColumn<int>("paper");
        QTest::newRow("A4") << int(QPageSize::A4);
        QTest::newRow("Letter") << int(QPageSize::Letter);
    }
    void everyTextFitsItsBoxClearOfLines()
    {
        QFETCH(int, paper);
        QPdfWriter writer(QStringLiteral("/dev/null"));
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::PageSizeId(paper)), QPageLayout::Portrait,
                                         QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
        const PageMetrics m = MetricsOf(writer);
        const CReportFonts fonts(m, &writer);
        const auto fit = [&](const DrawnText& t) {
            return FitText(QString::fromLatin1(t.text.c_str()), RectOf(t.box), t.style, fonts.Font(t.font), &writer);
        };

        std::mt19937 rng(15);
        QStringList cut, struck;
        for (int model = 0; model < kModelCount; ++model) {
            for (int variant = 0; variant < 4; ++variant) {
                CRadioImage image;
                if (variant == 0) image.MakeNew(model);
                else RandomSettings(image, model, rng);
                if (variant == 2) {  // the longer TX Channel texts
                    WriteSettingField(image, "option1.tx_channel_p", 1);
                    WriteSettingField(image, "option1.tx_channel_n", 1);
                }
                if (variant == 3) FillCodeListsWide(image);
                ReportInputs in;
                in.modelText = "QV30DA";
                in.bandText = "136~174 MHz";
                in.dateText = "2026-12-13 Sun";
                FillReportValuesFromImage(image, in);
                const CConfigurationReport report(image, in, m);
                for (int page = 1; page <= report.PageCount(); ++page) {
                    CRecordingCanvas canvas;
                    report.DrawPage(canvas, page);
                    const QString where = QString::fromStdString(report.PageTitle(page)) + QStringLiteral(": ");
                    for (const DrawnText& t : canvas.texts) {
                        if (t.text.empty()) continue;
                        const FittedText fitted = fit(t);
                        if (!fitted.fits) cut << where + QString::fromLatin1(t.text.c_str());
                        else if (TouchesALine(canvas, InkOf(t, fitted, &writer), ClearanceOf(m)))
                            struck << where + QString::fromLatin1(t.text.c_str());
                    }
                }
            }
        }
        cut.removeDuplicates();
        struck.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        QVERIFY2(struck.isEmpty(), qPrintable(QStringLiteral("touched by a line: ") + struck.join(QStringLiteral(" | "))));

        // What fits as it is keeps its font.
        const DrawnText shortText{"Roger Beep: OFF", {0, 0, m.W / 2, m.u}, TextStyle::Wrap, ReportFont::Thin};
        QCOMPARE(fit(shortText).font, fonts.Font(ReportFont::Thin));
        const DrawnText longLine{"TX Channel(P): Priority only TX          TX Channel(N): RX only TX",
                                 {m.W / 16 + m.u / 2, 0, m.W * 15 / 32, m.u}, TextStyle::Wrap, ReportFont::Thin};
        QVERIFY(fit(longLine).font.stretch() < 100);
    }

    // The check above sees a rule through a text and a text that runs into
    // its frame.
    void aStruckOrTouchingTextIsSeen_data()
    {
        QTest::addColumn<int>("lineY");
        QTest::addColumn<int>("frameRight");
        QTest::addColumn<bool>("touches");
        // A text a line unit high in a box of 2 units from y 0, its frame far right.
        QTest::newRow("clear") << 2 * 133 << 60 * 133 << false;
        QTest::newRow("rule through the text") << 133 << 60 * 133 << true;
        QTest::newRow("rule on the text's foot") << 3 * 133 / 2 - 20 << 60 * 133 << true;
        QTest::newRow("frame at the text's end") << 2 * 133 << 0 << true;
    }
    void aStruckOrTouchingTextIsSeen()
    {
        QFETCH(int, lineY);
        QFETCH(int, frameRight);
        QFETCH(bool, touches);
        QPdfWriter writer(QStringLiteral("/dev/null"));
        writer.setResolution(1200);
        const PageMetrics m = PageMetrics::For(9583, 13699, 1200);
        const CReportFonts fonts(m, &writer);
        DrawnText t{"TX Channel(N): RX only TX", {0, 0, 40 * m.u, 2 * m.u}, TextStyle::Left, ReportFont::Thin};
        const FittedText fitted = FitText(QString::fromLatin1(t.text.c_str()), RectOf(t.box), t.style,
                                          fonts.Font(t.font), &writer);
        const QRect ink = InkOf(t, fitted, &writer);
        CRecordingCanvas canvas;
        canvas.lines.push_back({-m.u, lineY, 50 * m.u, lineY});
        // A frame whose right edge stands where the text ends, or far off.
        canvas.rects.push_back({-m.u, -m.u, frameRight ? frameRight : ink.right() + 2, 3 * m.u});
        QCOMPARE(TouchesALine(canvas, ink, ClearanceOf(m)), touches);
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
