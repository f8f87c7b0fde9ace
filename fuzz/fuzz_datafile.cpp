// Opening a data file: the bytes either become the image whole or leave it as
// it was. An image that opened is then decoded by everything that shows it:
// the header, every row of every group with its status line, the option, key
// and signaling pages' values with the channel choosers, and the whole report
// laid out on a canvas that draws nothing, and the export of every setting.
#include "FuzzFile.h"

#include "image/ChannelRef.h"
#include "image/ConfigText.h"
#include "image/KeySettings.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/SettingFields.h"
#include "image/SystemOptions.h"
#include "link/RadioFiles.h"
#include "pages/ReportValues.h"
#include "pages/channels/ChannelRecord.h"
#include "image/DtmfCodes.h"
#include "image/FiveToneCodes.h"
#include "image/TwoToneCodes.h"
#include "image/UserTones.h"
#include "report/ConfigurationReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace k900;

namespace {

[[noreturn]] void Fault(const char* what)
{
    std::fprintf(stderr, "data file fault: %s\n", what);
    std::abort();
}

class CNullCanvas : public CReportCanvas {
public:
    ReportFont SelectFont(ReportFont font) override { return std::exchange(m_font, font); }
    void DrawText(const std::string&, const Box&, TextStyle) override {}
    void DrawRect(const Box&) override {}
    void DrawLine(int, int, int, int) override {}

private:
    ReportFont m_font = ReportFont::Thin;
};

void DecodeChannelPage(const CRadioImage& image)
{
    for (int g = 1; g <= kGroupCount; ++g) {
        (void)image.ReadGroupName(g);
        (void)image.GroupUsed(g);
        for (int c = 0; c < image.GroupCapacity(g); ++c) {
            const ChannelCells cells = DecodeChannel(image, g - 1, c);
            (void)ChannelStatusText(image, g - 1, c, cells[kColSignaling]);
            (void)ReadChannelId(image, g - 1, c);
            (void)image.TestScanBit(g - 1, c);
        }
    }
}

void DecodeOptionPages(const CRadioImage& image)
{
    // The pages' own values beside their bound settings (those the export
    // below reads): the channel choosers and the key functions.
    const int model = image.ModelCode();
    for (const char* name : {"option1.priority_channel", "option1.emergency_channel", "option2.memory_channels[0]",
                             "option2.memory_channels[3]"})
        (void)ChannelOfGlobal(image, ReadSettingField(image, name));
    for (int group : EligibleGroups(image)) (void)ProgrammedChannels(image, group);
    (void)CheckIntervalSeconds(model, ReadSettingField(image, "option2.check_interval"));
    for (const char* key : {"keys.p0", "keys.p3", "keys.up", "keys.down"}) {
        (void)KeyFunctionIndex(ReadSettingField(image, std::string(key) + ".short"));
        (void)KeyFunctionName(ReadSettingField(image, std::string(key) + ".long"));
    }
}

void DecodeSignalingPages(const CRadioImage& image)
{
    // The code lists and the user tones beside the pages' bound settings
    // (those the export below reads).
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        (void)ReadDtmfCode(image, false, k);
        (void)ReadDtmfCode(image, true, k);
    }
    for (int k = 0; k < kTwoToneTxCount; ++k) (void)ReadTwoToneTx(image, k);
    for (int k = 0; k < kTwoToneRxCount; ++k) (void)ReadTwoToneRx(image, k);
    (void)ReadFiveToneSettings(image);
    for (int k = 0; k < kFiveToneTxCount; ++k) {
        const FiveToneCode code = ReadFiveToneCode(image, false, k);
        (void)EditableDigitText(image, k + 1, code.code.size());
    }
    for (int k = 0; k < kFiveToneRxCount; ++k) (void)ReadFiveToneCode(image, true, k);
}

void LayOutReport(const CRadioImage& image)
{
    const int model = image.ModelCode();
    ReportInputs inputs;
    inputs.modelText = ModelName(model);
    inputs.bandText = ModelBandText(model);
    inputs.dateText = "2026-01-01 Thu";
    FillReportValuesFromImage(image, inputs);
    // An A4 page at 1200 dpi, as the PDF writer lays it out.
    const CConfigurationReport report(image, inputs, PageMetrics::For(9583, 13699, 1200));
    CNullCanvas canvas;
    for (int page = 1; page <= report.PageCount(); ++page) {
        (void)report.PageTitle(page);
        report.DrawPage(canvas, page);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CRadioImage image;
    image.MakeNew(kQV30DB);
    const std::vector<std::uint8_t> before(image.ImageData(), image.ImageData() + kImageSize);

    const FileResult file = ReadImageFile(fuzz::ScratchFile(data, size), image);
    if (!file.opened) Fault("the file could not be read");
    if (!file.ok) {
        if (file.reason.empty()) Fault("a refused file has no reason");
        if (!std::equal(before.begin(), before.end(), image.ImageData())) Fault("a refused file changed the image");
        return 0;
    }
    if (size != static_cast<std::size_t>(kImageSize) || !std::equal(data, data + size, image.ImageData()))
        Fault("the image is not the file");

    DecodeChannelPage(image);
    DecodeOptionPages(image);
    DecodeSignalingPages(image);
    LayOutReport(image);
    (void)ExportJson(image);
    return 0;
}
