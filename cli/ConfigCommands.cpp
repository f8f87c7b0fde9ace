// k900 info, export, import, diff and channels: a configuration in words.
#include "Commands.h"
#include "ChirpChannels.h"

#include "image/ChannelCsv.h"
#include "image/ChirpCsv.h"
#include "image/ConfigText.h"
#include "image/ImageCheck.h"
#include "image/Models.h"
#include "image/RadioImage.h"
#include "image/Settings.h"
#include "link/RadioFiles.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <map>

namespace k900::cli {

namespace {

// Only the exact lowercase suffix counts, so "a.JSON" is handled as a data file, and a path
// shorter than five characters is never JSON.
bool IsJsonPath(const std::string& path)
{
    return path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

// Reads a JSON configuration; a file larger than any configuration is
// refused after reading just past the limit.
bool ReadJsonFile(const std::string& path, CRadioImage& image, std::vector<TextProblem>& problems, std::string& error,
                  int* status = nullptr)
{
    std::vector<std::uint8_t> bytes;
    const FileResult file = ReadFileBytes(path, bytes, kMaxConfigTextSize);
    // The status is set before any check: kExitDataError once the bytes were read, so a file that
    // is too large or has bad values is a data error, and InputStatus decides only for a file that
    // could not be read.
    if (status) *status = file.ok ? kExitDataError : InputStatus(file);
    if (!file.ok) {
        // The error text is filled only here, and callers rely on that to tell an unreadable file
        // from one with bad contents.
        error = "Fail to open this file! " + path + ": " + std::strerror(file.error);
        return false;
    }
    if (bytes.size() > kMaxConfigTextSize) {
        // The size in MiB comes from integer division, so it is rounded down. The problem has an
        // empty path, so PrintProblems prints it as "PATH: reason".
        problems = {{"", "the file is larger than " + std::to_string(kMaxConfigTextSize / (1024 * 1024)) +
                             " MiB; no configuration is that large"}};
        return false;
    }
    // The image is taken as loaded only when ImportJson reports no problem at all.
    problems = ImportJson(std::string(bytes.begin(), bytes.end()), image);
    return problems.empty();
}

void PrintProblems(const std::string& path, const std::vector<TextProblem>& problems)
{
    // Each line reads "PATH: SETTING: reason", or "PATH: reason" when the problem names no
    // setting. Each line is clipped because it may quote a long value.
    for (const TextProblem& p : problems)
        std::fprintf(stderr, "%s\n", ClipMessage(path + ": " + p.path + (p.path.empty() ? "" : ": ") + p.reason).c_str());
}

// Either side of a diff: a data file or a JSON export. kExitOk, or the
// status after saying why not.
int LoadConfiguration(const std::string& path, CRadioImage& image)
{
    // The suffix chooses the reader. A JSON file that cannot be read keeps its InputStatus, and
    // bad contents give kExitDataError.
    if (IsJsonPath(path)) {
        std::vector<TextProblem> problems;
        std::string error;
        int status = kExitOk;
        if (ReadJsonFile(path, image, problems, error, &status)) return kExitOk;
        if (!error.empty()) PrintError(error);
        PrintProblems(path, problems);
        return status;
    }
    return OpenDataFile(path, image);
}

int WriteText(const std::string& path, const std::string& text)
{
    // SaveOutput sends "-" to standard output, which is how the callers below default to it.
    return SaveOutput(path, text.data(), text.size());
}

const std::map<std::string, SettingArea>& AreaNames()
{
    // The map is built once, on the first call. Because std::map is ordered, the list of areas in
    // the diff's error comes out sorted: channels, dtmf, five_tone, groups, header, keys, option1,
    // option2, two_tone, user_tones.
    static const std::map<std::string, SettingArea> names{
        {"header", SettingArea::Header},   {"groups", SettingArea::Groups},   {"channels", SettingArea::Channels},
        {"option1", SettingArea::Option1}, {"option2", SettingArea::Option2}, {"keys", SettingArea::Keys},
        {"dtmf", SettingArea::Dtmf},       {"two_tone", SettingArea::TwoTone}, {"five_tone", SettingArea::FiveTone},
        {"user_tones", SettingArea::UserTones}};
    return names;
}

std::string ValueText(const CRadioImage& image, const std::string& name)
{
    // Only settings of the Header area are searched. An unknown name gives an empty string, while
    // a known setting with no value gives "(unknown)".
    for (const Setting& s : SettingsOf(image, SettingArea::Header))
        if (s.name == name) return ValueOf(s, image).value_or("(unknown)");
    return {};
}

// A data file made from text must be one that write and the window's Save
// take: they refuse a group with slots but no channel.
int RefuseEmptyGroup(const std::string& source, const CRadioImage& image)
{
    // Only the result 100 from HasEmptyGroup leads to the refusal; any other result lets the image
    // through.
    if (image.HasEmptyGroup() != 100) return kExitOk;
    // Only the first group that has slots and no channel is named, and it is named by its
    // zero-based index, so group 1 shows as groups[0]. The status is kExitDataError even if this
    // loop finds none.
    for (int g = 1; g <= kGroupCount; ++g) {
        if (image.GroupCapacity(g) == 0 || image.GroupUsed(g) != 0) continue;
        PrintError(source + ": groups[" + std::to_string(g - 1) + "] has " + std::to_string(image.GroupCapacity(g)) +
                   " slots and no channel: The empty group exists. Give it a channel or no slots; nothing written");
        break;
    }
    return kExitDataError;
}

}  // namespace

int RunInfo(const Args& args)
{
    if (args.positional.size() != 1) {
        PrintError("usage: k900 info FILE.qvd");
        return kExitUsage;
    }
    CRadioImage image;
    // LoadConfiguration also accepts a JSON export here, whatever the usage line says.
    if (const int status = LoadConfiguration(args.positional.front(), image); status != kExitOk) return status;
    const int model = image.ModelCode();
    const std::string band = ModelBandText(model);
    // The temporary string built for the band lives until the end of the printf statement, so its
    // c_str() stays valid. The parentheses appear only when ModelBandText gives text.
    std::printf("Model: %s%s\n", ValueText(image, "model").c_str(), band.empty() ? "" : (" (" + band + ")").c_str());
    std::printf("Firmware: %s\n", ValueText(image, "firmware").c_str());
    std::printf("Signaling types: %s\n", ValueText(image, "signaling_types").c_str());
    int groups = 0;
    // Each group with a nonzero capacity adds one; for example, capacities 10, 0 and 5 count as 2
    // groups.
    for (int g = 1; g <= kGroupCount; ++g) groups += image.GroupCapacity(g) != 0;
    std::printf("Groups: %d, %d of %d channel slots\n", groups, image.TotalCapacity(), kChannelSlots);
    for (int g = 1; g <= kGroupCount; ++g) {
        if (image.GroupCapacity(g) == 0) continue;
        std::printf("  %2d %-8s %3d slots, %3d channels\n", g, image.ReadGroupName(g).c_str(), image.GroupCapacity(g),
                    image.GroupUsed(g));
    }
    return kExitOk;
}

int RunExport(const Args& args)
{
    if (args.positional.size() != 1) {
        PrintError("usage: k900 export FILE.qvd [--output FILE.json]");
        return kExitUsage;
    }
    CRadioImage image;
    // Export reads only a data file, unlike info and diff.
    if (const int status = OpenDataFile(args.positional.front(), image); status != kExitOk) return status;
    return WriteText(args.Value("--output", "-"), ExportJson(image));
}

int RunImport(const Args& args)
{
    // There is no default here: import writes only to a named --output, never to standard output.
    const std::string output = args.Value("--output");
    if (args.positional.size() != 1 || output.empty()) {
        PrintError("usage: k900 import FILE.json --output FILE.qvd");
        return kExitUsage;
    }
    CRadioImage image;
    std::vector<TextProblem> problems;
    std::string error;
    int status = kExitOk;
    // An error text means the file could not be read, and InputStatus's status is returned.
    // Otherwise the file was read, and too large a file and bad values both end in kExitDataError
    // after the problems are printed.
    if (!ReadJsonFile(args.positional.front(), image, problems, error, &status)) {
        if (!error.empty()) {
            PrintError(error);
            return status;
        }
        PrintProblems(args.positional.front(), problems);
        PrintError("nothing written: correct the values above and import again");
        return kExitDataError;
    }
    if (const int status = RefuseEmptyGroup(args.positional.front(), image); status != kExitOk) return status;
    // The whole image, kImageSize bytes, is saved.
    return SaveOutput(output, image.ImageData(), kImageSize);
}

int RunDiff(const Args& args)
{
    if (args.positional.size() != 2) {
        PrintError("usage: k900 diff A B [--json] [--area AREA]... [--no-unowned]");
        return kExitUsage;
    }
    CompareFilter filter;
    // Unowned bytes are compared unless --no-unowned is given.
    filter.unownedBytes = !args.Has("--no-unowned");
    if (const auto areas = args.options.find("--area"); areas != args.options.end()) {
        // --area may be repeated, and each name must be one of AreaNames(). The first unknown name
        // ends the command with kExitUsage.
        for (const std::string& name : areas->second) {
            const auto it = AreaNames().find(name);
            if (it == AreaNames().end()) {
                std::string known;
                for (const auto& [n, area] : AreaNames()) known += (known.empty() ? "" : ", ") + n;
                PrintError("unknown area " + name + "; the areas are " + known);
                return kExitUsage;
            }
            filter.areas.insert(it->second);
        }
    }
    CRadioImage before;
    CRadioImage after;
    // If A fails to load, B is never read. Either failure gives kExitDiffError, whatever status
    // LoadConfiguration returned, since the reason has already been printed.
    if (LoadConfiguration(args.positional[0], before) != kExitOk || LoadConfiguration(args.positional[1], after) != kExitOk)
        return kExitDiffError;

    const std::vector<Difference> differences = Compare(before, after, filter);
    if (args.Has("--json")) {
        // The output is an array even with no differences ("[]"), and ordered_json keeps the keys
        // in the order setting, before, after.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Difference& d : differences)
            list.push_back({{"setting", d.name}, {"before", d.before}, {"after", d.after}});
        std::printf("%s\n", list.dump(2).c_str());
    } else {
        for (const Difference& d : differences) std::printf("%s\n", DescribeDifference(d).c_str());
    }
    // A failed flush means the output is incomplete, so it counts as unable to compare rather than
    // as a result.
    if (FlushStandardOutput() != kExitOk) return kExitDiffError;
    // As with diff(1): 0 when the files are the same, 1 when they differ.
    return differences.empty() ? kExitOk : kExitFailed;
}

int RunChannels(const Args& args)
{
    const bool importing = args.Has("--import");
    const std::string format = args.Value("--format", "plan");
    // Import needs --output and takes no --format. Export takes neither --group nor --skip-unfit.
    // The format must be plan or chirp.
    if (args.positional.size() != 1 || (importing && args.Value("--output").empty()) ||
        (importing && args.Has("--format")) || (!importing && (args.Has("--group") || args.Has("--skip-unfit"))) ||
        (format != "plan" && format != "chirp")) {
        PrintError("usage: k900 channels FILE.qvd [--format plan|chirp] [--output FILE.csv]\n"
                   "       k900 channels FILE.qvd --import FILE.csv [--group N] [--skip-unfit] --output FILE.qvd");
        return kExitUsage;
    }
    CRadioImage image;
    if (const int status = OpenDataFile(args.positional.front(), image); status != kExitOk) return status;

    if (!importing) {
        std::vector<CsvProblem> unshown;
        // Channels the CSV cannot show are reported on standard error, prefixed by the output
        // name, or by "channels" when writing to standard output, but the export still succeeds.
        const std::string csv = format == "chirp" ? ExportChirpCsv(image, &unshown) : ExportChannelsCsv(image, &unshown);
        const std::string output = args.Value("--output");
        for (const CsvProblem& p : unshown)
            std::fprintf(stderr, "%s: %s\n", output.empty() ? "channels" : output.c_str(), DescribeCsvProblem(p).c_str());
        return WriteText(output.empty() ? "-" : output, csv);
    }

    const std::string plan = args.Value("--import");
    std::vector<std::uint8_t> bytes;
    const FileResult file = ReadFileBytes(plan, bytes, kMaxChannelCsvSize);
    if (!file.ok) {
        PrintError("Fail to open this file! " + plan + ": " + std::strerror(file.error));
        return InputStatus(file);
    }
    const std::string text(bytes.begin(), bytes.end());
    // The layout is told from the contents, not from the file name.
    if (IsChirpCsv(text)) {
        if (const int status = ImportChirpChannels(args, plan, text, image); status != kExitOk) return status;
    } else if (args.Has("--group") || args.Has("--skip-unfit")) {
        PrintError("--group and --skip-unfit are for a list in CHIRP's layout; " + plan +
                   " is a channel plan, whose rows name their groups");
        return kExitUsage;
    } else {
        const std::vector<CsvProblem> problems = ImportChannelsCsv(text, image);
        if (!problems.empty()) {
            for (const CsvProblem& p : problems)
                std::fprintf(stderr, "%s\n", ClipMessage(plan + ": " + DescribeCsvProblem(p)).c_str());
            PrintError("nothing written: correct the rows above and import again");
            return kExitDataError;
        }
    }
    // This check applies after both kinds of import, and it names the CSV as the source.
    if (const int status = RefuseEmptyGroup(plan, image); status != kExitOk) return status;
    return SaveOutput(args.Value("--output"), image.ImageData(), kImageSize);
}

}  // namespace k900::cli
