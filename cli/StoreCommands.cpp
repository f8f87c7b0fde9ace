// k900 store, job and radio: the workshop's shared store on the command line.
#include "StoreCommands.h"

#include "fleet/UnitTable.h"
#include "image/CsvText.h"
#include "image/Models.h"
#include "image/Printf.h"
#include "image/RadioImage.h"
#include "link/RadioFiles.h"
#include "store/RestoreJob.h"
#include "store/Sha256.h"
#include "store/XdgFolders.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace k900::cli {

namespace {

// The whole text must be a base-10 number of at least 1: "", "0", "-3" and "7a" are all refused.
bool ParseId(const std::string& text, std::int64_t& id)
{
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end || v < 1) return false;
    id = v;
    return true;
}

int StoreFailed(const std::string& error)
{
    PrintError("the store: " + error);
    return kExitFailed;
}

int Usage(const char* text)
{
    PrintError(text);
    return kExitUsage;
}

// A reference: a data file (its name and model; it is added to the store
// only once everything is checked, by AddFileReference), or the name of one
// in the store (its last version).
int ResolveReference(CPgStore& store, const std::string& given, ReferenceInfo& info, CRadioImage& image)
{
    std::string error;
    std::vector<std::uint8_t> bytes;
    // A name of more than 4 characters ending in ".qvd" (in lower case) is a file; ".qvd" alone or
    // "unit.QVD" is looked up as a reference name.
    const bool isFile = given.size() > 4 && given.compare(given.size() - 4, 4, ".qvd") == 0;
    if (isFile) {
        if (const int status = OpenDataFile(given, image); status != kExitOk) return status;
        // The info is cleared, so its id of 0 marks a reference not yet in the store; JobAdd adds
        // it only after every check.
        info = {};
        // The file's stem names the reference: "/tmp/unit-a.qvd" gives "unit-a".
        info.name = std::filesystem::path(given).stem().string();
        info.model = ModelName(image.ModelCode());
        return kExitOk;
    }
    if (!store.FindReference(given, info, bytes, error)) {
        PrintError(error);
        return kExitDataError;
    }
    // A stored image of any size other than kImageSize is refused before it is copied in.
    if (bytes.size() != kImageSize) return StoreFailed("the reference's image is not 9600 bytes");
    image.CopyIn(bytes.data(), 0, 0, kImageSize);
    return kExitOk;
}

// A new version of the reference named after the file, unless its last
// version holds the same bytes.
bool AddFileReference(CPgStore& store, const CRadioImage& image, ReferenceInfo& info, std::string& error)
{
    // AddReference gives a positive id on success; FindReference then fills info with the stored
    // reference's id and version.
    const std::vector<std::uint8_t> bytes(image.ImageData(), image.ImageData() + kImageSize);
    std::vector<std::uint8_t> stored;
    return store.AddReference(info.name, info.model, bytes, error) > 0 &&
           store.FindReference(info.name, info, stored, error);
}

// One entry in radios for each data row of the units file, in file order.
struct UnitRows {
    CUnitTable table;                  // the setting columns
    std::vector<std::int64_t> radios;  // per row: the radio it names; 0: the next radio
};

// The units file, whose "radio" column (if any) names radios of the store
// by number; its other columns are settings.
int LoadUnits(const std::string& path, UnitRows& rows)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        PrintError("cannot read " + path);
        return kExitFailed;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const CsvText csv = ReadCsv(text);
    if (!csv.error.empty()) {
        PrintError(path + ": line " + std::to_string(csv.errorLine) + ": " + csv.error);
        return kExitDataError;
    }
    if (csv.records.empty()) {
        PrintError(path + ": no header");
        return kExitDataError;
    }
    int radioColumn = -1;
    const std::vector<std::string>& header = csv.records[0].cells;
    // If several header cells are "radio", the last one is the radio column.
    for (std::size_t c = 0; c < header.size(); ++c)
        if (header[c] == "radio") radioColumn = static_cast<int>(c);
    // The file again without the radio column, each record on its own line,
    // so that the table's messages name the lines of the file.
    std::string settings;
    int line = 1;
    for (const CsvRecord& record : csv.records) {
        while (line < record.line) {
            settings += '\n';
            ++line;
        }
        std::vector<std::string> kept;
        for (std::size_t c = 0; c < record.cells.size(); ++c)
            if (static_cast<int>(c) != radioColumn) kept.push_back(CsvField(record.cells[c]));
        for (std::size_t c = 0; c < kept.size(); ++c) settings += (c ? "," : "") + kept[c];
        settings += '\n';
        ++line;
        // The header row names no radio; each data row adds exactly one entry, 0 when it names
        // none.
        if (&record != &csv.records[0]) {
            std::int64_t radio = 0;
            // A row too short to reach the radio column counts as naming no radio.
            const std::string named = radioColumn >= 0 && radioColumn < static_cast<int>(record.cells.size())
                                          ? record.cells[static_cast<std::size_t>(radioColumn)]
                                          : "";
            if (!named.empty() && !ParseId(named, radio)) {
                PrintError(path + ": line " + std::to_string(record.line) + ": radio: not a radio number: " + named);
                return kExitDataError;
            }
            rows.radios.push_back(radio);
        }
    }
    std::string error;
    // The table is parsed only if the header has a column other than radio, so a file with just a
    // radio column leaves the table empty.
    if (header.size() > (radioColumn >= 0 ? 1u : 0u) && !rows.table.Parse(settings, error)) {
        PrintError(path + ": " + error);
        return kExitDataError;
    }
    // A row that has a radio cell but ends before any settings makes the row counts differ.
    if (!rows.table.Names().empty() && rows.table.Rows().size() != rows.radios.size()) {
        PrintError(path + ": a row names a radio but gives none of the other columns' values");
        return kExitDataError;
    }
    return kExitOk;
}

// Checks the units file, resolves the reference, checks every row against it and looks up each
// named radio before writing anything. Only then does it store a file reference and add one job
// per row; a failure part way says how many jobs were added.
int JobAdd(const Args& args, CPgStore& store)
{
    if (args.positional.size() != 2) return Usage("job add takes one REFERENCE.qvd or reference NAME");
    ReferenceInfo reference;
    CRadioImage image;
    UnitRows units;
    // Everything is checked before anything is added.
    if (const int status = CheckUnitsFile(args); status != kExitOk) return status;
    if (args.Has("--units"))
        if (const int status = LoadUnits(args.Value("--units"), units); status != kExitOk) return status;
    if (const int status = ResolveReference(store, args.positional[1], reference, image); status != kExitOk)
        return status;
    // Every problem is reported before giving up, not only the first.
    const std::vector<std::string> problems = units.table.Check(image);
    for (const std::string& p : problems) PrintError(args.Value("--units") + ": " + p);
    if (!problems.empty()) {
        PrintError("no job was added; mend the units file and start again");
        return kExitDataError;
    }
    std::string error;
    std::vector<UnitPairs> values(units.radios.size());
    for (std::size_t r = 0; r < units.radios.size(); ++r) {
        if (!units.table.Rows().empty()) values[r] = units.table.Values(r);
        // A row with radio 0 goes to the next radio a bench sees, so there is nothing to look up.
        if (units.radios[r] == 0) continue;
        RadioInfo radio;
        const std::string where = args.Value("--units") + ": row " + std::to_string(r + 1) + ": ";
        if (const Lookup found = store.FindRadio(units.radios[r], radio, error); found != Lookup::Found) {
            PrintError(where + error + "; no job was added");
            return found == Lookup::Missing ? kExitUnknownRadio : kExitFailed;
        }
        // A radio with no model recorded can take any reference.
        if (!radio.model.empty() && radio.model != reference.model) {
            PrintError(where + "radio " + std::to_string(radio.id) + " is a " + radio.model + ", the reference " +
                       reference.name + " is for a " + reference.model + "; no job was added");
            return kExitDataError;
        }
        if (values[r].empty()) values[r] = radio.unit;   // the radio keeps its own values
    }
    // Without units rows there is one job, for the next radio, with no unit values.
    if (units.radios.empty()) {
        units.radios.push_back(0);
        values.emplace_back();
    }
    if (reference.id == 0 && !AddFileReference(store, image, reference, error)) return StoreFailed(error);
    const std::string bench = args.Value("--bench");
    int added = 0;
    for (std::size_t r = 0; r < units.radios.size(); ++r) {
        // The job remembers its row's line in the units file, or 0 when there are no rows.
        const int line = units.table.Rows().empty() ? 0 : units.table.Rows()[r].line;
        // AddJob returns 0 on failure.
        const std::int64_t id = store.AddJob(reference.id, "", units.radios[r], values[r], line, bench, error);
        if (id == 0) {
            PrintError("the store: " + error + " (" + std::to_string(added) + " jobs were added)");
            return kExitFailed;
        }
        ++added;
    }
    std::printf("%s added: %s version %d%s\n", Counted(added, "job", "jobs").c_str(), reference.name.c_str(), reference.version,
                bench.empty() ? "" : (" on bench " + bench).c_str());
    return kExitOk;
}

int JobList(CPgStore& store)
{
    std::vector<JobInfo> jobs;
    std::string error;
    if (!store.ListJobs(jobs, error)) return StoreFailed(error);
    std::printf("%-6s  %-11s  %-22s  %-6s  %-10s  %-19s  %s\n", "JOB", "STATE", "REFERENCE", "RADIO", "BENCH",
                "FINISHED", "UNIT");
    for (const JobInfo& j : jobs) {
        // A job with no radio goes to the next one a bench sees, and one with no bench to any
        // bench.
        const std::string radio = j.radioId ? std::to_string(j.radioId) : "next";
        std::printf("%-6lld  %-11s  %-22s  %-6s  %-10s  %-19s  %s\n", static_cast<long long>(j.id), j.state.c_str(),
                    j.reference.c_str(), radio.c_str(), j.bench.empty() ? "any" : j.bench.c_str(),
                    j.finished.empty() ? "-" : j.finished.c_str(), UnitText(j.unit).c_str());
    }
    return kExitOk;
}

int RadioList(CPgStore& store)
{
    std::vector<RadioInfo> radios;
    std::string error;
    if (!store.ListRadios(radios, error)) return StoreFailed(error);
    std::printf("%-6s  %-8s  %-19s  %-11s  %-12s  %s\n", "RADIO", "MODEL", "LAST", "OPERATION", "SHA-256", "UNIT");
    for (const RadioInfo& r : radios)
        std::printf("%-6lld  %-8s  %-19s  %-11s  %-12s  %s\n", static_cast<long long>(r.id),
                    r.model.empty() ? "-" : r.model.c_str(), r.lastTime.empty() ? "-" : r.lastTime.c_str(),
                    r.lastOperation.empty() ? "-" : r.lastOperation.c_str(),
                    r.lastSha256.empty() ? "-" : r.lastSha256.substr(0, 12).c_str(), UnitText(r.unit).c_str());
    return kExitOk;
}

// Unlike a failed lookup, an unknown radio gets its own exit status.
int RadioHistoryCommand(const Args& args, CPgStore& store)
{
    std::int64_t id = 0;
    if (args.positional.size() != 2 || !ParseId(args.positional[1], id)) return Usage("radio history takes a radio's number");
    RadioInfo radio;
    std::vector<HistoryEntry> history;
    std::string error;
    if (const Lookup found = store.FindRadio(id, radio, error); found != Lookup::Found) {
        if (found == Lookup::Failed) return StoreFailed(error);
        PrintError(error);
        return kExitUnknownRadio;
    }
    if (!store.RadioHistory(id, history, error)) return StoreFailed(error);
    std::printf("radio %lld  %s  %s\n", static_cast<long long>(id), radio.model.c_str(), UnitText(radio.unit).c_str());
    std::printf("%-7s  %-19s  %-12s  %-14s  %-11s  %-12s  %-12s  %s\n", "VERSION", "TIME", "BENCH", "PORT", "OPERATION",
                "SHA-256", "RESULT", "JOB");
    for (const HistoryEntry& h : history) {
        std::tm local{};
        localtime_r(&h.entry.time, &local);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
        // An entry with version 0 shows "-".
        const std::string version = h.version ? std::to_string(h.version) : "-";
        std::printf("%-7s  %-19s  %-12s  %-14s  %-11s  %-12s  %-12s  %s\n", version.c_str(), when, h.bench.c_str(),
                    h.entry.port.c_str(), h.entry.operation.c_str(),
                    h.entry.sha256.empty() ? "-" : h.entry.sha256.substr(0, 12).c_str(), h.entry.result.c_str(),
                    h.jobId ? std::to_string(h.jobId).c_str() : "-");
        for (const std::string& d : h.entry.details) std::printf("%-7s  %s\n", "", d.c_str());
    }
    return kExitOk;
}

int RadioRestore(const Args& args, CPgStore& store)
{
    std::int64_t id = 0, version = 0;
    if (args.positional.size() != 2 || !ParseId(args.positional[1], id))
        return Usage("radio restore takes a radio's number");
    // A missing --version gives an empty value, which ParseId refuses; the INT_MAX bound keeps the
    // cast to int exact.
    if (!ParseId(args.Value("--version"), version) || version > INT_MAX)
        return Usage("radio restore needs --version N (see k900 radio history)");
    const RestoreJob restore = AddRestoreJob(store, id, static_cast<int>(version), args.Value("--bench"));
    switch (restore.failure) {
    case RestoreFailure::None: break;
    case RestoreFailure::UnknownRadio: PrintError(restore.error); return kExitUnknownRadio;
    case RestoreFailure::UnknownVersion: PrintError(restore.error); return kExitDataError;
    case RestoreFailure::Store: return StoreFailed(restore.error);
    }
    std::printf("job %lld: radio %lld gets its configuration %lld back (%s) when a bench sees it\n",
                static_cast<long long>(restore.job), static_cast<long long>(id), static_cast<long long>(version),
                restore.sha256.substr(0, 12).c_str());
    return kExitOk;
}

// Today's local records into the store: each ledger line once (its id is
// made from the line, so importing again adds nothing), with the bytes of
// the backups that hold what it moved, and the radios its unit values name.
int StoreImport(CPgStore& store)
{
    // Backups are keyed by the SHA-256 of their bytes, so a ledger entry's sha256 finds the file
    // holding what it moved. Files with other extensions or over 65536 bytes are passed over; if
    // the folder cannot be listed, the iterator is at its end at once and no images come along.
    std::map<std::string, std::vector<std::uint8_t>> backups;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(BackupsFolder(), ec)) {
        const std::string ext = item.path().extension().string();
        if ((ext != ".qvd" && ext != ".qva") || !item.is_regular_file(ec) || item.file_size(ec) > 65536) continue;
        std::ifstream in(item.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Backups with the same bytes fold into one entry.
        backups[Sha256Hex(bytes.data(), bytes.size())] = std::move(bytes);
    }
    std::vector<LedgerEntry> entries;
    int skipped = 0;
    std::string error;
    // An empty filter reads every entry of the local ledger file.
    if (!ReadLedger(LedgerPath(), {}, entries, skipped, error)) {
        PrintError("cannot read the ledger " + error);
        return kExitFailed;
    }
    const std::string bench = HostName(), user = OperatorName();
    int images = 0;
    for (const LedgerEntry& e : entries) {
        SessionRecord record;
        const std::string line = LedgerLine(e);
        // The first 32 hex characters, 128 bits, of the line's hash make the id, so the same line
        // always gives the same id.
        record.id = "import-" + Sha256Hex(line.data(), line.size()).substr(0, 32);
        record.bench = bench;
        record.operatorName = user;
        record.entry = e;
        if (const auto it = backups.find(e.sha256); it != backups.end()) {
            record.bytes = it->second;
            ++images;
        }
        // Only successful entries that carry unit values add a radio.
        if (!e.unit.empty() && e.result == "ok") {
            record.radioId = store.AddRadio(e.unit, e.model, error);
            if (record.radioId == 0) return StoreFailed(error);
        }
        // Record returns an empty string on success and the error text otherwise.
        if (const std::string failed = store.Record(record); !failed.empty()) return StoreFailed(failed);
    }
    std::printf("%zu ledger lines imported (%d with their image), %d lines were no entries\n", entries.size(), images,
                skipped);
    return kExitOk;
}

}  // namespace

// Pairs joined by spaces, such as "name=A ch=5"; no pairs give "-".
std::string UnitText(const UnitPairs& unit)
{
    std::string text;
    for (const auto& [name, value] : unit) text += (text.empty() ? "" : " ") + name + "=" + value;
    return text.empty() ? "-" : text;
}

int RunStore(const Args& args)
{
    const std::string action = args.positional.empty() ? "" : args.positional[0];
    // Exactly one word after store: init or import.
    if ((action != "init" && action != "import") || args.positional.size() != 1)
        return Usage("store takes init or import");
    std::shared_ptr<CPgStore> store;
    // The store is opened in its init mode only for init.
    if (const int status = OpenSharedStore(args, store, action == "init"); status != kExitOk) return status;
    if (action == "import") return StoreImport(*store);
    StoreFailure failure = StoreFailure::None;
    std::string error;
    // A negative return is a failure; otherwise it is the schema version.
    const int version = store->Init(failure, error);
    if (version < 0) {
        PrintError(error);
        return StoreExitStatus(failure);
    }
    std::printf("%s: schema %d\n", store->Name().c_str(), version);
    return kExitOk;
}

int RunJob(const Args& args)
{
    const std::string action = args.positional.empty() ? "" : args.positional[0];
    if (action != "add" && action != "list") return Usage("job takes add or list");
    // job list's arguments are checked before the store is opened; job add checks its own in
    // JobAdd, after the open.
    if (action == "list" && args.positional.size() != 1) return Usage("job list takes no argument");
    std::shared_ptr<CPgStore> store;
    if (const int status = OpenSharedStore(args, store); status != kExitOk) return status;
    return action == "add" ? JobAdd(args, *store) : JobList(*store);
}

int RunRadio(const Args& args)
{
    const std::string action = args.positional.empty() ? "" : args.positional[0];
    if (action != "list" && action != "history" && action != "restore")
        return Usage("radio takes list, history or restore");
    if (action == "list" && args.positional.size() != 1) return Usage("radio list takes no argument");
    std::shared_ptr<CPgStore> store;
    if (const int status = OpenSharedStore(args, store); status != kExitOk) return status;
    if (action == "list") return RadioList(*store);
    if (action == "history") return RadioHistoryCommand(args, *store);
    return RadioRestore(args, *store);
}

}  // namespace k900::cli
