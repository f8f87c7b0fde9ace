// A new setting takes one catalogue row and one line in its page's table, and
// nothing else: the page shows, defaults and stores it, a new configuration
// holds its default, the JSON export and import carry it, the comparison
// names it and the report prints it.
#include "tests/fixtures/PageUnderTest.h"
#include "image/ChannelCsv.h"
#include "image/ConfigText.h"
#include "image/SettingKinds.h"
#include "image/Settings.h"
#include "pages/options/OptionDlg2.h"
#include "pages/signaling/DTMFDlg.h"
#include "pages/SettingBinding.h"
#include "report/ConfigurationReport.h"
#include "tests/fixtures/RandomConfiguration.h"
#include "tests/fixtures/RecordingCanvas.h"

#include <QtTest>

#include <algorithm>
#include <random>

namespace k900::test {

namespace {

constexpr int kHumFilterControl = 1999;
constexpr int kHumFilterByte = 148;  // no setting owns it
const PageMetrics kA4 = PageMetrics::For(9583, 13699, 1200);

// The report's options page, the one after the channel pages, as drawn.
CRecordingCanvas OptionsPage(const CRadioImage& image)
{
    ReportInputs in;
    in.modelText = "QV30DB";
    const CConfigurationReport report(image, in, kA4);
    CRecordingCanvas canvas;
    report.DrawPage(canvas, report.ChannelPageCount() + 1);
    return canvas;
}

// The lines drawn in the free rows under the common options: below the PTT ID
// line, above the title of the ETC. frame, in their column; one a line.
QString MoreLines(const CRecordingCanvas& page)
{
    const auto ptt = std::find_if(page.texts.begin(), page.texts.end(), [](const DrawnText& t) {
        return t.text.find("(BOT)") != std::string::npos || t.text.find("(EOT)") != std::string::npos;
    });
    const DrawnText* etc = page.Find("ETC.");
    if (ptt == page.texts.end() || !etc) return QStringLiteral("(no PTT ID line or ETC. frame)");
    QString lines;
    for (const DrawnText& t : page.texts)
        if (t.box.left == ptt->box.left && t.box.top > ptt->box.top && t.box.top < etc->box.top)
            lines += QString::fromStdString(t.text) + "\n";
    return lines;
}

int HumBits(const CRadioImage& image)
{
    return image.ReadByte(kHumFilterByte) & 0x03;
}

}  // namespace

class TestMadeUpSetting : public QObject {
    Q_OBJECT
private slots:
    void oneRowAndOneLineReachEverything()
    {
        CRadioImage before;
        MakeNewConfiguration(before, kQV30DB);
        const std::size_t textsBefore = OptionsPage(before).texts.size();

        // All that adding the setting takes.
        const AddedSettingRows row("option2", [](const CRadioImage&, std::vector<Setting>& out) {
            out.push_back(Choice({"option2.hum_filter", "Hum Filter", SettingArea::Option2}, {kHumFilterByte, 0, 2},
                                 {"OFF", "50 Hz", "60 Hz"}, "50 Hz"));
        });
        const AddedSettingBinding line("option2", {kHumFilterControl, "option2.hum_filter"});

        // A new configuration holds the default; the page shows it.
        CRadioImage image;
        MakeNewConfiguration(image, kQV30DB);
        QCOMPARE(HumBits(image), 1);
        PageUnderTest<COptionDlg2> f(kQV30DB);
        CDropList* list = List(*f.page, kHumFilterControl);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentText(), QStringLiteral("50 Hz"));
        QVERIFY(list->isVisible());

        // The page stores the choice and shows what the image holds.
        Pick(list, QStringLiteral("60 Hz"));
        f.page->SaveToImage();
        QCOMPARE(HumBits(f.host.image), 2);
        f.host.image.WriteByte(kHumFilterByte, 0);
        f.page->LoadFromImage();
        QCOMPARE(list->currentText(), QStringLiteral("OFF"));

        // The JSON export writes it by name, an import stores it.
        const std::string json = ExportJson(image);
        QVERIFY2(json.find("\"hum_filter\": \"50 Hz\"") != std::string::npos, json.c_str());
        std::string changed = json;
        changed.replace(changed.find("\"hum_filter\": \"50 Hz\""), 21, "\"hum_filter\": \"60 Hz\"");
        CRadioImage imported;
        MakeNewConfiguration(imported, kQV30DB);
        QVERIFY(ImportJson(changed, imported).empty());
        QCOMPARE(HumBits(imported), 2);

        // The comparison names it, no longer as unowned bytes.
        const std::vector<Difference> differences = Compare(image, imported);
        QCOMPARE(differences.size(), std::size_t(1));
        QCOMPARE(DescribeDifference(differences[0]), std::string("option2.hum_filter: 50 Hz -> 60 Hz"));

        // It is no channel setting: the channel CSV has no column for it.
        QVERIFY(ExportChannelsCsv(image).find("Hum") == std::string::npos);

        // The report prints it where the options page has room, and nothing
        // else beside it.
        const CRecordingCanvas page = OptionsPage(imported);
        QCOMPARE(MoreLines(page), QStringLiteral("Hum Filter: 60 Hz\n"));
        QCOMPARE(page.texts.size(), textsBefore + 1);
    }

    // A signaling page takes a new setting the same way: the page shows and
    // stores it, the JSON export carries it by name. (The report's
    // signaling pages print a fixed set of lines.)
    void oneRowAndOneLineOnASignalingPage()
    {
        const AddedSettingRows row("dtmf", [](const CRadioImage&, std::vector<Setting>& out) {
            out.push_back(Choice({"dtmf.hum_filter", "Hum Filter", SettingArea::Dtmf}, {kHumFilterByte, 0, 2},
                                 {"OFF", "50 Hz", "60 Hz"}, "50 Hz"));
        });
        const AddedSettingBinding line("dtmf", {kHumFilterControl, "dtmf.hum_filter"});

        PageUnderTest<CDTMFDlg> f(kQV30DB);
        MakeNewConfiguration(f.host.image, kQV30DB);
        f.page->LoadFromImage();
        CDropList* list = List(*f.page, kHumFilterControl);
        QCOMPARE(list->currentText(), QStringLiteral("50 Hz"));
        QVERIFY(list->isVisible());
        Pick(list, QStringLiteral("OFF"));
        f.page->SaveToImage();
        QCOMPARE(HumBits(f.host.image), 0);
        QVERIFY(ExportJson(f.host.image).find("\"hum_filter\": \"OFF\"") != std::string::npos);
    }

    // Gone again, the page and the report are as before: the report has a
    // line of its own, or leaves out on purpose, every setting of the
    // catalogue's own, whatever their values.
    void withoutTheRowNothingMore()
    {
        CRadioImage image;
        MakeNewConfiguration(image, kQV30DB);
        QCOMPARE(SettingChoices("option2.hum_filter"), std::vector<std::string>{});
        QCOMPARE(MoreLines(OptionsPage(image)), QString());
        std::mt19937 rng(26);
        for (int model = 0; model < kModelCount; ++model) {
            RandomSettings(image, model, rng);
            QCOMPARE(MoreLines(OptionsPage(image)), QString());
        }
        PageUnderTest<COptionDlg2> f(kQV30DB);
        QVERIFY(!FindControl<QWidget>(f.page.get(), kHumFilterControl));
    }
};

}  // namespace k900::test

QTEST_MAIN(k900::test::TestMadeUpSetting)
#include "tst_MadeUpSetting.moc"
