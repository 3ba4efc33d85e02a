#pragma once
// The embedded engine: one SQLite database file in write-ahead-log mode with synchronous=FULL.
// FULL rather than NORMAL because an answered commit is a player's saved game or score: with
// NORMAL a power cut may lose the last commits that were already confirmed to the client. Many
// connections (threads, processes) may share the file; a writer waits up to the busy timeout.
// Prepared statements are kept per connection. Writers of one process take turns on a mutex per
// database file before they ask SQLite for its write lock: SQLite's own wait for a busy database
// sleeps in growing steps, which under many writers gives seconds of tail latency.

#include "store/SqlConnection.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqliteConnection : public SqlConnection {
public:
    // Opens (creating) the file; ":memory:" opens a private in-memory database.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    std::vector<SqlRow> Query(std::string_view sql, std::span<const SqlParam> params) override;
    void ExecuteScript(std::string_view sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;

    // $1 -> ?1: SQLite's numbered parameters.
    static std::string Translate(std::string_view sql);

private:
    sqlite3_stmt* Prepare(std::string_view sql);
    [[noreturn]] void Fail(const std::string& what, int code) const;

    std::shared_ptr<std::mutex> writers_; // shared by the process's connections to this file
    std::unique_lock<std::mutex> writing_;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};
