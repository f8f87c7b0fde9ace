// Where the record of radio sessions goes: the local files of one PC (the
// ledger beside the backups, the default) or a workshop's shared store. A
// session calls this, never a backend; a store that fails is told, never
// fatal to the session.
#pragma once

#include "Ledger.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace k900 {

// One session as a store keeps it: the ledger line, and for a shared store
// who ran it, for which job and radio, and the bytes that moved.
struct SessionRecord {
    std::string id;              // unique; a record sent twice is kept once
    std::string bench;
    std::string operatorName;
    std::int64_t jobId = 0;      // 0: no job
    std::int64_t radioId = 0;    // 0: not known
    std::string jobTake;         // the bench's hold on the job
    std::string jobState;        // the job's state this session leaves ("done", "failed"); empty: unchanged
    LedgerEntry entry;
    std::vector<std::uint8_t> bytes;   // image or alignment block that moved; empty when none did
};

class IRecordStore {
public:
    virtual ~IRecordStore() = default;
    // Empty on success, else why it was not stored.
    virtual std::string Record(const SessionRecord& record) = 0;
    // The sessions passing the filter, oldest first; false with the reason.
    virtual bool ReadLedger(const LedgerFilter& filter, std::vector<LedgerEntry>& entries, int& skipped,
                            std::string& error) = 0;
    // "local files", or the server's address without any password.
    virtual std::string Name() const = 0;
};

// The ledger file of today (LedgerPath() when path is empty), byte for byte.
std::unique_ptr<IRecordStore> MakeLocalStore(const std::filesystem::path& ledgerPath = {});

// A new session id: 32 hexadecimal digits from the system's random source.
std::string NewSessionId();

}  // namespace k900
