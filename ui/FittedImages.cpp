/*
 * Scales every inline image of a QTextBrowser's document down to the viewport's width. FitNow
 * walks each fragment of each block, looks up the image's natural size among the document's
 * resources and writes a width and a proportional height into that fragment's image format.
 * CImageFitter, a child object found again by its object name, reruns the pass when the viewport
 * is resized and when a content change adds characters; its fitting_ flag keeps the pass's own
 * format changes from restarting it. FitImagesToWidth creates at most one fitter per browser and
 * fits at once.
 */
#include "FittedImages.h"

#include <algorithm>

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace k900 {

namespace {

// An empty size, when the resource is neither an image nor a pixmap, makes the caller skip that
// picture.
QSize NaturalSize(QTextDocument* document, const QString& name)
{
    const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.canConvert<QImage>()) return resource.value<QImage>().size();
    if (resource.canConvert<QPixmap>()) return resource.value<QPixmap>().size();
    return {};
}

void FitNow(QTextBrowser* browser)
{
    QTextDocument* document = browser->document();
    // The viewport less the document's margins (and a pixel each side for a
    // picture's border).
    const int room = browser->viewport()->width() - 2 * int(document->documentMargin()) - 2;
    // For example a 600 px viewport with a margin of 4 leaves 600 - 8 - 2 = 590; a viewport that
    // narrow or narrower leaves every format untouched.
    if (room <= 0) return;
    QTextCursor cursor(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid()) continue;
            const QSize natural = NaturalSize(document, format.name());
            if (natural.isEmpty()) continue;
            // A picture narrower than room keeps its natural width; one of 1200 x 800 with room
            // 590 gets 590 wide and 800 * 590 / 1200, about 393.3, high.
            const qreal width = std::min<qreal>(natural.width(), room);
            // A picture already at its target width is left alone, so a repeated pass rewrites
            // nothing.
            if (format.width() == width) continue;
            format.setWidth(width);
            format.setHeight(natural.height() * width / natural.width());
            // The cursor selects exactly this fragment, so setCharFormat replaces its format
            // without touching the text around it.
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

const QString kName = QStringLiteral("imageFitter");

class CImageFitter : public QObject {
public:
    explicit CImageFitter(QTextBrowser* browser) : QObject(browser), browser_(browser)
    {
        setObjectName(kName);
        browser->viewport()->installEventFilter(this);
        // Only changes that add characters, such as a newly set text, start a pass; while fitting_
        // is set the pass's own setCharFormat calls are ignored.
        connect(browser->document(), &QTextDocument::contentsChange, this, [this](int, int, int added) {
            if (added > 0 && !fitting_) Fit();
        });
    }
    void Fit()
    {
        fitting_ = true;
        FitNow(browser_);
        fitting_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning the base result lets the resize still reach the viewport.
        if (event->type() == QEvent::Resize) Fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QTextBrowser* browser_;
    bool fitting_ = false;
};

}  // namespace

void FitImagesToWidth(QTextBrowser* browser)
{
    // Looking only among direct children by name keeps repeated calls from stacking fitters; the
    // static_cast relies on that name being set only by CImageFitter.
    auto* fitter = static_cast<CImageFitter*>(browser->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
    if (!fitter) fitter = new CImageFitter(browser);
    fitter->Fit();
}

}  // namespace k900
