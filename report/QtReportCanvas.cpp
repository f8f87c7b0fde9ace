#include "QtReportCanvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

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

void CQtReportCanvas::DrawText(const std::string& text, const Box& box, TextStyle style)
{
    if (text.empty()) return;
    int flags = 0;
    switch (style) {
    case TextStyle::Left: flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine; break;
    case TextStyle::Right: flags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine; break;
    case TextStyle::Center: flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine; break;
    case TextStyle::Wrap: flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap; break;
    case TextStyle::TopLeft: flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine; break;
    }
    const QRect rect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
    const QString s = QString::fromLatin1(text.data(), static_cast<int>(text.size()));
    painter_.save();
    painter_.setClipRect(rect);
    if (style != TextStyle::Wrap) {
        // A line wider than its box is narrowed to fit rather than cut off:
        // the installed font may run wider than the one the layout was made for.
        const int width = QFontMetrics(painter_.font(), painter_.device()).horizontalAdvance(s);
        if (width > rect.width() && rect.width() > 0) {
            QFont narrow = painter_.font();
            narrow.setStretch(std::max(40, rect.width() * 100 / width));
            painter_.setFont(narrow);
        }
    }
    painter_.drawText(rect, flags, s);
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
