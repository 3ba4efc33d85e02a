/*
 * Runs SQL on one SQLite handle, with two levels of locking for writes. Begin takes the file's
 * process-wide mutex and then SQLite's write lock, and the mutex stays held until Commit or
 * Rollback; a lone write in Query holds it just for that call. Query sends the SQL through
 * Prepare, which translates and caches it, then binds, steps and copies the rows out as text.
 * Errors leave as StoreError with a flag that separates a busy or failing database from a faulty
 * statement.
 */
#include "store/SqliteConnection.h"

#include "store/SqlTiming.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>

namespace {

std::shared_ptr<std::mutex> WritersOf(const std::string& path) {
    static std::mutex guard;
    static std::map<std::string, std::weak_ptr<std::mutex>> byFile;
    std::error_code error;
    const std::string key = path == ":memory:" ? path + std::to_string(reinterpret_cast<std::uintptr_t>(&error))
                                               : std::filesystem::weakly_canonical(path, error).string();
    const std::lock_guard lock(guard);
    // The map holds weak pointers, so the mutex lives as long as some connection to the file does;
    // after the last one closes, the next open makes a new mutex under the same key.
    auto& weak = byFile[key];
    auto mutex = weak.lock();
    if (!mutex) {
        mutex = std::make_shared<std::mutex>();
        weak = mutex;
    }
    return mutex;
}

} // namespace

SqliteConnection::SqliteConnection(const std::string& path)
    : writers_(WritersOf(path)), writing_(*writers_, std::defer_lock) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails. The message belongs to that
        // handle, so it is copied before the close.
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the database " + path + ": " + message, true);
    }
    sqlite3_busy_timeout(db_, 5000);
    ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON");
}

SqliteConnection::~SqliteConnection() {
    // SQLite refuses to close a handle that still has unfinalized statements.
    for (auto& [text, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

std::string SqliteConnection::Translate(std::string_view sql) {
    std::string out;
    out.reserve(sql.size());
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] == '$' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])) != 0) {
            out.push_back('?');
        } else {
            out.push_back(sql[i]);
        }
    }
    return out;
}

void SqliteConnection::Fail(const std::string& what, int code) const {
    // Extended codes keep the primary one in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is 5,
    // SQLITE_BUSY.
    const int primary = code & 0xff;
    const bool unavailable = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR ||
                             primary == SQLITE_FULL || primary == SQLITE_CANTOPEN;
    throw StoreError(what + ": " + sqlite3_errmsg(db_), unavailable);
}

sqlite3_stmt* SqliteConnection::Prepare(std::string_view sql) {
    // Keyed by the text before translation, so a hit skips both Translate and the compile.
    if (auto found = statements_.find(sql); found != statements_.end()) {
        return found->second;
    }
    const std::string translated = Translate(sql);
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(db_, translated.c_str(), static_cast<int>(translated.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
        Fail("cannot prepare a statement", code);
    }
    statements_.emplace(std::string(sql), statement);
    return statement;
}

std::vector<SqlRow> SqliteConnection::Query(std::string_view sql, std::span<const SqlParam> params) {
    const auto started = std::chrono::steady_clock::now();
    // Records on every exit, exceptions included. It starts before the writers' mutex is taken, so
    // waiting for a turn counts as statement time.
    struct Timed {
        std::chrono::steady_clock::time_point started;
        ~Timed() {
            SqlTiming::Record(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        }
    } timed{started};
    sqlite3_stmt* statement = Prepare(sql);
    // A write outside a transaction takes its turn as a transaction does.
    std::unique_lock<std::mutex> single(*writers_, std::defer_lock);
    // Inside Begin this connection already owns the mutex, and locking it a second time would
    // deadlock. Reads skip it.
    if (!writing_.owns_lock() && sqlite3_stmt_readonly(statement) == 0) {
        single.lock();
    }
    // Declared after the lock, so it is destroyed first: the statement is reset while the mutex is
    // still held. A cached statement must be reset before it can be bound again.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{statement};
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        int code = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(params[i])) {
            code = sqlite3_bind_null(statement, index);
        } else if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            code = sqlite3_bind_int64(statement, index, *number);
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            // SQLITE_STATIC makes SQLite borrow the caller's bytes; Reset clears the bindings
            // before params can go away.
            code = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
        } else {
            const auto& blob = std::get<SqlBlob>(params[i]).bytes;
            code = sqlite3_bind_blob64(statement, index, blob.data(), blob.size(), SQLITE_STATIC);
        }
        if (code != SQLITE_OK) {
            Fail("cannot bind a parameter", code);
        }
    }
    std::vector<SqlRow> rows;
    for (;;) {
        const int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) {
            break;
        }
        if (code != SQLITE_ROW) {
            Fail("a statement failed", code);
        }
        const int columns = sqlite3_column_count(statement);
        SqlRow row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // The type is checked first because a zero-length value also yields a null pointer
            // below; that one becomes an empty string, not nullopt.
            if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                row.emplace_back(std::nullopt);
                continue;
            }
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
            const int size = sqlite3_column_bytes(statement, c);
            row.emplace_back(bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(size)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void SqliteConnection::ExecuteScript(std::string_view sql) {
    const std::string text(sql);
    char* error = nullptr;
    const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        const int primary = code & 0xff;
        throw StoreError("a script failed: " + message, primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
    }
}

void SqliteConnection::Begin() {
    writing_.lock();
    try {
        // IMMEDIATE takes the write lock now, so a busy database shows here and not at the first
        // write.
        ExecuteScript("BEGIN IMMEDIATE");
    } catch (...) {
        writing_.unlock();
        throw;
    }
}

void SqliteConnection::Commit() {
    ExecuteScript("COMMIT"); // a failed commit leaves the transaction open for the rollback
    writing_.unlock();
}

void SqliteConnection::Rollback() {
    // SQLite rolls back by itself after some errors, such as a full disk; a ROLLBACK with no open
    // transaction would fail.
    if (sqlite3_get_autocommit(db_) == 0) {
        ExecuteScript("ROLLBACK");
    }
    if (writing_.owns_lock()) {
        writing_.unlock();
    }
}
