/*
 * Imports a CHIRP-layout CSV text into the image and reports the outcome on standard error. It
 * reads --group and --skip-unfit into the import options. When the import reports problems, it
 * prints the left-out rows, the problems and a hint, and returns kExitDataError. Otherwise it
 * prints warnings, left-out rows and a channel count.
 */
#include "ChirpChannels.h"

#include "Commands.h"

#include "image/ChirpCsv.h"
#include "image/RadioImage.h"

#include <cstdio>

namespace k900::cli {

namespace {

void PrintList(const std::string& path, const std::vector<CsvProblem>& problems, const char* lead = "")
{
    for (const CsvProblem& p : problems)
        std::fprintf(stderr, "%s: %s%s\n", path.c_str(), lead, DescribeCsvProblem(p).c_str());
}

}  // namespace

int ImportChirpChannels(const Args& args, const std::string& path, const std::string& text, CRadioImage& image)
{
    ChirpImportOptions options;
    options.skipUnfit = args.Has("--skip-unfit");
    if (args.Has("--group")) {
        const std::string group = args.Value("--group");
        // The group stays 0 unless the text is one or two digits, so the range check rejects the
        // rest: "7" gives 7, while "007" and "-1" stay 0.
        options.group = 0;
        if (group.size() <= 2 && !group.empty() && group.find_first_not_of("0123456789") == std::string::npos)
            options.group = std::stoi(group);
        if (options.group < 1 || options.group > kGroupCount) {
            PrintError("--group takes a group number 1.." + std::to_string(kGroupCount) + ", not \"" + group + "\"");
            return kExitUsage;
        }
    }
    const ChirpImport result = ImportChirpCsv(text, image, options);
    // Problems outweigh warnings: when there are problems, the warnings are not printed.
    if (!result.problems.empty()) {
        PrintList(path, result.leftOut, "left out: ");
        PrintList(path, result.problems);
        PrintError(options.skipUnfit ? "nothing written" : "nothing written: correct the rows above, or give --skip-unfit "
                                                           "to import the rows that fit");
        return kExitDataError;
    }
    PrintList(path, result.warnings);
    PrintList(path, result.leftOut, "left out: ");
    // Prints, for example, "list.csv: 12 channels into group 3"; a group of 0 is shown as is when
    // --group was not given.
    std::fprintf(stderr, "%s: %d channels into group %d%s\n", path.c_str(), result.channels, options.group,
                 result.leftOut.empty() ? "" : ", the rows above left out");
    return kExitOk;
}

}  // namespace k900::cli
