// Boxes of the option and signaling pages: lengths in line units below the
// page header, all integer arithmetic.
#pragma once

#include "PageMetrics.h"
#include "ReportCanvas.h"
#include "image/Printf.h"

#include <algorithm>
#include <string>

namespace k900 {

struct SectionGeometry {
    int x0, x1, xm, y0, yb, u;

    // rows: the line units the section reaches below yb. A page too short
    // for them below H / 6 (Letter) starts the section higher, so that it
    // ends half a line above the footer's page number; never higher than the
    // page title.
    SectionGeometry(const PageMetrics& m, int ybExtra, int rows = 0)
        : x0(m.W / 16), x1(m.W * 15 / 16), xm(m.W / 2), y0(Top(m, ybExtra, rows)), yb(y0 + ybExtra), u(m.u)
    {
    }
    static int Top(const PageMetrics& m, int ybExtra, int rows)
    {
        const int fits = m.ContentBottom() - ybExtra - rows * m.u;
        return std::max(m.H / 16 + m.h24, std::min(m.H / 6, fits));
    }
    // n line units, a fraction truncated after the multiplication.
    int U(double n) const { return static_cast<int>(n * u); }
    // From x a to b, rows c..d: y0 + c u down to yb + d u.
    Box Rows(int a, int b, double c, double d) const { return {a, y0 + U(c), b, yb + U(d)}; }
    // From x a to b, rows c..d counted from yb.
    Box RowsFromYb(int a, int b, double c, double d) const { return {a, yb + U(c), b, yb + U(d)}; }
};

}  // namespace k900
