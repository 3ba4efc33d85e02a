#pragma once
// The shared engine: a PostgreSQL server through libpq, for several server processes over one
// database. Statements are prepared once per connection; a lost connection is reported as
// unavailable and reopened on the next statement.

#include "store/SqlConnection.h"

#include <map>
#include <string>

struct pg_conn;

class PostgresConnection : public SqlConnection {
public:
    // `url`: postgresql://user@host:port/database?host=/socket/dir and the other libpq forms.
    explicit PostgresConnection(std::string url);
    ~PostgresConnection() override;

    SqlDialect Dialect() const override { return SqlDialect::Postgres; }
    std::vector<SqlRow> Query(std::string_view sql, std::span<const SqlParam> params) override;
    void ExecuteScript(std::string_view sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;

private:
    void EnsureConnected();
    const std::string& Prepare(std::string_view sql);

    std::string url_;
    pg_conn* conn_ = nullptr;
    std::map<std::string, std::string, std::less<>> statements_; // text -> prepared name
};
