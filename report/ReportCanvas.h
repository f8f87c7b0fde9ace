// The surface the report draws on: fonts, text in a box, rectangles, lines.
// The printer, the preview and the PDF writer draw through a QPainter canvas;
// tests record what was drawn where.
#pragma once

#include <string>

namespace k900 {

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The report's four fonts.
enum class ReportFont { Title, Medium, Bold, Thin };

enum class TextStyle {
    Left,     // one line, centred vertically, left-aligned
    Right,    // one line, centred vertically, right-aligned
    Center,   // one line, centred both ways
    Wrap,     // from the top left, lines broken at the box edge
    TopLeft,  // from the top left, one line, not wrapped
};

class CReportCanvas {
public:
    virtual ~CReportCanvas() = default;
    // Selects a font and returns the one selected before.
    virtual ReportFont SelectFont(ReportFont font) = 0;
    // Text is Latin-1, as the radio stores it. Drawing is clipped to the box.
    virtual void DrawText(const std::string& text, const Box& box, TextStyle style) = 0;
    virtual void DrawRect(const Box& box) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
};

}  // namespace k900
