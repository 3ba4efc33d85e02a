/*
 * Runs SQL over one libpq connection that is opened on construction and reopened when a call finds
 * it broken. Query prepares each distinct text once per session, sends the parameters apart from
 * the SQL and copies the result into rows; ExecuteScript sends plain text that may hold several
 * statements. Failures become StoreError with a flag that says whether a retry makes sense. One
 * connection carries one conversation, so threads must not share an object.
 */
#include "store/PostgresConnection.h"

#include "store/SqlTiming.h"

#include <libpq-fe.h>

#include <chrono>
#include <memory>

namespace {

constexpr Oid ByteaOid = 17;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Connection-level failures (08xxx), too many connections (53300), shutting down (57P0x) and
// serialization failures (40001, 40P01) are worth a retry; everything else is a fault.
bool Retryable(const PGresult* result) {
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // No SQLSTATE means the error did not come from the server but from the client library, as
    // when the connection drops in the middle of a statement.
    if (state == nullptr) {
        return true;
    }
    const std::string code(state);
    return code.rfind("08", 0) == 0 || code == "53300" || code.rfind("57P0", 0) == 0 || code == "40001" ||
           code == "40P01";
}

} // namespace

// If this throws, the destructor does not run; EnsureConnected has by then released the connection
// itself.
PostgresConnection::PostgresConnection(std::string url) : url_(std::move(url)) { EnsureConnected(); }

PostgresConnection::~PostgresConnection() {
    if (conn_ != nullptr) {
        PQfinish(conn_);
    }
}

void PostgresConnection::EnsureConnected() {
    // PQstatus reports the last known state and does not probe the server. A dropped connection
    // therefore shows up as a failed statement first, and the call after it reconnects.
    if (conn_ != nullptr && PQstatus(conn_) == CONNECTION_OK) {
        return;
    }
    if (conn_ != nullptr) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    // Prepared statements live in the server's session, so the names are worthless on a new
    // connection.
    statements_.clear();
    conn_ = PQconnectdb(url_.c_str());
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
        // The message is copied before PQfinish, which frees the buffer it points into. Even a
        // failed connection object has to be finished; null comes back only when memory ran out.
        const std::string message = conn_ != nullptr ? PQerrorMessage(conn_) : "out of memory";
        if (conn_ != nullptr) {
            PQfinish(conn_);
            conn_ = nullptr;
        }
        throw StoreError("cannot connect to PostgreSQL: " + message, true);
    }
    // Keeps notices, such as the one CREATE TABLE IF NOT EXISTS gives for an existing table, from
    // being sent to the client.
    Result settings(PQexec(conn_, "SET client_min_messages TO warning"));
}

// Gives the server-side name for a text, preparing it on first use; the connection must already be
// open. Since the text is the key, values belong in parameters: SQL with values written into it
// would add a new statement each time.
const std::string& PostgresConnection::Prepare(std::string_view sql) {
    if (auto found = statements_.find(sql); found != statements_.end()) {
        return found->second;
    }
    // Names run zd1, zd2 and so on. They stay unique because entries are only added, or all
    // cleared together with the session; a failed prepare adds none and its number is used again.
    std::string name = "zd" + std::to_string(statements_.size() + 1);
    const std::string text(sql);
    // No parameter types are given, so the server infers them from where $1, $2 and so on stand.
    Result result(PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
        throw StoreError(std::string("cannot prepare a statement: ") + PQerrorMessage(conn_), Retryable(result.get()));
    }
    return statements_.emplace(text, std::move(name)).first->second;
}

std::vector<SqlRow> PostgresConnection::Query(std::string_view sql, std::span<const SqlParam> params) {
    const auto started = std::chrono::steady_clock::now();
    // Recording in a destructor also times statements that end in an exception. The span includes
    // any reconnect and prepare.
    struct Timed {
        std::chrono::steady_clock::time_point started;
        ~Timed() {
            SqlTiming::Record(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        }
    } timed{started};
    EnsureConnected();
    const std::string& name = Prepare(sql);
    // All texts get their place up front, because values keeps pointers into them; a vector that
    // grew could move short strings and leave those pointers dangling.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    std::vector<int> lengths(params.size(), 0);
    std::vector<int> formats(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            texts[i] = std::to_string(*number);
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            texts[i] = *text;
        } else if (const auto* blob = std::get_if<SqlBlob>(&params[i])) {
            texts[i] = blob->bytes;
            // Format 1 sends the bytes as they are, with their length, so a blob may contain
            // zeros. Numbers and text go as text, format 0.
            formats[i] = 1;
        } else {
            // The pointer in values stays null, which is how libpq is told of an SQL NULL. An
            // empty string differs from it by having a pointer.
            continue; // NULL
        }
        values[i] = texts[i].data();
        lengths[i] = static_cast<int>(texts[i].size());
    }
    Result result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(), lengths.data(),
                                 formats.data(), 0));
    const ExecStatusType status = PQresultStatus(result.get());
    // A statement that returns no rows, such as an INSERT, ends with PGRES_COMMAND_OK and gives an
    // empty vector.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw StoreError(std::string("a statement failed: ") + PQresultErrorMessage(result.get()),
                         Retryable(result.get()));
    }
    std::vector<SqlRow> rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        SqlRow row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result.get(), r, c) != 0) {
                // A NULL must be told apart here, since PQgetvalue gives an empty string for it.
                row.emplace_back(std::nullopt);
                continue;
            }
            const char* value = PQgetvalue(result.get(), r, c);
            if (PQftype(result.get(), c) == ByteaOid) {
                std::size_t length = 0;
                // Results are requested as text, so a bytea column arrives escaped: \x4142 stands
                // for the two bytes AB. The decoded buffer is libpq's own and is freed with
                // PQfreemem once copied.
                unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(value), &length);
                if (raw == nullptr) {
                    throw StoreError("cannot read a binary value", false);
                }
                row.emplace_back(std::string(reinterpret_cast<const char*>(raw), length));
                PQfreemem(raw);
            } else {
                row.emplace_back(std::string(value, static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void PostgresConnection::ExecuteScript(std::string_view sql) {
    EnsureConnected();
    const std::string text(sql);
    // PQexec runs all statements in the text, which a prepared statement cannot, and stops at the
    // first error. The result describes the last one it ran.
    Result result(PQexec(conn_, text.c_str()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw StoreError(std::string("a script failed: ") + PQresultErrorMessage(result.get()),
                         Retryable(result.get()));
    }
}

void PostgresConnection::Begin() { ExecuteScript("BEGIN"); }
void PostgresConnection::Commit() { ExecuteScript("COMMIT"); }
void PostgresConnection::Rollback() {
    // Does nothing when no transaction is open or the connection is gone, since the server undoes
    // an open transaction when its session ends. The outcome is not checked, so a caller handling
    // an exception keeps the original one.
    if (conn_ != nullptr && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
        Result result(PQexec(conn_, "ROLLBACK"));
    }
}
