// The shared store: sessions (the ledger) and references.
#include "PgStore.h"

#include "Sha256.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace k900 {

namespace {

// Writes [[name, value], ...], which keeps the order and any repeated names. For example, ("ch",
// "5") becomes [["ch","5"]].
std::string PairsJson(const UnitPairs& pairs)
{
    nlohmann::json array = nlohmann::json::array();
    for (const auto& [name, value] : pairs) array.push_back({name, value});
    return array.dump();
}

// Serialises the detail lines as a JSON array of strings.
std::string LinesJson(const std::vector<std::string>& lines) { return nlohmann::json(lines).dump(); }

}  // namespace

// Reads both forms: arrays as written by PairsJson, and objects as written by UnitObjectJson. Text
// that does not parse gives a discarded value, which is neither an array nor an object, so the
// result is empty. Malformed elements are skipped.
UnitPairs ParsePairsJson(const std::string& text)
{
    UnitPairs pairs;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_array()) {
        for (const auto& pair : json)
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                pairs.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    } else if (json.is_object()) {
        for (const auto& [name, value] : json.items())
            if (value.is_string()) pairs.emplace_back(name, value.get<std::string>());
    }
    return pairs;
}

// Unparsable text gives no lines; elements that are not strings are skipped.
std::vector<std::string> ParseLinesJson(const std::string& text)
{
    std::vector<std::string> lines;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_array())
        for (const auto& line : json)
            if (line.is_string()) lines.push_back(line.get<std::string>());
    return lines;
}

// These are ten columns in the exact order LedgerEntryOfRow reads them, so both must change
// together. The time is read as whole epoch seconds, and a NULL hash reads as empty.
const char* const kLedgerColumns =
    "extract(epoch FROM s.time)::bigint, s.port, s.operation, s.model, s.firmware, coalesce(s.sha256, ''), "
    "s.unit_line, s.unit::text, s.result, s.details::text";

// first lets a query place these columns after others of its own.
LedgerEntry LedgerEntryOfRow(const CPgResult& rows, int row, int first)
{
    LedgerEntry e;
    e.time = static_cast<std::time_t>(rows.Int(row, first));
    e.port = rows.Text(row, first + 1);
    e.operation = rows.Text(row, first + 2);
    e.model = rows.Text(row, first + 3);
    e.firmware = rows.Text(row, first + 4);
    e.sha256 = rows.Text(row, first + 5);
    e.unitLine = static_cast<int>(rows.Int(row, first + 6));
    e.unit = ParsePairsJson(rows.Text(row, first + 7));
    e.result = rows.Text(row, first + 8);
    e.details = ParseLinesJson(rows.Text(row, first + 9));
    return e;
}

// The values are sorted so their order does not matter. For example, (b,2),(a,1) gives
// "a=1\nb=2\n". As radios.unit_key is unique, one set of values names one radio.
std::string UnitKey(const UnitPairs& unit)
{
    UnitPairs sorted = unit;
    std::sort(sorted.begin(), sorted.end());
    std::string key;
    for (const auto& [name, value] : sorted) key += name + "=" + value + "\n";
    return key;
}

// Writes a JSON object, so for a repeated name the later value wins.
std::string UnitObjectJson(const UnitPairs& unit)
{
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, value] : unit) object[name] = value;
    return object.dump();
}

// Needs a live connection and the caller's lock. An image whose hash is already stored is left as
// it is. Returns empty on success, else the error.
std::string PutImageLocked(CPgConnection& db, const std::uint8_t* bytes, std::size_t size,
                                  const std::string& sha256)
{
    std::string error;
    db.Run("INSERT INTO images (sha256, bytes) VALUES ($1, $2::bytea) ON CONFLICT (sha256) DO NOTHING",
           {sha256, ByteaText(bytes, size)}, error);
    return error;
}

bool CPgStore::PutImage(const std::vector<std::uint8_t>& bytes, const std::string& sha256, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return false;
    error = PutImageLocked(*m_db, bytes.data(), bytes.size(), sha256);
    return error.empty();
}

// One transaction: the image, the radio a first good write gives its unit
// values, the session (kept once by its id) and the job's new state.
std::string CPgStore::Record(const SessionRecord& record)
{
    // The lock is held across both attempts, including the reconnect.
    std::lock_guard<std::mutex> lock(m_mutex);
    const LedgerEntry& e = record.entry;
    // Each attempt reruns the whole transaction from the start, since a failed one was rolled
    // back.
    const auto attempt = [&](std::string& error) {
        return Transaction(
            [&](std::string& why) {
                // The hash is kept even when the bytes never reached us (an imported ledger).
                std::string sha = e.sha256;
                // When bytes are present, the hash is computed from them rather than taken from
                // the entry.
                if (!record.bytes.empty()) {
                    sha = Sha256Hex(record.bytes.data(), record.bytes.size());
                    if (why = PutImageLocked(*m_db, record.bytes.data(), record.bytes.size(), sha); !why.empty())
                        return false;
                }
                // Sent as SQL NULL when there is no job.
                const PgParam job = record.jobId ? PgParam(std::to_string(record.jobId)) : std::nullopt;
                // An empty string stands for no radio and is sent as NULL.
                std::string radio = record.radioId ? std::to_string(record.radioId) : "";
                if (record.jobId && radio.empty()) {
                    // The radio a job names, or the one whose first good write
                    // gave it the job's unit values.
                    CPgResult named = m_db->Exec("SELECT radio_id, unit FROM jobs WHERE id = $1", {job});
                    if (!named.Ok()) return why = named.Error(), false;
                    // A radio the job already names is used as is.
                    if (named.Rows() == 1 && !named.IsNull(0, 0)) {
                        radio = named.Text(0, 0);
                    } else if (named.Rows() == 1 && e.operation == "write" && e.result == "ok") {
                        const UnitPairs unit = ParsePairsJson(named.Text(0, 1));
                        // DO UPDATE rather than DO NOTHING makes RETURNING give the existing
                        // radio's id on a key conflict. It also replaces that radio's model with
                        // this session's.
                        CPgResult added = m_db->Exec(
                            "INSERT INTO radios (unit, unit_key, model) VALUES ($1::jsonb, $2, $3) "
                            "ON CONFLICT (unit_key) DO UPDATE SET model = EXCLUDED.model RETURNING id",
                            {UnitObjectJson(unit), UnitKey(unit), e.model});
                        if (!added.Ok()) return why = added.Error(), false;
                        radio = added.Text(0, 0);
                        for (const auto& pair : unit)
                            if (!m_db->Run("INSERT INTO unit_names VALUES ($1) ON CONFLICT DO NOTHING", {pair.first},
                                           why))
                                return false;
                        // Stores the radio on the job so its later sessions find it through the
                        // first branch.
                        if (!m_db->Run("UPDATE jobs SET radio_id = $2 WHERE id = $1", {job, radio}, why))
                            return false;
                    }
                }
                // On an id already stored, no row comes back, which the next check reads as a
                // resend.
                CPgResult inserted = m_db->Exec(
                    "INSERT INTO sessions (id, time, bench, port, operator, operation, model, firmware, sha256, "
                    "radio_id, job_id, unit_line, unit, result, details) VALUES ($1, to_timestamp($2), $3, $4, $5, "
                    "$6, $7, $8, $9, $10, $11, $12, $13::jsonb, $14, $15::jsonb) ON CONFLICT (id) DO NOTHING "
                    "RETURNING id",
                    {record.id, std::to_string(static_cast<long long>(e.time)), record.bench, e.port,
                     record.operatorName, e.operation, e.model, e.firmware, sha.empty() ? PgParam() : PgParam(sha),
                     radio.empty() ? PgParam() : PgParam(radio), job, std::to_string(e.unitLine), PairsJson(e.unit),
                     e.result, LinesJson(e.details)});
                if (!inserted.Ok()) return why = inserted.Error(), false;
                // A record sent again (from the outbox) changes nothing more.
                if (inserted.Rows() == 0 || !record.jobId || record.jobState.empty()) return true;
                // The update happens only while this bench's take still holds a running job. A job
                // reclaimed and taken again elsewhere is left unchanged.
                return m_db->Run("UPDATE jobs SET state = $3, finished = now(), lease_until = NULL "
                                 "WHERE id = $1 AND take = $2 AND state = 'running'",
                                 {job, record.jobTake, record.jobState}, why);
            },
            error);
    };
    std::string error;
    if (attempt(error)) return {};
    // The connection was lost (a server restart): once more on a new one.
    if (!m_db->Alive() && m_db->Reconnect()) {
        error.clear();
        if (attempt(error)) return {};
    }
    return error;
}

bool CPgStore::ReadLedger(const LedgerFilter& filter, std::vector<LedgerEntry>& entries, int& skipped,
                          std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Nothing is skipped by this store; the count is always 0.
    skipped = 0;
    if (!Ready(error)) return false;
    // An empty filter.port matches every port. The filter compares the stored port, not the
    // bench:port form built below. Ties on time are broken by recorded and then id, so the order
    // is stable.
    const CPgResult rows = m_db->Exec(
        std::string("SELECT ") + kLedgerColumns +
            ", s.bench FROM sessions s WHERE s.time >= to_timestamp($1) AND ($2 = '' OR s.port = $2) "
            "ORDER BY s.time, s.recorded, s.id",
        {std::to_string(static_cast<long long>(filter.since)), filter.port});
    if (!rows.Ok()) return error = rows.Error(), false;
    for (int r = 0; r < rows.Rows(); ++r) {
        LedgerEntry e = LedgerEntryOfRow(rows, r, 0);
        // One ledger for every bench: a port is named with its bench.
        if (const std::string bench = rows.Text(r, 10); !bench.empty()) e.port = bench + ":" + e.port;
        entries.push_back(std::move(e));
    }
    return true;
}

int CPgStore::AddReference(const std::string& name, const std::string& model, const std::vector<std::uint8_t>& bytes,
                           std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string sha = Sha256Hex(bytes.data(), bytes.size());
    int version = 0;
    error.clear();
    Transaction(
        [&](std::string& why) {
            // The per-name lock makes concurrent adds of one name wait, so they cannot both pick
            // the same next version.
            if (!m_db->Run("SELECT pg_advisory_xact_lock(900901, hashtext($1))", {name}, why)) return false;
            // Stored first because reference_versions.sha256 references images.
            if (why = PutImageLocked(*m_db, bytes.data(), bytes.size(), sha); !why.empty()) return false;
            const CPgResult last = m_db->Exec(
                "SELECT version, sha256 FROM reference_versions WHERE name = $1 ORDER BY version DESC LIMIT 1", {name});
            if (!last.Ok()) return why = last.Error(), false;
            // For example, with the latest version 3: the same hash returns 3 and adds no row, and
            // a different hash adds 4. With no versions, 1 is added.
            if (last.Rows() == 1 && last.Text(0, 1) == sha) {
                version = static_cast<int>(last.Int(0, 0));
                return true;
            }
            version = last.Rows() == 1 ? static_cast<int>(last.Int(0, 0)) + 1 : 1;
            return m_db->Run("INSERT INTO reference_versions (name, version, model, sha256) VALUES ($1, $2, $3, $4)",
                             {name, std::to_string(version), model, sha}, why);
        },
        error);
    // The return of Transaction is unused; a failure always leaves an error, which gives 0.
    return error.empty() ? version : 0;
}

bool CPgStore::FindReference(const std::string& name, ReferenceInfo& info, std::vector<std::uint8_t>& bytes,
                             std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return false;
    // Only the highest version of the name is read, together with its image bytes.
    const CPgResult row = m_db->Exec(
        "SELECT r.id, r.name, r.version, r.model, r.sha256, to_char(r.added, 'YYYY-MM-DD HH24:MI:SS'), i.bytes "
        "FROM reference_versions r JOIN images i USING (sha256) WHERE r.name = $1 ORDER BY r.version DESC LIMIT 1",
        {name});
    if (!row.Ok()) return error = row.Error(), false;
    if (row.Rows() == 0) return error = "no reference named " + name + " in the store", false;
    info = {row.Int(0, 0), row.Text(0, 1), static_cast<int>(row.Int(0, 2)), row.Text(0, 3), row.Text(0, 4),
            row.Text(0, 5)};
    bytes = row.Bytes(0, 6);
    return true;
}

bool CPgStore::ListReferences(std::vector<ReferenceInfo>& references, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return false;
    const CPgResult rows = m_db->Exec("SELECT id, name, version, model, sha256, to_char(added, 'YYYY-MM-DD HH24:MI:SS') "
                                      "FROM reference_versions ORDER BY name, version");
    if (!rows.Ok()) return error = rows.Error(), false;
    // Appends to references without clearing it first.
    for (int r = 0; r < rows.Rows(); ++r)
        references.push_back({rows.Int(r, 0), rows.Text(r, 1), static_cast<int>(rows.Int(r, 2)), rows.Text(r, 3),
                              rows.Text(r, 4), rows.Text(r, 5)});
    return true;
}

}  // namespace k900
