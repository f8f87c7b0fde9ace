// k900 ledger: the record of every radio operation, as a table.
#include "Commands.h"
#include "SharedStore.h"

#include "store/RecordStore.h"

#include "link/Utf8Path.h"
#include "store/Ledger.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace k900::cli {

// Reads the ledger, filtered by --since and --port, from the shared store when one is open, else
// from this PC's ledger file. It reports unreadable lines as left out and prints one table row per
// entry, with its details on lines of their own.
int RunLedger(const Args& args)
{
    LedgerFilter filter;
    // --since is parsed only when given; text that does not parse is a usage error, before
    // anything is read.
    if (args.Has("--since") && !ParseLedgerTime(args.Value("--since"), filter.since)) {
        PrintError("--since takes a date and time: 2026-12-13, 2026-12-13 06:40 or 2026-12-13T06:40:00");
        return kExitUsage;
    }
    filter.port = args.Value("--port");
    if (!args.positional.empty()) {
        PrintError("ledger takes no file");
        return kExitUsage;
    }
    std::vector<LedgerEntry> entries;
    int skipped = 0;
    std::string error;
    // The shared store's ledger when one is chosen, else this PC's file.
    const std::shared_ptr<IRecordStore> store = SessionStore() ? SessionStore() : MakeLocalStore();
    // The path serves only to name where the skipped lines were found.
    const std::string path = SessionStore() ? store->Name() : Utf8Name(LedgerPath());
    if (!store->ReadLedger(filter, entries, skipped, error)) {
        PrintError("cannot read the ledger: " + error);
        return kExitFailed;
    }
    // Skipped lines are reported but do not fail the command; the wording follows the count, one
    // line or several.
    if (skipped > 0)
        PrintError(path + ": " + std::to_string(skipped) +
                   (skipped == 1 ? " line is no ledger entry (damaged?) and is left out"
                                 : " lines are no ledger entries (damaged?) and are left out"));
    // At least 4 wide so the "PORT" heading fits.
    std::size_t portWidth = 4;
    for (const LedgerEntry& e : entries) portWidth = std::max(portWidth, e.port.size());
    const int width = static_cast<int>(portWidth);
    std::printf("%-19s  %-*s  %-11s  %-8s  %-8s  %-12s  %-14s  %s\n", "TIME", width, "PORT", "OPERATION", "MODEL",
                "FIRMWARE", "SHA-256", "RESULT", "UNIT");
    for (const LedgerEntry& e : entries) {
        std::tm local{};
        // The POSIX localtime_r fills the caller's struct, so each entry's time is shown in local
        // time.
        localtime_r(&e.time, &local);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
        std::string unit = e.unitLine > 0 ? "line " + std::to_string(e.unitLine) : "-";
        for (const auto& [name, value] : e.unit) unit += " " + name + "=" + value;
        std::printf("%-19s  %-*s  %-11s  %-8s  %-8s  %-12s  %-14s  %s\n", when, width, e.port.c_str(),
                    e.operation.c_str(), e.model.empty() ? "-" : e.model.c_str(),
                    e.firmware.empty() ? "-" : e.firmware.c_str(),
                    e.sha256.empty() ? "-" : e.sha256.substr(0, 12).c_str(), e.result.c_str(), unit.c_str());
        // The settings that differ, or why it failed, below the line.
        for (const std::string& d : e.details) std::printf("%-19s  %-*s  %s\n", "", width, "", d.c_str());
    }
    return kExitOk;
}

}  // namespace k900::cli
