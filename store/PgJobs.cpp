// The shared store: radios, their histories, and the jobs benches take.
#include "PgStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace k900 {

namespace {

// ReclaimLocked passes this as $1: a job whose lease expires with attempts at 3 or more becomes
// 'interrupted' instead of going back to 'pending'.
constexpr int kAttemptsBeforeGivingUp = 3;   // leases run out this often: a person should look

}  // namespace

bool CPgStore::UnitNames(std::vector<std::string>& names, std::string& error)
{
    // Like the other methods here except ReclaimLocked, this holds m_mutex for its whole run, so
    // two threads never use m_db at once through them.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return false;
    const CPgResult rows = m_db->Exec("SELECT name FROM unit_names ORDER BY name");
    if (!rows.Ok()) return error = rows.Error(), false;
    // Names are appended to the vector; it is not cleared first.
    for (int r = 0; r < rows.Rows(); ++r) names.push_back(rows.Text(r, 0));
    return true;
}

std::int64_t CPgStore::IdentifyRadio(const UnitPairs& values, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With no values it returns 0 without a query; 0 also means no match or a failure, and only a
    // failure sets error.
    if (values.empty() || !Ready(error)) return 0;
    // The most recent radio whose every unit value the radio holds.
    const CPgResult row =
        m_db->Exec("SELECT id FROM radios WHERE unit <@ $1::jsonb ORDER BY id DESC LIMIT 1", {UnitObjectJson(values)});
    if (!row.Ok()) return error = row.Error(), 0;
    return row.Rows() == 1 ? row.Int(0, 0) : 0;
}

std::int64_t CPgStore::AddRadio(const UnitPairs& unit, const std::string& model, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::int64_t id = 0;
    error.clear();
    Transaction(
        [&](std::string& why) {
            // A radio with the same unit_key is updated rather than added again, and an empty
            // model keeps the stored one, so RETURNING gives the existing id.
            const CPgResult added = m_db->Exec(
                "INSERT INTO radios (unit, unit_key, model) VALUES ($1::jsonb, $2, $3) ON CONFLICT (unit_key) "
                "DO UPDATE SET model = CASE WHEN EXCLUDED.model = '' THEN radios.model ELSE EXCLUDED.model END "
                "RETURNING id",
                {UnitObjectJson(unit), UnitKey(unit), model});
            if (!added.Ok()) return why = added.Error(), false;
            id = added.Int(0, 0);
            // Every unit name also goes into unit_names, duplicates ignored, within the same
            // Transaction call as the radio.
            for (const auto& pair : unit)
                if (!m_db->Run("INSERT INTO unit_names VALUES ($1) ON CONFLICT DO NOTHING", {pair.first}, why))
                    return false;
            return true;
        },
        error);
    // Any failure leaves error set and returns 0.
    return error.empty() ? id : 0;
}

// The lateral join takes each radio's newest session that has an image hash, latest time first and
// then latest recorded; a radio with none gets empty strings from coalesce. The trailing space
// lets a WHERE clause follow directly.
static const char* const kRadioColumns =
    "SELECT r.id, r.unit::text, r.model, coalesce(to_char(s.time, 'YYYY-MM-DD HH24:MI:SS'), ''), "
    "coalesce(s.operation, ''), coalesce(s.sha256, ''), coalesce(s.result, '') FROM radios r "
    "LEFT JOIN LATERAL (SELECT time, operation, sha256, result FROM sessions WHERE radio_id = r.id "
    "AND sha256 IS NOT NULL ORDER BY time DESC, recorded DESC LIMIT 1) s ON true ";

// Column positions follow kRadioColumns: id, unit, model, then the four fields of the last
// session.
static RadioInfo RadioOfRow(const CPgResult& rows, int r)
{
    RadioInfo radio;
    radio.id = rows.Int(r, 0);
    radio.unit = ParsePairsJson(rows.Text(r, 1));
    radio.model = rows.Text(r, 2);
    radio.lastTime = rows.Text(r, 3);
    radio.lastOperation = rows.Text(r, 4);
    radio.lastSha256 = rows.Text(r, 5);
    radio.lastResult = rows.Text(r, 6);
    return radio;
}

Lookup CPgStore::FindRadio(std::int64_t id, RadioInfo& radio, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return Lookup::Failed;
    const CPgResult rows = m_db->Exec(std::string(kRadioColumns) + "WHERE r.id = $1", {std::to_string(id)});
    if (!rows.Ok()) return error = rows.Error(), Lookup::Failed;
    // No row is Missing, told apart from Failed, which means the query itself did not run.
    if (rows.Rows() == 0) return error = "no radio " + std::to_string(id) + " in the store", Lookup::Missing;
    radio = RadioOfRow(rows, 0);
    return Lookup::Found;
}

bool CPgStore::ListRadios(std::vector<RadioInfo>& radios, std::string& error, int limit)
{
    ListCounts counts;
    // A single page from offset 0 with no search; PageParams turns a limit of 0 or below into no
    // limit.
    return ListRadios(ListPage{limit, 0, {}}, radios, counts, error);
}

// The page's search: a piece of the "name=value" lines, in any case. A
// position in the text, not a pattern: nothing typed is a wildcard.
static std::string Matches(const std::string& text) { return "strpos(lower(" + text + "), lower($1)) > 0"; }

// LIMIT and OFFSET as the statement's $2 and $3 (a NULL limit: all).
static std::vector<PgParam> PageParams(const ListPage& page)
{
    // A limit of 0 or below becomes NULL, and LIMIT NULL returns every row; a negative offset is
    // raised to 0: limit 20, offset -5 gives "20" and "0".
    return {page.search, page.limit > 0 ? PgParam(std::to_string(page.limit)) : PgParam(),
            std::to_string(std::max<std::int64_t>(page.offset, 0))};
}

bool CPgStore::ListRadios(const ListPage& page, std::vector<RadioInfo>& radios, ListCounts& counts, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return false;
    const std::string matches = Matches("r.unit_key");
    // The first count is all radios and the second those matching the search; the third, pending
    // jobs, is always 0 for radios.
    const CPgResult count =
        m_db->Exec("SELECT count(*), count(*) FILTER (WHERE " + matches + ") FROM radios r", {page.search});
    if (!count.Ok()) return error = count.Error(), false;
    counts = {count.Int(0, 0), count.Int(0, 1), 0};
    // Ordering by id keeps pages stable as the offset moves.
    const CPgResult rows = m_db->Exec(std::string(kRadioColumns) + "WHERE " + matches +
                                          " ORDER BY r.id LIMIT $2::bigint OFFSET $3::bigint",
                                      PageParams(page));
    if (!rows.Ok()) return error = rows.Error(), false;
    for (int r = 0; r < rows.Rows(); ++r) radios.push_back(RadioOfRow(rows, r));
    return true;
}

// A radio's configurations are numbered in the order it first held them.
static const char* const kVersions =
    "WITH s AS (SELECT *, row_number() OVER (ORDER BY time, recorded, id) AS n FROM sessions WHERE radio_id = $1), "
    "firsts AS (SELECT sha256, min(n) AS n FROM s WHERE sha256 IS NOT NULL AND result = 'ok' GROUP BY sha256), "
    "v AS (SELECT sha256, row_number() OVER (ORDER BY n) AS version FROM firsts) ";

bool CPgStore::RadioHistory(std::int64_t radio, std::vector<HistoryEntry>& history, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return false;
    // A session that did not end 'ok', or has no hash, gets version 0.
    const CPgResult rows = m_db->Exec(
        std::string(kVersions) +
            "SELECT coalesce(CASE WHEN s.result = 'ok' THEN v.version END, 0), s.bench, s.operator, "
            "coalesce(s.job_id, 0), " + kLedgerColumns + " FROM s LEFT JOIN v ON v.sha256 = s.sha256 ORDER BY s.n",
        {std::to_string(radio)});
    if (!rows.Ok()) return error = rows.Error(), false;
    for (int r = 0; r < rows.Rows(); ++r) {
        HistoryEntry h;
        h.version = static_cast<int>(rows.Int(r, 0));
        h.bench = rows.Text(r, 1);
        h.operatorName = rows.Text(r, 2);
        h.jobId = rows.Int(r, 3);
        h.entry = LedgerEntryOfRow(rows, r, 4);
        history.push_back(std::move(h));
    }
    return true;
}

Lookup CPgStore::RadioVersion(std::int64_t radio, int version, std::vector<std::uint8_t>& bytes, std::string& sha256,
                              std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return Lookup::Failed;
    // The version picks the hash, and the join with images gives its bytes, so a version whose
    // image is not stored reads as Missing.
    const CPgResult row = m_db->Exec(std::string(kVersions) +
                                         "SELECT v.sha256, i.bytes FROM v JOIN images i USING (sha256) WHERE v.version = $2",
                                     {std::to_string(radio), std::to_string(version)});
    if (!row.Ok()) return error = row.Error(), Lookup::Failed;
    if (row.Rows() == 0)
        return error = "radio " + std::to_string(radio) + " has no configuration " + std::to_string(version),
               Lookup::Missing;
    sha256 = row.Text(0, 0);
    bytes = row.Bytes(0, 1);
    return Lookup::Found;
}

std::int64_t CPgStore::AddJob(std::int64_t referenceId, const std::string& imageSha256, std::int64_t radioId,
                              const UnitPairs& unit, int unitLine, const std::string& bench, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return 0;
    nlohmann::json pairs = nlohmann::json::array();
    // Stored as an array of [name, value] pairs, not the object radios use, so order and repeated
    // names survive.
    for (const auto& [name, value] : unit) pairs.push_back({name, value});
    const CPgResult row = m_db->Exec(
        "INSERT INTO jobs (reference_id, image_sha256, radio_id, unit, unit_line, bench) "
        "VALUES ($1, $2, $3, $4::jsonb, $5, $6) RETURNING id",
        {referenceId ? PgParam(std::to_string(referenceId)) : PgParam(),
         imageSha256.empty() ? PgParam() : PgParam(imageSha256),
         radioId ? PgParam(std::to_string(radioId)) : PgParam(), pairs.dump(), std::to_string(unitLine),
         bench.empty() ? PgParam() : PgParam(bench)});
    if (!row.Ok()) return error = row.Error(), 0;
    return row.Int(0, 0);
}

bool CPgStore::ListJobs(std::vector<JobInfo>& jobs, std::string& error)
{
    ListCounts counts;
    return ListJobs(ListPage{}, jobs, counts, error);
}

// A job's unit values ([[name, value], ...]) as "name=value" lines, for the search.
static const char* const kJobUnitLines =
    "(SELECT coalesce(string_agg((e->>0) || '=' || (e->>1), E'\\n'), '') FROM jsonb_array_elements("
    "CASE jsonb_typeof(j.unit) WHEN 'array' THEN j.unit ELSE '[]'::jsonb END) e)";

bool CPgStore::ListJobs(const ListPage& page, std::vector<JobInfo>& jobs, ListCounts& counts, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return false;
    const std::string matches = Matches(kJobUnitLines);
    const CPgResult count = m_db->Exec("SELECT count(*), count(*) FILTER (WHERE " + matches +
                                           "), count(*) FILTER (WHERE state = 'pending') FROM jobs j",
                                       {page.search});
    if (!count.Ok()) return error = count.Error(), false;
    // The third count is the pending jobs among all jobs, not only those matching the search.
    counts = {count.Int(0, 0), count.Int(0, 1), count.Int(0, 2)};
    const CPgResult rows = m_db->Exec(
        "SELECT j.id, coalesce(r.name || ' v' || r.version, 'restore ' || left(j.image_sha256, 12)), "
        "coalesce(j.radio_id, 0), j.unit::text, j.unit_line, coalesce(j.bench, ''), j.state, coalesce(j.taken_by, ''), "
        "coalesce(j.taken_port, ''), to_char(j.added, 'YYYY-MM-DD HH24:MI:SS'), "
        "coalesce(to_char(j.finished, 'YYYY-MM-DD HH24:MI:SS'), ''), j.attempts "
        "FROM jobs j LEFT JOIN reference_versions r ON r.id = j.reference_id WHERE " + matches +
            " ORDER BY j.id LIMIT $2::bigint OFFSET $3::bigint",
        PageParams(page));
    if (!rows.Ok()) return error = rows.Error(), false;
    for (int r = 0; r < rows.Rows(); ++r)
        jobs.push_back({rows.Int(r, 0), rows.Text(r, 1), rows.Int(r, 2), ParsePairsJson(rows.Text(r, 3)),
                        static_cast<int>(rows.Int(r, 4)), rows.Text(r, 5), rows.Text(r, 6), rows.Text(r, 7),
                        rows.Text(r, 8), rows.Text(r, 9), rows.Text(r, 10), static_cast<int>(rows.Int(r, 11))});
    return true;
}

int CPgStore::ReclaimLocked(std::string& error)
{
    // In one statement, expired running jobs go back to pending, or to interrupted once attempts
    // reached the limit, and each gets an 'interrupted' session whose id is "lease-" plus its
    // take; ON CONFLICT keeps the same take from being recorded twice.
    const CPgResult rows = m_db->Exec(
        "WITH expired AS (UPDATE jobs SET state = CASE WHEN attempts >= $1 THEN 'interrupted' ELSE 'pending' END, "
        "lease_until = NULL WHERE state = 'running' AND lease_until < now() "
        "RETURNING id, taken_by, taken_port, take, radio_id, unit, unit_line) "
        "INSERT INTO sessions (id, time, bench, port, operation, radio_id, job_id, unit_line, unit, result, details) "
        "SELECT 'lease-' || take, now(), coalesce(taken_by, ''), coalesce(taken_port, ''), 'write', radio_id, id, "
        "unit_line, unit, 'interrupted', "
        "'[\"the bench stopped answering before the job was done; the job went back to the queue\"]'::jsonb "
        "FROM expired ON CONFLICT (id) DO NOTHING RETURNING job_id",
        {std::to_string(kAttemptsBeforeGivingUp)});
    if (!rows.Ok()) return error = rows.Error(), -1;
    // RETURNING comes from the insert, so this counts the sessions added, not the jobs changed.
    return rows.Rows();
}

int CPgStore::ReclaimExpired(std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return -1;
    return ReclaimLocked(error);
}

bool CPgStore::TakeJob(const std::string& bench, const std::string& port, std::int64_t radioId,
                       const std::string& model, int leaseSeconds, TakenJob& job, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    bool found = false;
    error.clear();
    const bool ok = Transaction(
        [&](std::string& why) {
            // Expired leases are reclaimed first, within the same transaction, so their jobs can
            // be taken at once.
            if (ReclaimLocked(why) < 0) return false;
            // The radio's own job first, else one for whichever radio comes.
            static const std::string pick =
                "SELECT id FROM jobs j WHERE state = 'pending' AND (bench IS NULL OR bench = $1) AND "
                "(reference_id IS NULL OR (SELECT r.model FROM reference_versions r WHERE r.id = j.reference_id) = $2) ";
            std::string id;
            // The first pass looks for a pending job tied to this radio and is skipped when
            // radioId is 0; the second takes one tied to no radio. SKIP LOCKED lets two benches
            // choose at once without landing on the same row.
            for (const bool own : {true, false}) {
                if (own && radioId == 0) continue;
                const CPgResult row =
                    own ? m_db->Exec(pick + "AND radio_id = $3 ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED",
                                     {bench, model, std::to_string(radioId)})
                        : m_db->Exec(pick + "AND radio_id IS NULL ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED",
                                     {bench, model});
                if (!row.Ok()) return why = row.Error(), false;
                if (row.Rows() == 1) {
                    id = row.Text(0, 0);
                    break;
                }
            }
            // Nothing to take: the transaction succeeds but found stays false, so TakeJob returns
            // false.
            if (id.empty()) return true;
            // A fresh take marks this lease; RenewLease and ReleaseJob match on it, so a bench
            // whose job was reclaimed and taken again cannot touch the new lease.
            job.take = NewSessionId();
            const CPgResult row = m_db->Exec(
                "UPDATE jobs j SET state = 'running', taken_by = $2, taken_port = $3, take = $4, "
                "lease_until = now() + make_interval(secs => $5), attempts = attempts + 1 WHERE j.id = $1 "
                "RETURNING j.id, coalesce(j.radio_id, 0), j.unit::text, j.unit_line, "
                "(SELECT coalesce(r.model, '') FROM reference_versions r WHERE r.id = j.reference_id), "
                "(SELECT i.bytes FROM images i WHERE i.sha256 = coalesce(j.image_sha256, "
                "(SELECT r.sha256 FROM reference_versions r WHERE r.id = j.reference_id)))",
                {id, bench, port, job.take, std::to_string(leaseSeconds)});
            if (!row.Ok() || row.Rows() != 1) return why = row.Error(), false;
            job.id = row.Int(0, 0);
            job.radioId = row.Int(0, 1);
            job.unit = ParsePairsJson(row.Text(0, 2));
            job.unitLine = static_cast<int>(row.Int(0, 3));
            // The subquery is NULL when the job has no reference, which gives an empty model.
            job.model = row.IsNull(0, 4) ? "" : row.Text(0, 4);
            job.image = row.Bytes(0, 5);
            found = true;
            return true;
        },
        error);
    return ok && found;
}

bool CPgStore::RenewLease(const TakenJob& job, int leaseSeconds, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return false;
    const CPgResult row = m_db->Exec(
        "UPDATE jobs SET lease_until = now() + make_interval(secs => $3) WHERE id = $1 AND take = $2 "
        "AND state = 'running' RETURNING id",
        {std::to_string(job.id), job.take, std::to_string(leaseSeconds)});
    if (!row.Ok()) return error = row.Error(), false;
    // No row means the lease is gone: expired, taken again under another take, or no longer
    // running.
    if (row.Rows() == 0) return error = "the job's lease ran out and it went back to the queue", false;
    return true;
}

bool CPgStore::ReleaseJob(const TakenJob& job, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready(error)) return false;
    // Only the holder of this take can release a running job; the attempt it used is given back,
    // never below 0.
    return m_db->Run("UPDATE jobs SET state = 'pending', lease_until = NULL, attempts = greatest(attempts - 1, 0) "
                     "WHERE id = $1 AND take = $2 AND state = 'running'",
                     {std::to_string(job.id), job.take}, error);
}

}  // namespace k900
