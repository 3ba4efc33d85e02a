#pragma once
// One connection to a SQL database: parameterised statements only (the text of a statement is
// always a constant of the server; everything from outside travels as a bound parameter), written
// with PostgreSQL's $1, $2... placeholders, which each engine maps to its own. Not thread-safe:
// each thread uses its own connection.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

enum class SqlDialect { Sqlite, Postgres };

// Bytes bound as a binary value (BLOB, BYTEA) rather than text.
struct SqlBlob {
    std::string bytes;
};
using SqlParam = std::variant<std::nullptr_t, std::int64_t, std::string, SqlBlob>;
// A result row: each column as text (a number in decimal, a binary value as its raw bytes), or
// nullopt for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

// A failure of the database. `unavailable` marks failures worth retrying later (the server is
// unreachable, the database is locked for too long); the others are faults.
class StoreError : public std::runtime_error {
public:
    StoreError(const std::string& message, bool unavailable) : std::runtime_error(message), unavailable_(unavailable) {}
    bool Unavailable() const { return unavailable_; }

private:
    bool unavailable_;
};

class SqlConnection {
public:
    SqlConnection() = default;
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;
    virtual ~SqlConnection() = default;

    virtual SqlDialect Dialect() const = 0;
    // Runs one statement and returns its rows (none for statements without a result).
    virtual std::vector<SqlRow> Query(std::string_view sql, std::span<const SqlParam> params) = 0;
    // Runs statements without parameters, separated by semicolons (schema changes).
    virtual void ExecuteScript(std::string_view sql) = 0;
    // A write transaction: on SQLite it takes the write lock at once, so two writers never
    // deadlock upgrading a read lock.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;

    std::vector<SqlRow> Query(std::string_view sql) { return Query(sql, std::span<const SqlParam>()); }
    std::vector<SqlRow> Query(std::string_view sql, std::initializer_list<SqlParam> params) {
        return Query(sql, std::span<const SqlParam>(params.begin(), params.size()));
    }
};
