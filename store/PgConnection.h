// A connection to a PostgreSQL server through libpq, the server's own C
// client: it reads the password from ~/.pgpass, a service file or
// PGPASSWORD and does sslmode as PostgreSQL documents it, so the program
// never handles a password itself. Statements take their values as
// parameters, never spliced into the text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace k900 {

// How opening a store failed; each has its own exit status in k900.
enum class StoreFailure {
    None,
    BadAddress,        // not an address, or one holding a password
    Unreachable,       // no server there, or it refused us for another reason
    PasswordRefused,   // the server wants a password and refused (or found none)
    NotInitialised,    // no schema: k900 store init
    SchemaOlder,       // made by an older program: k900 store init brings it up to date
    SchemaNewer,       // made by a newer program: this one must not touch it
    Failed,            // a statement failed
};

class CPgResult {
public:
    explicit CPgResult(pg_result* result = nullptr) : m_result(result) {}
    CPgResult(CPgResult&& other) noexcept : m_result(other.m_result) { other.m_result = nullptr; }
    CPgResult& operator=(CPgResult&& other) noexcept;
    ~CPgResult();

    bool Ok() const;
    std::string Error() const;
    std::string SqlState() const;
    int Rows() const;
    bool IsNull(int row, int column) const;
    std::string Text(int row, int column) const;
    std::int64_t Int(int row, int column) const;
    std::vector<std::uint8_t> Bytes(int row, int column) const;   // a bytea column

private:
    pg_result* m_result;
};

using PgParam = std::optional<std::string>;   // nullopt: SQL NULL

class CPgConnection {
public:
    // "postgresql://..." or "host=... dbname=...". Refuses an address that
    // holds a password (it would sit in the shell's history and in ps).
    static std::unique_ptr<CPgConnection> Open(const std::string& address, StoreFailure& failure, std::string& error);
    ~CPgConnection();

    CPgResult Exec(const std::string& sql, const std::vector<PgParam>& params = {});
    // Runs a statement that returns nothing; false with the error.
    bool Run(const std::string& sql, const std::vector<PgParam>& params, std::string& error);
    // Runs several statements without parameters (a migration); false with the error.
    bool RunScript(const std::string& sql, std::string& error);
    // After a lost connection: true when it is back.
    bool Reconnect();
    bool Alive() const;
    // host, port, database and user, no password.
    std::string Describe() const;

private:
    explicit CPgConnection(pg_conn* conn) : m_conn(conn) {}
    pg_conn* m_conn;
};

// Bytes as a bytea parameter ("\x0a1b...").
std::string ByteaText(const std::uint8_t* bytes, std::size_t size);

}  // namespace k900
