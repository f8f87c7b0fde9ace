// The lengths every report page is laid out with, in device pixels.
#pragma once

namespace k900 {

struct PageMetrics {
    int W = 0;    // printable width
    int H = 0;    // printable height
    int ppi = 0;  // pixels per inch, vertical
    int u = 0;    // line unit: 8 points
    int h12 = 0;  // 12 points
    int h24 = 0;  // 24 points
    int L = 0;    // lines per channel page

    // The lowest a page's content reaches: half a line above the footer's
    // page number, which fills the last line unit of the page.
    int ContentBottom() const { return H - u - u / 2; }

    static PageMetrics For(int width, int height, int pixelsPerInch)
    {
        PageMetrics m;
        m.W = width;
        m.H = height;
        m.ppi = pixelsPerInch;
        m.u = pixelsPerInch * 8 / 72;
        m.h12 = pixelsPerInch * 12 / 72;
        m.h24 = pixelsPerInch * 24 / 72;
        const int line = static_cast<int>(m.u * 1.1);
        m.L = line > 0 ? (height * 5 / 6) / line - 1 : 0;
        return m;
    }
};

}  // namespace k900
