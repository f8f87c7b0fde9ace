// The channel pages of the report: every group with all its channel slots,
// as many pages as that takes.
#pragma once

#include "PageMetrics.h"
#include "ReportCanvas.h"

#include <vector>

namespace k900 {

class CRadioImage;

// Where a channel page begins: group number (1..16) and slot (1-based).
struct ChannelPageStart {
    int group = 0;
    int slot = 0;
    friend bool operator==(const ChannelPageStart&, const ChannelPageStart&) = default;
};

// The start of every channel page, walking the groups by the rule the pages
// are drawn with. Empty when no group has a capacity.
std::vector<ChannelPageStart> CountChannelPages(const CRadioImage& image, int linesPerPage);

// Draws one channel page from its start, below the page header.
void DrawChannelPage(CReportCanvas& canvas, const CRadioImage& image, const PageMetrics& m,
                     const ChannelPageStart& start);

}  // namespace k900
