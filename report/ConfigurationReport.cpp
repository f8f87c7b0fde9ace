/*
 * Lays out the configuration report's pages: the channel page starts are counted once when the
 * report is built, and four fixed section pages follow them. DrawPage puts each page in the same
 * frame, with a header (model, date, band, title) and a footer with the page count, then picks the
 * body by page number. PageTitle uses the same numbering, so the two switches must change
 * together.
 */
#include "ConfigurationReport.h"

#include "OptionsSection.h"
#include "SignalingSections.h"

#include <cstdio>
#include <ctime>

namespace k900 {

// The modulo keeps the weekday index in 0..6 even if tm_wday is out of range; for example, -1
// becomes 6, "Sat", and 8 becomes 1, "Mon".
std::string DateText(const std::tm& date)
{
    // Not strftime's %a: that is the locale's weekday, in the locale's
    // encoding, where the report and the status bar want the English one.
    static const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %s", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday,
                  kWeekdays[((date.tm_wday % 7) + 7) % 7]);
    return buf;
}

std::string CurrentDateText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX reentrant form: it writes into the caller's struct rather than a
    // shared static one.
    localtime_r(&now, &local);
    return DateText(local);
}

// The channel page starts are counted here, once; PageCount, ChannelPageCount and DrawPage all
// read this vector. The image and inputs are held by reference, so they must outlive the report.
CConfigurationReport::CConfigurationReport(const CRadioImage& image, const ReportInputs& inputs,
                                           const PageMetrics& metrics)
    : image_(image), inputs_(inputs), m_(metrics), channelPages_(CountChannelPages(image, metrics.L))
{
}

// With three channel pages, pages 1..3 are "Channel Information", page 4 is "System Option and Key
// Setting", page 7 is "5-Tone", and any other number gives an empty title.
std::string CConfigurationReport::PageTitle(int page) const
{
    const int n = ChannelPageCount();
    if (page >= 1 && page <= n) return "Channel Information";
    switch (page - n) {
    case 1: return "System Option and Key Setting";
    case 2: return "DTMF";
    case 3: return "2-Tone";
    case 4: return "5-Tone";
    default: return {};
    }
}

// The header fields use the thin font and the title uses the title font. The caller's font is
// restored afterwards, so the section drawing starts with the font it had.
void CConfigurationReport::DrawHeader(CReportCanvas& canvas, const std::string& title) const
{
    const int W = m_.W, H = m_.H, u = m_.u;
    const ReportFont previous = canvas.SelectFont(ReportFont::Thin);
    canvas.DrawText("Model: " + inputs_.modelText, {W / 32, H / 64, W / 4, H / 64 + u}, TextStyle::Left);
    canvas.DrawText("Date: " + inputs_.dateText, {W / 2, H / 64, 15 * W / 16, H / 64 + m_.h12}, TextStyle::Right);
    canvas.DrawText("Frequency: " + inputs_.bandText, {W / 32, H / 64 + 2 * u, W / 4, H / 64 + 3 * u},
                    TextStyle::Left);
    canvas.SelectFont(ReportFont::Title);
    canvas.DrawText(title, {W / 16, H / 16, 15 * W / 16, H / 16 + m_.h24}, TextStyle::Center);
    canvas.SelectFont(previous);
}

// Centred in the page's last line unit, for example "5 / 7". The content stops half a line above
// it.
void CConfigurationReport::DrawFooter(CReportCanvas& canvas, int page) const
{
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", page, PageCount());
    const ReportFont previous = canvas.SelectFont(ReportFont::Thin);
    canvas.DrawText(text, {0, m_.H - m_.u, m_.W, m_.H}, TextStyle::Center);
    canvas.SelectFont(previous);
}

void CConfigurationReport::DrawPage(CReportCanvas& canvas, int page) const
{
    // A page number outside 1..PageCount() draws nothing, not even the frame.
    if (page < 1 || page > PageCount()) return;
    DrawHeader(canvas, PageTitle(page));
    const int n = ChannelPageCount();
    if (page <= n) {
        // Pages are 1-based and the vector is 0-based.
        DrawChannelPage(canvas, image_, m_, channelPages_[page - 1]);
    } else {
        switch (page - n) {
        case 1: DrawOptionsSection(canvas, image_, inputs_, m_); break;
        case 2: PrintDtmfSection(canvas, image_, m_); break;
        case 3: Print2ToneSection(canvas, image_, inputs_, m_); break;
        case 4: Print5ToneSection(canvas, image_, inputs_, m_); break;
        }
    }
    DrawFooter(canvas, page);
}

}  // namespace k900
