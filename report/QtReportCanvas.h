// The report canvas on a QPainter: printer, preview and PDF writer.
#pragma once

#include "PageMetrics.h"
#include "ReportCanvas.h"

#include <QFont>

class QPainter;
class QPaintDevice;
class QRect;
class QString;

namespace k900 {

// The report's fonts for a device: "Tahoma" where it is installed, else a
// sans-serif font of the machine, sized so that a line of text is the given
// height in device pixels.
class CReportFonts {
public:
    CReportFonts(const PageMetrics& m, QPaintDevice* device);
    const QFont& Font(ReportFont role) const { return fonts_[static_cast<int>(role)]; }
    static QString Family();

private:
    QFont fonts_[4];
};

// How a text is set in its box: the drawing flags of its style and the font,
// narrowed where the text would not fit at full width (the installed font
// may run wider than the one the layout was made for). A wrapped text is
// narrowed until its lines fit the box's height, so that a value never ends
// below the box where it is cut off. fits: false when even the narrowest
// font does not fit.
struct FittedText {
    QFont font;
    int flags = 0;
    bool fits = true;
};
FittedText FitText(const QString& text, const QRect& rect, TextStyle style, const QFont& font, QPaintDevice* device);

class CQtReportCanvas : public CReportCanvas {
public:
    CQtReportCanvas(QPainter& painter, const CReportFonts& fonts);

    ReportFont SelectFont(ReportFont font) override;
    void DrawText(const std::string& text, const Box& box, TextStyle style) override;
    void DrawRect(const Box& box) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;

private:
    QPainter& painter_;
    const CReportFonts& fonts_;
    ReportFont current_ = ReportFont::Thin;
};

}  // namespace k900
