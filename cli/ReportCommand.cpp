// k900 report: the configuration report of a data file as a PDF file.
#include "Commands.h"

#include "image/Models.h"
#include "image/RadioImage.h"
#include "link/RadioFiles.h"
#include "pages/ReportValues.h"
#include "report/ConfigurationReport.h"
#include "report/ReportPrinter.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdio>

namespace k900::cli {

int RunReport(const Args& args)
{
    const std::string output = args.Value("--output");
    if (args.positional.size() != 1 || output.empty()) {
        PrintError("usage: k900 report FILE.qvd --output FILE.pdf");
        return kExitUsage;
    }
    CRadioImage image;
    if (const int status = OpenDataFile(args.positional.front(), image); status != kExitOk) return status;

    // A PDF needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "k900";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // Qt took the user's locale; the report's numbers use a point

    const int model = image.ModelCode();
    ReportInputs inputs;
    inputs.modelText = ModelName(model);
    inputs.bandText = ModelBandText(model);
    inputs.dateText = CurrentDateText();
    FillReportValuesFromImage(image, inputs);

    QString error;
    if (!ExportReportPdf(QString::fromStdString(output), image, inputs, &error)) {
        PrintError("Fail to save! " + output + ": " + error.toStdString());
        return kExitFailed;
    }
    std::fprintf(stderr, "Report written to %s\n", output.c_str());
    return kExitOk;
}

}  // namespace k900::cli
