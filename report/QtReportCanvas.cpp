#include "QtReportCanvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace k900 {

namespace {

QFont MakeFont(const QString& family, int lineHeight, int weight, QPaintDevice* device)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    // The light weight asked for prints as plain text where the font has no
    // thin face; a font that has one would print too faint to read.
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    // The height is that of a whole line (ascent and descent), as the
    // report's layout counts it; find the pixel size that gives it.
    font.setPixelSize(1000);
    const QFontMetricsF metrics(font, device);
    const qreal line = metrics.ascent() + metrics.descent();
    font.setPixelSize(std::max(1, qRound(lineHeight * 1000.0 / (line > 0 ? line : 1000.0))));
    return font;
}

}  // namespace

QString CReportFonts::Family()
{
    const QStringList installed = QFontDatabase::families();
    for (const char* name : {"Tahoma", "Verdana", "DejaVu Sans", "Liberation Sans", "Arial"})
        if (installed.contains(QLatin1String(name), Qt::CaseInsensitive)) return QLatin1String(name);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

CReportFonts::CReportFonts(const PageMetrics& m, QPaintDevice* device)
{
    const QString family = Family();
    fonts_[static_cast<int>(ReportFont::Title)] = MakeFont(family, m.h24, 700, device);
    fonts_[static_cast<int>(ReportFont::Medium)] = MakeFont(family, m.h12, 700, device);
    fonts_[static_cast<int>(ReportFont::Bold)] = MakeFont(family, m.u, 700, device);
    fonts_[static_cast<int>(ReportFont::Thin)] = MakeFont(family, m.u, 100, device);
}

CQtReportCanvas::CQtReportCanvas(QPainter& painter, const CReportFonts& fonts) : painter_(painter), fonts_(fonts)
{
    painter_.setFont(fonts_.Font(current_));
    painter_.setPen(QPen(Qt::black, 0));
    painter_.setBrush(Qt::NoBrush);
}

ReportFont CQtReportCanvas::SelectFont(ReportFont font)
{
    const ReportFont previous = current_;
    current_ = font;
    painter_.setFont(fonts_.Font(font));
    return previous;
}

FittedText FitText(const QString& text, const QRect& rect, TextStyle style, const QFont& font, QPaintDevice* device)
{
    FittedText fitted{font, 0, true};
    switch (style) {
    case TextStyle::Left: fitted.flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine; break;
    case TextStyle::Right: fitted.flags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine; break;
    case TextStyle::Center: fitted.flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine; break;
    case TextStyle::Wrap: fitted.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap; break;
    case TextStyle::TopLeft: fitted.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine; break;
    }
    if (rect.width() <= 0 || rect.height() <= 0) return fitted;
    const auto fitsWith = [&](const QFont& f) {
        const QFontMetrics metrics(f, device);
        if (style != TextStyle::Wrap) return metrics.horizontalAdvance(text) <= rect.width();
        // One line always fits the height: the box is a line unit high, the
        // font's line may round a pixel over it.
        const QRect needed = metrics.boundingRect(rect, fitted.flags, text);
        return needed.height() <= std::max(rect.height(), metrics.lineSpacing()) && needed.width() <= rect.width();
    };
    if (fitsWith(font)) return fitted;
    constexpr int kNarrowest = 40;
    // Narrower by a twentieth at a time: a font's stretch is not exactly
    // proportional to its width.
    for (int stretch = 95; stretch >= kNarrowest; stretch -= 5) {
        fitted.font.setStretch(stretch);
        if (fitsWith(fitted.font)) return fitted;
    }
    fitted.fits = false;
    return fitted;
}

void CQtReportCanvas::DrawText(const std::string& text, const Box& box, TextStyle style)
{
    if (text.empty()) return;
    const QRect rect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
    const QString s = QString::fromLatin1(text.data(), static_cast<int>(text.size()));
    const FittedText fitted = FitText(s, rect, style, painter_.font(), painter_.device());
    painter_.save();
    painter_.setClipRect(rect);
    painter_.setFont(fitted.font);
    painter_.drawText(rect, fitted.flags, s);
    painter_.restore();
}

void CQtReportCanvas::DrawRect(const Box& box)
{
    painter_.drawRect(QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)));
}

void CQtReportCanvas::DrawLine(int x1, int y1, int x2, int y2)
{
    painter_.drawLine(x1, y1, x2, y2);
}

}  // namespace k900
