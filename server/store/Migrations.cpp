/*
 * Brings a database's schema up to date. All holds the numbered steps, ForDialect adapts their SQL
 * to the engine, and Apply runs those above the recorded version and records each one. Everything
 * happens in one transaction, so a failing step leaves neither its tables nor its record behind.
 */
#include "store/Migrations.h"

#include <chrono>

namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

const std::vector<Migrations::Step>& Migrations::All() {
    // Built once, on the first call. Versions must ascend: Apply goes through the list in this
    // order and skips whatever is not above the highest version so far, so a step placed after a
    // higher one would never run.
    static const std::vector<Step> steps = {
        {1, R"sql(
CREATE TABLE accounts (
    id TEXT PRIMARY KEY,
    display_name TEXT NOT NULL,
    created_at BIGINT NOT NULL);
CREATE TABLE devices (
    id TEXT PRIMARY KEY,
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    secret_hash TEXT NOT NULL,
    created_at BIGINT NOT NULL,
    last_seen_at BIGINT NOT NULL,
    revoked_at BIGINT);
CREATE INDEX devices_account ON devices(account_id);
CREATE TABLE transfer_codes (
    code_hash TEXT PRIMARY KEY,
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    expires_at BIGINT NOT NULL,
    used_at BIGINT);
CREATE INDEX transfer_codes_account ON transfer_codes(account_id);
CREATE TABLE scores (
    board TEXT NOT NULL,
    period INTEGER NOT NULL,
    period_start BIGINT NOT NULL,
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    score BIGINT NOT NULL,
    neg_score BIGINT NOT NULL,
    achieved_at BIGINT NOT NULL,
    replay BLOB,
    PRIMARY KEY (board, period, period_start, account_id));
CREATE INDEX scores_order ON scores(board, period, period_start, neg_score, achieved_at, account_id);
CREATE INDEX scores_account ON scores(account_id);
CREATE TABLE score_buckets (
    board TEXT NOT NULL,
    period INTEGER NOT NULL,
    period_start BIGINT NOT NULL,
    bucket BIGINT NOT NULL,
    count BIGINT NOT NULL,
    PRIMARY KEY (board, period, period_start, bucket));
CREATE TABLE saves (
    version_id TEXT PRIMARY KEY,
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    device_id TEXT NOT NULL,
    description TEXT NOT NULL,
    played_time_ms BIGINT NOT NULL,
    saved_at BIGINT NOT NULL,
    bytes BIGINT NOT NULL,
    data BLOB NOT NULL,
    UNIQUE (account_id, name, device_id));
CREATE TABLE rate_limits (
    key TEXT PRIMARY KEY,
    window_start BIGINT NOT NULL,
    count BIGINT NOT NULL);
CREATE TABLE settings (
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL);
)sql"},
        {2, R"sql(
ALTER TABLE scores ADD COLUMN verified INTEGER NOT NULL DEFAULT 0;
)sql"},
    };
    return steps;
}

std::string Migrations::ForDialect(const Step& step, SqlDialect dialect) {
    std::string sql = step.sql;
    if (dialect == SqlDialect::Postgres) {
        // A plain text replacement, so BLOB in capitals must not occur in a step except as the
        // type. The search resumes at the replaced spot, which ends because BYTEA does not contain
        // BLOB.
        for (std::size_t at = sql.find("BLOB"); at != std::string::npos; at = sql.find("BLOB", at)) {
            sql.replace(at, 4, "BYTEA");
        }
    }
    return sql;
}

int Migrations::Apply(SqlConnection& connection) {
    connection.Begin();
    try {
        if (connection.Dialect() == SqlDialect::Postgres) {
            // Taken before the version is read: a second process waits here and then sees the
            // first one's steps as applied. The lock belongs to the transaction, so commit or
            // rollback releases it. Its number has to be the same in every process that migrates
            // this database.
            connection.Query("SELECT pg_advisory_xact_lock(7204180018)");
        }
        connection.ExecuteScript(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)");
        const auto rows = connection.Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        // MAX over an empty table is NULL, which COALESCE turns into 0, so a new database gets
        // every step. At version 1 only step 2 runs and 2 is returned; a version above the last
        // step is returned unchanged.
        int current = rows.empty() || !rows[0][0] ? 0 : std::stoi(*rows[0][0]);
        for (const Step& step : All()) {
            if (step.version <= current) {
                continue;
            }
            connection.ExecuteScript(ForDialect(step, connection.Dialect()));
            connection.Query("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
                             {std::int64_t{step.version}, NowMs()});
            current = step.version;
        }
        connection.Commit();
        return current;
    } catch (...) {
        // Also reached when the commit itself fails. The caller gets the original exception after
        // the rollback.
        connection.Rollback();
        throw;
    }
}
