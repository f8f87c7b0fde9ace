/*
 * Wraps libpq for the store: CPgConnection::Open vets the address, connects with a ten-second
 * timeout and sorts any failure into a StoreFailure, and Exec sends statements with their values
 * as separate text parameters. Each CPgResult owns one pg_result and frees it on destruction or
 * move-assignment; a null result reads as not Ok, with zero rows and a lost-connection error.
 * OneLine flattens server messages for the user, and ByteaText builds the hex text that bytea
 * parameters take.
 */
#include "PgConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

namespace k900 {

namespace {

// The server's text of an error, on one line.
std::string OneLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Trailing newlines and spaces go first, so "ERROR: x\n" becomes "ERROR: x" rather than ending
    // in a space.
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// Whether the parsed address names a password; libpq would take it, we do not.
bool HoldsPassword(const std::string& address, std::string& error)
{
    // A bare database name can hold nothing else.
    if (address.find('=') == std::string::npos && address.find("://") == std::string::npos) return false;
    char* parseError = nullptr;
    // PQconninfoParse returns an entry for every keyword libpq knows, with val set from the
    // address, so the loop below finds a password whether it came as key=value or inside a URI.
    PQconninfoOption* options = PQconninfoParse(address.c_str(), &parseError);
    if (!options) {
        // libpq's reason may quote the address, and with it a password.
        const bool secret = address.find('@') != std::string::npos || address.find("password") != std::string::npos;
        error = "not a store address" + (parseError && !secret ? ": " + OneLine(parseError) : std::string());
        PQfreemem(parseError);
        return false;
    }
    bool password = false;
    // The option array ends with an entry whose keyword is null.
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (!std::strcmp(o->keyword, "password") && o->val && *o->val) password = true;
    PQconninfoFree(options);
    if (password) error = "the store address holds a password; keep it in ~/.pgpass, a service file or PGPASSWORD";
    return password;
}

}  // namespace

CPgResult& CPgResult::operator=(CPgResult&& other) noexcept
{
    // Without the self-check, PQclear would free the very result this object then keeps.
    if (this != &other) {
        PQclear(m_result);
        m_result = other.m_result;
        other.m_result = nullptr;
    }
    return *this;
}

CPgResult::~CPgResult() { PQclear(m_result); }

bool CPgResult::Ok() const
{
    // A null result is never Ok; Error then reports the connection as lost.
    if (!m_result) return false;
    const ExecStatusType status = PQresultStatus(m_result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string CPgResult::Error() const
{
    return m_result ? OneLine(PQresultErrorMessage(m_result)) : "the server connection is lost";
}

std::string CPgResult::SqlState() const
{
    const char* state = m_result ? PQresultErrorField(m_result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? state : "";
}

int CPgResult::Rows() const { return m_result ? PQntuples(m_result) : 0; }
// Unlike Rows, these do not check for a null result, so they need a result that is Ok and a row
// below Rows().
bool CPgResult::IsNull(int row, int column) const { return PQgetisnull(m_result, row, column) != 0; }
std::string CPgResult::Text(int row, int column) const { return PQgetvalue(m_result, row, column); }
// strtoll reads base-10 digits; PQgetvalue gives an empty string for a NULL cell, which reads as
// 0.
std::int64_t CPgResult::Int(int row, int column) const { return std::strtoll(PQgetvalue(m_result, row, column), nullptr, 10); }

std::vector<std::uint8_t> CPgResult::Bytes(int row, int column) const
{
    std::size_t size = 0;
    // bytea arrives as escaped text; PQunescapeBytea decodes it into memory of its own, which is
    // copied into the vector before PQfreemem releases it.
    unsigned char* bytes =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(m_result, row, column)), &size);
    std::vector<std::uint8_t> out;
    if (bytes) out.assign(bytes, bytes + size);
    PQfreemem(bytes);
    return out;
}

std::unique_ptr<CPgConnection> CPgConnection::Open(const std::string& address, StoreFailure& failure,
                                                   std::string& error)
{
    failure = StoreFailure::None;
    error.clear();
    // HoldsPassword also sets error without finding a password when the address cannot be parsed,
    // hence both checks.
    if (HoldsPassword(address, error) || !error.empty()) {
        failure = StoreFailure::BadAddress;
        if (error.empty()) error = "not a store address";
        return nullptr;
    }
    // Given before the address, so that the address's own values win.
    const char* keywords[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* values[] = {"10", "k900", address.c_str(), nullptr};
    // expand_dbname = 1 makes libpq read the dbname value as a full connection string or URI,
    // whose settings then override the two defaults before it.
    pg_conn* conn = PQconnectdbParams(keywords, values, 1);
    if (!conn) {
        failure = StoreFailure::Unreachable;
        error = "out of memory";
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = OneLine(PQerrorMessage(conn));
        // PQconnectionNeedsPassword separates "none was supplied" from a wrong password, which the
        // message checks below catch.
        if (PQconnectionNeedsPassword(conn)) {
            failure = StoreFailure::PasswordRefused;
            error = "the server asks for a password and none was found: put it in ~/.pgpass, a service file or "
                    "PGPASSWORD";
        } else if (message.find("password authentication failed") != std::string::npos ||
                   message.find("authentication failed") != std::string::npos) {
            failure = StoreFailure::PasswordRefused;
            error = "the server refused the password: " + message;
        } else {
            failure = StoreFailure::Unreachable;
            error = "cannot reach the store: " + message;
        }
        PQfinish(conn);
        return nullptr;
    }
    // Notices (an index that exists already) are no news for the user.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    // The constructor is private, so every CPgConnection is built here from a connection that was
    // open at that moment.
    return std::unique_ptr<CPgConnection>(new CPgConnection(conn));
}

CPgConnection::~CPgConnection() { PQfinish(m_conn); }

CPgResult CPgConnection::Exec(const std::string& sql, const std::vector<PgParam>& params)
{
    std::vector<const char*> values;
    values.reserve(params.size());
    // A nullopt parameter becomes a null pointer, which libpq sends as SQL NULL; types and formats
    // are passed as null, so every value goes as text.
    for (const PgParam& p : params) values.push_back(p ? p->c_str() : nullptr);
    return CPgResult(PQexecParams(m_conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                  nullptr, nullptr, 0));
}

bool CPgConnection::Run(const std::string& sql, const std::vector<PgParam>& params, std::string& error)
{
    const CPgResult result = Exec(sql, params);
    if (result.Ok()) return true;
    error = result.Error();
    return false;
}

bool CPgConnection::RunScript(const std::string& sql, std::string& error)
{
    // PQexec rather than Exec because only it accepts several statements in one string, and it
    // takes no parameters.
    const CPgResult result(PQexec(m_conn, sql.c_str()));
    if (result.Ok()) return true;
    error = result.Error();
    return false;
}

bool CPgConnection::Reconnect()
{
    // A live connection is left alone; PQreset closes it and reconnects with the same settings,
    // waiting for the result.
    if (PQstatus(m_conn) == CONNECTION_OK) return true;
    PQreset(m_conn);
    return PQstatus(m_conn) == CONNECTION_OK;
}

bool CPgConnection::Alive() const { return PQstatus(m_conn) == CONNECTION_OK; }

std::string CPgConnection::Describe() const
{
    // PQhost is guarded against null before it joins the text.
    std::string host = PQhost(m_conn) ? PQhost(m_conn) : "";
    return "postgresql: host=" + host + " port=" + PQport(m_conn) + " dbname=" + PQdb(m_conn) + " user=" +
           PQuser(m_conn);
}

std::string ByteaText(const std::uint8_t* bytes, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    // The result is "\x" followed by two hex digits per byte: {0xff, 0x01} gives "\xff01".
    std::string text = "\\x";
    text.reserve(2 + size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

}  // namespace k900
