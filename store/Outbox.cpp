/*
 * Keeps each session record as a JSON file named by its session id in an outbox folder and
 * forwards those files to a wrapped store. CBufferedStore::Record writes the file under the mutex
 * and then, unless the last send failed, calls Flush, which sends the files oldest first, deletes
 * each one the inner store accepts and renames unreadable ones to .bad. The m_failing flag links
 * the two: after a failed send, Record stops flushing, and only a later Flush that gets through
 * clears it. Reads go straight to the inner store.
 */
#include "Outbox.h"

#include "AtomicFile.h"
#include "XdgFolders.h"
#include "link/PrivateFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace k900 {

namespace {

// Ids become file names in KeepInOutbox, so only letters, digits and '-' up to 80 characters pass;
// this keeps out path separators and dots.
bool SafeId(const std::string& id)
{
    return !id.empty() && id.size() <= 80 &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

}  // namespace

std::filesystem::path OutboxFolder() { return StateFolder() / "k900" / "outbox"; }

std::string OutboxText(const SessionRecord& record)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Each byte becomes two lowercase hex digits, high nibble first: 0x3A gives "3a".
    for (std::uint8_t b : record.bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    nlohmann::json json = {{"id", record.id},       {"bench", record.bench},   {"operator", record.operatorName},
                           {"job", record.jobId},   {"radio", record.radioId}, {"take", record.jobTake},
                           {"state", record.jobState}, {"entry", LedgerLine(record.entry)}, {"bytes", hex}};
    return json.dump();
}

bool ParseOutboxText(const std::string& text, SessionRecord& record)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return false;
    try {
        record.id = json.at("id").get<std::string>();
        record.bench = json.at("bench").get<std::string>();
        record.operatorName = json.at("operator").get<std::string>();
        record.jobId = json.at("job").get<std::int64_t>();
        record.radioId = json.at("radio").get<std::int64_t>();
        record.jobTake = json.at("take").get<std::string>();
        record.jobState = json.at("state").get<std::string>();
        const std::string hex = json.at("bytes").get<std::string>();
        // An odd length cannot split into byte pairs; stoi throws on a pair that does not start
        // with a hex digit, and the catch below turns that into false.
        if (hex.size() % 2) return false;
        record.bytes.clear();
        for (std::size_t i = 0; i < hex.size(); i += 2)
            record.bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        // The id is checked only after the fields are filled, so on false the record may hold
        // values from the text.
        return SafeId(record.id) && ParseLedgerLine(json.at("entry").get<std::string>(), record.entry);
    } catch (const std::exception&) {
        return false;
    }
}

CBufferedStore::CBufferedStore(std::shared_ptr<IRecordStore> store, std::filesystem::path folder)
    : m_store(std::move(store)), m_folder(folder.empty() ? OutboxFolder() : std::move(folder))
{
}

std::string KeepInOutbox(const std::filesystem::path& folder, const SessionRecord& record)
{
    if (!SafeId(record.id)) return "a record without a session id";
    // The folder is ours alone (records carry configurations), each file 0600.
    if (std::string error = MakePrivateFolder(folder.string()); !error.empty()) return error;
    const std::string text = OutboxText(record);
    return WriteFileAtomically(folder / (record.id + ".json"), text.data(), text.size());
}

int WaitingInOutbox(const std::filesystem::path& folder)
{
    int waiting = 0;
    std::error_code ec;
    // With the error_code overload, a missing or unreadable folder ends the loop and counts 0
    // instead of throwing.
    for (const auto& item : std::filesystem::directory_iterator(folder, ec))
        if (item.path().extension() == ".json" && item.is_regular_file(ec)) ++waiting;
    return waiting;
}

std::string CBufferedStore::Record(const SessionRecord& record)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The file is written before any sending, so a crash after this point still leaves the
        // record waiting in the folder.
        if (std::string error = KeepInOutbox(m_folder, record); !error.empty()) return error;
    }
    // While the store is away the bench's own loop retries; a session does not wait for it.
    if (!m_failing) Flush();
    return {};
}

int CBufferedStore::Flush()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::filesystem::path> waiting;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(m_folder, ec))
        if (item.path().extension() == ".json" && item.is_regular_file(ec)) waiting.push_back(item.path());
    // A set error code returns -1 before anything is sent.
    if (ec) return -1;
    // Oldest first, so that a job's write reaches the store before its verify.
    std::sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) {
        std::error_code e1, e2;
        // Errors from last_write_time are ignored; files are ordered by modification time, which
        // is when KeepInOutbox wrote them.
        return std::filesystem::last_write_time(a, e1) < std::filesystem::last_write_time(b, e2);
    });
    // left counts files still waiting; both a sent file and a file set aside as .bad lower it.
    int left = static_cast<int>(waiting.size());
    for (const auto& path : waiting) {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SessionRecord record;
        if (!ParseOutboxText(text, record)) {
            // Not ours to send; left for a person to look at.
            std::filesystem::rename(path, path.string() + ".bad", ec);
            --left;
            continue;
        }
        if (const std::string error = m_store->Record(record); !error.empty()) {
            if (!m_failing && onNews) onNews("the store is away (" + error + "); records wait in " + m_folder.string());
            m_failing = true;
            // Stops at the first failure so later records do not overtake this one; the news goes
            // out only on the change from working to failing.
            return left;
        }
        std::filesystem::remove(path, ec);
        --left;
    }
    // Reached only when every file was sent or set aside, so this is where an outage ends.
    if (m_failing && onNews) onNews("the store is back; the waiting records reached it");
    m_failing = false;
    return left;
}

bool CBufferedStore::ReadLedger(const LedgerFilter& filter, std::vector<LedgerEntry>& entries, int& skipped,
                                std::string& error)
{
    return m_store->ReadLedger(filter, entries, skipped, error);
}

}  // namespace k900
