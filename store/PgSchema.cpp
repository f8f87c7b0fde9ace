// The store's schema, as numbered migrations: each step is applied once, in
// order, in one transaction with the number it brings the store to. A program
// meeting a store of a higher number leaves it alone.
#include "PgStore.h"

namespace k900 {

namespace {

// Entry i brings the store to schema version i + 1, and Init runs entries above the stored version
// only. A new step is therefore appended as a new entry: an entry a store has already applied is
// never run on it again. In jobs, exactly one of reference_id and image_sha256 must be set. The
// two partial indexes hold only pending and only running rows.
const char* const kMigrations[] = {
    // 1: the first schema.
    R"(
CREATE TABLE images (
  sha256 text PRIMARY KEY,
  bytes bytea NOT NULL,
  first_seen timestamptz NOT NULL DEFAULT now());
CREATE TABLE reference_versions (
  id bigserial PRIMARY KEY,
  name text NOT NULL,
  version int NOT NULL,
  model text NOT NULL,
  sha256 text NOT NULL REFERENCES images,
  added timestamptz NOT NULL DEFAULT now(),
  added_by text NOT NULL DEFAULT current_user,
  UNIQUE (name, version));
CREATE TABLE radios (
  id bigserial PRIMARY KEY,
  unit jsonb NOT NULL,
  unit_key text NOT NULL UNIQUE,
  model text NOT NULL DEFAULT '',
  added timestamptz NOT NULL DEFAULT now());
CREATE INDEX radios_unit ON radios USING gin (unit jsonb_path_ops);
CREATE TABLE unit_names (name text PRIMARY KEY);
CREATE TABLE jobs (
  id bigserial PRIMARY KEY,
  reference_id bigint REFERENCES reference_versions,
  image_sha256 text REFERENCES images,
  radio_id bigint REFERENCES radios,
  unit jsonb NOT NULL DEFAULT '[]',
  unit_line int NOT NULL DEFAULT 0,
  bench text,
  state text NOT NULL DEFAULT 'pending'
    CHECK (state IN ('pending', 'running', 'done', 'failed', 'interrupted')),
  lease_until timestamptz,
  taken_by text,
  taken_port text,
  take text,
  attempts int NOT NULL DEFAULT 0,
  added timestamptz NOT NULL DEFAULT now(),
  finished timestamptz,
  CHECK ((reference_id IS NULL) <> (image_sha256 IS NULL)));
CREATE INDEX jobs_pending ON jobs (radio_id, id) WHERE state = 'pending';
CREATE INDEX jobs_running ON jobs (lease_until) WHERE state = 'running';
CREATE TABLE sessions (
  id text PRIMARY KEY,
  time timestamptz NOT NULL,
  bench text NOT NULL DEFAULT '',
  port text NOT NULL DEFAULT '',
  operator text NOT NULL DEFAULT '',
  operation text NOT NULL,
  model text NOT NULL DEFAULT '',
  firmware text NOT NULL DEFAULT '',
  sha256 text,
  radio_id bigint REFERENCES radios,
  job_id bigint REFERENCES jobs,
  unit_line int NOT NULL DEFAULT 0,
  unit jsonb NOT NULL DEFAULT '[]',
  result text NOT NULL,
  details jsonb NOT NULL DEFAULT '[]',
  recorded timestamptz NOT NULL DEFAULT now());
CREATE INDEX sessions_radio ON sessions (radio_id, time);
CREATE INDEX sessions_time ON sessions (time);
CREATE INDEX sessions_job ON sessions (job_id);
)",
};

// The entry count of kMigrations, so appending a script raises it; with the one entry here it is
// 1.
constexpr int kMigrationCount = static_cast<int>(sizeof kMigrations / sizeof kMigrations[0]);

}  // namespace

// The highest migration number, which is the version Init brings a store to.
int KnownSchemaVersion() { return kMigrationCount; }

// The name is read once here, so Name() never touches the connection. This works because m_db is
// declared before m_name and members are initialised in declaration order.
CPgStore::CPgStore(std::unique_ptr<CPgConnection> connection) : m_db(std::move(connection)), m_name(m_db->Describe())
{
}

std::unique_ptr<CPgStore> CPgStore::Open(const std::string& address, StoreFailure& failure, std::string& error,
                                         bool forInit)
{
    // On a failed connection the failure and error are the ones CPgConnection::Open set.
    std::unique_ptr<CPgConnection> connection = CPgConnection::Open(address, failure, error);
    if (!connection) return nullptr;
    // SchemaVersion reports a failed query only through a non-empty error, so an earlier message
    // must not remain.
    error.clear();
    std::unique_ptr<CPgStore> store(new CPgStore(std::move(connection)));
    // Init makes the schema table itself, so a store opened for it is not checked.
    if (forInit) return store;
    // For example, with KnownSchemaVersion 1: -1 (no table, or no rows) gives NotInitialised, 3
    // gives SchemaNewer, and 0 gives SchemaOlder.
    const int version = store->SchemaVersion(error);
    if (version == KnownSchemaVersion()) return store;
    // Checked first because a failed query also returns -1, which would otherwise read as "not
    // initialised".
    if (!error.empty()) {
        failure = StoreFailure::Failed;
    } else if (version < 0) {
        failure = StoreFailure::NotInitialised;
        error = "the store has no tables yet: run k900 store init";
    } else if (version > KnownSchemaVersion()) {
        failure = StoreFailure::SchemaNewer;
        error = "the store was made by a newer program (schema " + std::to_string(version) + ", this program knows " +
                std::to_string(KnownSchemaVersion()) + "): update this program";
    } else {
        failure = StoreFailure::SchemaOlder;
        error = "the store's schema is older (" + std::to_string(version) + "): run k900 store init to bring it up to date";
    }
    return nullptr;
}

int CPgStore::SchemaVersion(std::string& error)
{
    // to_regclass gives NULL for a missing table instead of raising an error. An error would abort
    // the transaction that Init calls this from.
    const CPgResult exists = m_db->Exec("SELECT to_regclass('k900_schema') IS NOT NULL");
    if (!exists.Ok()) {
        error = exists.Error();
        return -1;
    }
    // "t" is the text form of a true boolean.
    if (exists.Text(0, 0) != "t") return -1;
    const CPgResult version = m_db->Exec("SELECT max(version) FROM k900_schema");
    if (!version.Ok()) {
        error = version.Error();
        return -1;
    }
    // max over an empty table is NULL, which is treated the same as a missing table.
    return version.IsNull(0, 0) ? -1 : static_cast<int>(version.Int(0, 0));
}

int CPgStore::Init(StoreFailure& failure, std::string& error)
{
    // Transaction, Ready and SchemaVersion take no lock themselves, so the mutex is held across
    // the whole transaction.
    std::lock_guard<std::mutex> lock(m_mutex);
    // Any early failure reports Failed unless the body sets SchemaNewer; only the success path
    // sets None.
    failure = StoreFailure::Failed;
    error.clear();
    int version = -1;
    const bool ok = Transaction(
        [&](std::string& why) {
            // Two inits at once: the second waits for the first and finds its work done.
            if (!m_db->Run("SELECT pg_advisory_xact_lock(900900)", {}, why)) return false;
            // Made inside the transaction, so a rollback leaves no empty table behind.
            if (!m_db->Run("CREATE TABLE IF NOT EXISTS k900_schema (version int NOT NULL, "
                           "applied timestamptz NOT NULL DEFAULT now())",
                           {}, why))
                return false;
            // -1 here means the table was just made or has no rows, so the loop below starts at
            // migration 1.
            version = SchemaVersion(why);
            if (!why.empty()) return false;
            if (version > KnownSchemaVersion()) {
                failure = StoreFailure::SchemaNewer;
                why = "the store was made by a newer program (schema " + std::to_string(version) +
                      "): update this program";
                return false;
            }
            // For example, version -1 runs 1 through KnownSchemaVersion, while version 1 with
            // KnownSchemaVersion 1 runs nothing and returns 1.
            for (int next = std::max(version, 0) + 1; next <= KnownSchemaVersion(); ++next) {
                // A script and the row recording it commit together, so a failed script leaves
                // neither.
                if (!m_db->RunScript(kMigrations[next - 1], why)) return false;
                if (!m_db->Run("INSERT INTO k900_schema (version) VALUES ($1)", {std::to_string(next)}, why))
                    return false;
                version = next;
            }
            return true;
        },
        error);
    // On failure every applied step has been rolled back, so no version is reported.
    if (!ok) return -1;
    failure = StoreFailure::None;
    return version;
}

// Runs body between BEGIN and COMMIT, rolling back when it returns false. The caller must hold
// m_mutex.
bool CPgStore::Transaction(const std::function<bool(std::string&)>& body, std::string& error)
{
    error.clear();   // the caller's may hold an earlier message
    if (!Ready(error)) return false;
    if (!m_db->Run("BEGIN", {}, error)) return false;
    if (!body(error)) {
        // Callers such as AddReference judge failure by a non-empty error, so a body that failed
        // silently still gets a message.
        if (error.empty()) error = "failed";
        std::string ignored;
        // The rollback's own error is dropped so the body's reason is the one reported.
        m_db->Run("ROLLBACK", {}, ignored);
        return false;
    }
    return m_db->Run("COMMIT", {}, error);
}

bool CPgStore::Ready(std::string& error)
{
    // A live connection is used as is; otherwise one reconnect is tried before giving up.
    if (m_db->Alive() || m_db->Reconnect()) return true;
    error = "the store cannot be reached";
    return false;
}

bool CPgStore::Execute(const std::string& sql, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Runs the SQL outside any transaction.
    return Ready(error) && m_db->Run(sql, {}, error);
}

}  // namespace k900
