// The workshop's shared store on a PostgreSQL server: references (every
// version of each named configuration), images (each stored once by its
// SHA-256), radios (known by their unit values), sessions (the ledger of
// every bench) and jobs (what a bench writes into which radio). Benches take
// jobs under row locks (FOR UPDATE SKIP LOCKED) and hold them by a lease;
// a job whose bench stopped answering goes back to the queue and its
// session is recorded as interrupted. One connection, one call at a time.
#pragma once

#include "PgConnection.h"
#include "RecordStore.h"

#include <functional>
#include <mutex>

namespace k900 {

using UnitPairs = std::vector<std::pair<std::string, std::string>>;   // setting name, value

struct ReferenceInfo {
    std::int64_t id = 0;
    std::string name;
    int version = 0;
    std::string model;
    std::string sha256;
    std::string added;
};

struct RadioInfo {
    std::int64_t id = 0;
    UnitPairs unit;
    std::string model;
    // The last session that moved a configuration to or from it.
    std::string lastTime, lastOperation, lastSha256, lastResult;
};

struct HistoryEntry {
    int version = 0;   // the radio's configuration number; 0: the session moved none
    std::string bench, operatorName;
    std::int64_t jobId = 0;
    LedgerEntry entry;
};

struct JobInfo {
    std::int64_t id = 0;
    std::string reference;   // "name v3", or "restore <sha256>"
    std::int64_t radioId = 0;
    UnitPairs unit;
    int unitLine = 0;
    std::string bench;       // empty: any bench
    std::string state;
    std::string takenBy, port, added, finished;
    int attempts = 0;
};

// One page of a long list: at most limit rows (0: all) after the first
// offset, of those whose unit values hold search ("name=value" lines, in any
// case; empty: all).
struct ListPage {
    int limit = 0;
    std::int64_t offset = 0;
    std::string search;
};

// How many rows the whole list has, how many match the page's search, and
// (jobs) how many of all wait for a bench.
struct ListCounts {
    std::int64_t all = 0;
    std::int64_t matching = 0;
    std::int64_t pending = 0;
};

struct TakenJob {
    std::int64_t id = 0;
    std::string take;        // this bench's hold on it
    std::int64_t radioId = 0;
    UnitPairs unit;
    int unitLine = 0;
    std::string model;       // of the image
    std::vector<std::uint8_t> image;   // the reference's (the unit values still to apply), or the one to restore
};

// What looking a row up found: a store that failed is no missing row.
enum class Lookup { Found, Missing, Failed };

// The schema this program knows; a store at a higher number is refused.
int KnownSchemaVersion();

// "name=value" lines, sorted: one radio's key.
std::string UnitKey(const UnitPairs& unit);
// Unit values as JSON: [[name, value], ...] (either form back).
UnitPairs ParsePairsJson(const std::string& text);
std::vector<std::string> ParseLinesJson(const std::string& text);
std::string UnitObjectJson(const UnitPairs& unit);
// The columns of a session row (table alias s) that make a ledger entry, as
// LedgerEntryOfRow reads them from column first on; the port is the bench's.
extern const char* const kLedgerColumns;
LedgerEntry LedgerEntryOfRow(const CPgResult& rows, int row, int first);
std::string PutImageLocked(CPgConnection& db, const std::uint8_t* bytes, std::size_t size, const std::string& sha256);

class CPgStore : public IRecordStore {
public:
    // Opens and checks the schema (unless forInit, which may find none).
    static std::unique_ptr<CPgStore> Open(const std::string& address, StoreFailure& failure, std::string& error,
                                          bool forInit = false);

    // Applies the migrations this store lacks; the version it is at, or -1.
    int Init(StoreFailure& failure, std::string& error);

    std::string Record(const SessionRecord& record) override;
    bool ReadLedger(const LedgerFilter& filter, std::vector<LedgerEntry>& entries, int& skipped,
                    std::string& error) override;
    std::string Name() const override { return m_name; }

    // A new version of the named reference (the same bytes as its last
    // version give that version again); 0 on failure.
    int AddReference(const std::string& name, const std::string& model, const std::vector<std::uint8_t>& bytes,
                     std::string& error);
    bool FindReference(const std::string& name, ReferenceInfo& info, std::vector<std::uint8_t>& bytes,
                       std::string& error);
    bool ListReferences(std::vector<ReferenceInfo>& references, std::string& error);

    // The setting names any radio's unit values use.
    bool UnitNames(std::vector<std::string>& names, std::string& error);
    // The radio whose unit values are all among these; 0 when none.
    std::int64_t IdentifyRadio(const UnitPairs& values, std::string& error);
    std::int64_t AddRadio(const UnitPairs& unit, const std::string& model, std::string& error);
    Lookup FindRadio(std::int64_t id, RadioInfo& radio, std::string& error);
    bool ListRadios(std::vector<RadioInfo>& radios, std::string& error, int limit = 0);
    // By their id; a page of them, and the counts.
    bool ListRadios(const ListPage& page, std::vector<RadioInfo>& radios, ListCounts& counts, std::string& error);
    bool RadioHistory(std::int64_t radio, std::vector<HistoryEntry>& history, std::string& error);
    // The image of the radio's configuration number version.
    Lookup RadioVersion(std::int64_t radio, int version, std::vector<std::uint8_t>& bytes, std::string& sha256,
                      std::string& error);

    // A job: the reference (or, referenceId 0, the image sha256) for the
    // radio (0: the next radio) with these unit values. Its id, 0 on failure.
    std::int64_t AddJob(std::int64_t referenceId, const std::string& imageSha256, std::int64_t radioId,
                        const UnitPairs& unit, int unitLine, const std::string& bench, std::string& error);
    bool ListJobs(std::vector<JobInfo>& jobs, std::string& error);
    // By their id; a page of them, and the counts.
    bool ListJobs(const ListPage& page, std::vector<JobInfo>& jobs, ListCounts& counts, std::string& error);
    // Storing an image (a restore's) before its job names it.
    bool PutImage(const std::vector<std::uint8_t>& bytes, const std::string& sha256, std::string& error);

    // The job for this radio, else one for the next radio; false with an
    // empty error when there is none. Jobs whose lease ran out go back to
    // the queue first.
    // Only jobs whose reference is of the radio's model.
    bool TakeJob(const std::string& bench, const std::string& port, std::int64_t radioId, const std::string& model,
                 int leaseSeconds, TakenJob& job, std::string& error);
    bool RenewLease(const TakenJob& job, int leaseSeconds, std::string& error);
    // The job goes back to the queue untouched (the radio went away first).
    bool ReleaseJob(const TakenJob& job, std::string& error);
    // Jobs whose bench let the lease run out: back to the queue, their
    // sessions recorded as interrupted. How many.
    int ReclaimExpired(std::string& error);

    // For tests and the benchmark: runs a statement.
    bool Execute(const std::string& sql, std::string& error);

private:
    explicit CPgStore(std::unique_ptr<CPgConnection> connection);
    bool Ready(std::string& error);   // connected, reconnecting when it was lost
    int SchemaVersion(std::string& error);   // -1: none
    bool Transaction(const std::function<bool(std::string&)>& body, std::string& error);
    int ReclaimLocked(std::string& error);

    std::unique_ptr<CPgConnection> m_db;
    std::string m_name;
    std::mutex m_mutex;
};

}  // namespace k900
