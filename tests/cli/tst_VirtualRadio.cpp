// The virtual radio's own memory is a configuration like any dealer's: its
// channels show, export and import as they are, on every model, and the
// README's walk through (read a radio into fleet.qvd, its channels to a CSV
// plan and back) gives the same bytes.
#include "image/ChannelCsv.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "link/RadioResponder.h"
#include "tests/fixtures/ToolUnderTest.h"

#include <QtTest>

#include <cstring>

using namespace k900;
using namespace k900::test;

class TestVirtualRadio : public QObject {
    Q_OBJECT
private slots:
    void soundChannelsOnEveryModel_data()
    {
        QTest::addColumn<int>("model");
        for (int model = 0; model < kModelCount; ++model)
            QTest::newRow(ModelName(model).c_str()) << model;
    }
    void soundChannelsOnEveryModel()
    {
        QFETCH(int, model);
        CRadioResponder radio;
        radio.MakeNew(model, 0x19);
        CRadioImage image;
        image.CopyIn(radio.memory.data(), 0, 0, kImageSize);
        std::vector<CsvProblem> unshown;
        const std::string plan = ExportChannelsCsv(image, &unshown);
        QVERIFY2(unshown.empty(), unshown.empty() ? "" : DescribeCsvProblem(unshown.front()).c_str());
        QVERIFY2(plan.find("bytes") == std::string::npos, plan.c_str());
        // Four rows below the comment and the header, the first at 146 or 440 MHz.
        QCOMPARE(std::count(plan.begin(), plan.end(), '\n'), std::ptrdiff_t(2 + 4));
        QVERIFY(plan.find(model == kQV30DA || model == kQV30DB || model == kQV30NA ? ",CH 1,146.00000," : ",CH 1,440.00000,") != std::string::npos);

        CRadioImage back;
        back.CopyIn(radio.memory.data(), 0, 0, kImageSize);
        const std::vector<CsvProblem> problems = ImportChannelsCsv(plan, back);
        QVERIFY2(problems.empty(), problems.empty() ? "" : DescribeCsvProblem(problems.front()).c_str());
        QCOMPARE(std::memcmp(back.ImageData(), image.ImageData(), kImageSize), 0);
    }

    void theReadmesFleetFileGoesThroughCsvAndBack()
    {
        CToolUnderTest tool(QStringLiteral(K900_TOOL_PATH));
        CRadioResponder radio;   // what `k900 read` brings from `k900 radio-sim`
        radio.MakeNew(kQV30DB, 0x19);
        QVERIFY(CToolUnderTest::WriteFile(tool.Path("fleet.qvd"),
                                          QByteArray(reinterpret_cast<const char*>(radio.memory.data()), kImageSize)));
        const ToolRun exported = tool.Run({"channels", tool.Path("fleet.qvd"), "--output", tool.Path("plan.csv")});
        QCOMPARE(exported.exitCode, 0);
        QVERIFY2(exported.errors.isEmpty(), qPrintable(exported.errors));
        const ToolRun imported = tool.Run({"channels", tool.Path("fleet.qvd"), "--import", tool.Path("plan.csv"),
                                           "--output", tool.Path("again.qvd")});
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(CToolUnderTest::ReadAll(tool.Path("again.qvd")), CToolUnderTest::ReadAll(tool.Path("fleet.qvd")));
    }
};

QTEST_GUILESS_MAIN(TestVirtualRadio)
#include "tst_VirtualRadio.moc"
