// The configuration report: the channel pages, then "System Option and Key
// Setting", "DTMF", "2-Tone" and "5-Tone", each in the page frame (header,
// title, footer "page / pages").
#pragma once

#include "ChannelSection.h"
#include "PageMetrics.h"
#include "ReportCanvas.h"
#include "ReportInputs.h"

#include <ctime>
#include <string>
#include <vector>

namespace k900 {

class CRadioImage;

// The local date and time as the report's header and the status bar show it:
// "%Y-%m-%d %a", in English whatever the user's locale.
std::string CurrentDateText();
std::string DateText(const std::tm& date);

class CConfigurationReport {
public:
    CConfigurationReport(const CRadioImage& image, const ReportInputs& inputs, const PageMetrics& metrics);

    int PageCount() const { return static_cast<int>(channelPages_.size()) + 4; }
    int ChannelPageCount() const { return static_cast<int>(channelPages_.size()); }
    const std::vector<ChannelPageStart>& ChannelPages() const { return channelPages_; }
    std::string PageTitle(int page) const;
    // Draws page 1..PageCount().
    void DrawPage(CReportCanvas& canvas, int page) const;

private:
    void DrawHeader(CReportCanvas& canvas, const std::string& title) const;
    void DrawFooter(CReportCanvas& canvas, int page) const;

    const CRadioImage& image_;
    const ReportInputs& inputs_;
    PageMetrics m_;
    std::vector<ChannelPageStart> channelPages_;
};

}  // namespace k900
