// The manual window's pictures are scaled down to its width, and back up to
// their own size when it is widened.
#include "ui/FittedImages.h"

#include <QtTest>
#include <QImage>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFragment>
#include <QTextImageFormat>

using namespace k900;

namespace {

// The widths the document gives its pictures, in document order.
QList<qreal> ImageWidths(const QTextDocument& document)
{
    QList<qreal> widths;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
            if (format.isValid()) widths << format.width();
        }
    return widths;
}

}  // namespace

class TestFittedImages : public QObject {
    Q_OBJECT
private slots:
    void picturesFitTheViewport()
    {
        QTemporaryDir dir;
        QImage(1000, 300, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("wide.png")));
        QImage(200, 100, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("small.png")));
        QTextBrowser browser;
        browser.resize(640, 560);
        FitImagesToWidth(&browser);
        browser.setSearchPaths({dir.path()});
        browser.setHtml(QStringLiteral("<p>Text</p><img src=\"wide.png\"/><p>More</p><img src=\"small.png\"/>"));
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));

        const int room = browser.viewport()->width() - 2 * int(browser.document()->documentMargin());
        QList<qreal> widths = ImageWidths(*browser.document());
        QCOMPARE(widths.size(), 2);
        QVERIFY2(widths[0] <= room && widths[0] > room - 10, qPrintable(QString::number(widths[0])));
        QCOMPARE(widths[1], 200.0);  // what fits keeps its size

        browser.resize(1200, 560);
        QTRY_COMPARE(ImageWidths(*browser.document()).value(0), 1000.0);
    }
};

QTEST_MAIN(TestFittedImages)
#include "tst_FittedImages.moc"
