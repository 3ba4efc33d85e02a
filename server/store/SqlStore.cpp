/*
 * Turns store calls into SQL statements on one connection and converts the text rows that come
 * back into records, by column position. Methods whose writes depend on each other run inside
 * InTransaction; the others send their statements directly. ReportScore and DeleteAccount change
 * entries in scores and adjust score_buckets in the same transaction, because CountEntries and
 * RankOf trust those counters instead of counting the whole board. A new write to scores therefore
 * needs a matching CountInBucket call.
 */
#include "store/SqlStore.h"

#include "store/Migrations.h"
#include "store/PostgresConnection.h"
#include "store/ScoreBuckets.h"
#include "store/SqliteConnection.h"

#include <algorithm>

namespace {

// NULL and empty text both read as 0, so a caller that must tell NULL from zero has to test the
// column itself, as ToDevice does for revoked_at. Text that does not start with a number makes
// std::stoll throw.
std::int64_t Int(const std::optional<std::string>& value) {
    if (!value || value->empty()) {
        return 0;
    }
    return std::stoll(*value);
}

std::string Text(const std::optional<std::string>& value) { return value.value_or(std::string()); }

std::int64_t PeriodCode(Period period) { return static_cast<std::int64_t>(period); }

// Reads columns by position, so the order here and in DeviceColumns must change together.
// Revocation is stored as a time, and any non-NULL value counts as revoked, even 0.
DeviceRecord ToDevice(const SqlRow& row) {
    DeviceRecord device;
    device.id = Text(row[0]);
    device.accountId = Text(row[1]);
    device.name = Text(row[2]);
    device.secretHash = Text(row[3]);
    device.createdAt = Int(row[4]);
    device.lastSeenAt = Int(row[5]);
    device.revoked = row[6].has_value();
    return device;
}

constexpr const char* DeviceColumns = "id, account_id, name, secret_hash, created_at, last_seen_at, revoked_at";

// The rank is not a column: the caller works it out from the row's place in the result or through
// RankOf. Each query passed here must select account, name, score, time and verified in that
// order.
ScoreRecord ToScore(const SqlRow& row, std::int64_t rank) {
    ScoreRecord record;
    record.accountId = Text(row[0]);
    record.displayName = Text(row[1]);
    record.score = Int(row[2]);
    record.achievedAt = Int(row[3]);
    record.verified = Int(row[4]) != 0;
    record.rank = rank;
    return record;
}

// Pass withData only for a query that selects data as its seventh column; a row from the shorter
// query has no row[6] to read. Without it, version.data stays unset.
SaveVersionRecord ToVersion(const SqlRow& row, bool withData) {
    SaveVersionRecord version;
    version.versionId = Text(row[0]);
    version.deviceId = Text(row[1]);
    version.description = Text(row[2]);
    version.playedTimeMs = Int(row[3]);
    version.savedAt = Int(row[4]);
    version.bytes = Int(row[5]);
    if (withData) {
        version.data = Text(row[6]);
    }
    return version;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test that
// does not scan the rest of the string.
bool IsPostgresUrl(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

} // namespace

SqlStore::SqlStore(std::unique_ptr<SqlConnection> connection) : connection_(std::move(connection)) {}

// The tables are not created here: Migrate has to run before the other methods can rely on them.
std::unique_ptr<Store> SqlStore::Open(const std::string& database) {
    if (IsPostgresUrl(database)) {
        return std::make_unique<SqlStore>(std::make_unique<PostgresConnection>(database));
    }
    return std::make_unique<SqlStore>(std::make_unique<SqliteConnection>(database));
}

// Runs the work between Begin and Commit and passes its result on. An exception from the work or
// from Commit leads to a rollback and is then rethrown unchanged. Begin stays outside the try,
// since a transaction that never started has nothing to roll back. An early return inside the work
// still commits, so a refusal must return before it writes anything. The return type is deduced,
// so this definition has to stand above its callers.
template <class Work> auto SqlStore::InTransaction(Work&& work) {
    connection_->Begin();
    try {
        // A void result cannot be held in a variable while Commit runs, so that case needs its own
        // branch.
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            connection_->Commit();
        } else {
            auto result = work();
            connection_->Commit();
            return result;
        }
    } catch (...) {
        try {
            connection_->Rollback();
        } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): the first failure is the one to report
        }
        throw;
    }
}

int SqlStore::Migrate() { return Migrations::Apply(*connection_); }

void SqlStore::Ping() { connection_->Query("SELECT 1"); }

// The first candidate stored under a name wins. The insert does nothing when the name exists, and
// the read afterwards returns the stored value, so processes that start together with different
// candidates end up with the same one. Callers must use the returned value, not their candidate.
std::string SqlStore::SharedSetting(const std::string& name, const std::string& candidate) {
    connection_->Query("INSERT INTO settings (name, value) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING",
                       {name, candidate});
    const auto rows = connection_->Query("SELECT value FROM settings WHERE name = $1", {name});
    if (rows.empty()) {
        throw StoreError("the setting " + name + " was not stored", false);
    }
    return Text(rows[0][0]);
}

// One transaction, so that an account is never left without the device that can reach it. The
// account goes first because the device row refers to it, and the device is linked through
// account.id; device.accountId is not read.
void SqlStore::CreateAccount(const AccountRecord& account, const DeviceRecord& device) {
    InTransaction([&] {
        connection_->Query("INSERT INTO accounts (id, display_name, created_at) VALUES ($1, $2, $3)",
                           {account.id, account.displayName, account.createdAt});
        connection_->Query(
            "INSERT INTO devices (id, account_id, name, secret_hash, created_at, last_seen_at) "
            "VALUES ($1, $2, $3, $4, $5, $6)",
            {device.id, account.id, device.name, device.secretHash, device.createdAt, device.lastSeenAt});
    });
}

std::optional<AccountRecord> SqlStore::FindAccount(const std::string& accountId) {
    const auto rows =
        connection_->Query("SELECT id, display_name, created_at FROM accounts WHERE id = $1", {accountId});
    if (rows.empty()) {
        return std::nullopt;
    }
    return AccountRecord{Text(rows[0][0]), Text(rows[0][1]), Int(rows[0][2])};
}

// A revoked device is found too, with revoked set, so callers have to look at that flag;
// ListDevices leaves such devices out.
std::optional<DeviceRecord> SqlStore::FindDevice(const std::string& deviceId) {
    const auto rows =
        connection_->Query(std::string("SELECT ") + DeviceColumns + " FROM devices WHERE id = $1", {deviceId});
    if (rows.empty()) {
        return std::nullopt;
    }
    return ToDevice(rows[0]);
}

std::vector<DeviceRecord> SqlStore::ListDevices(const std::string& accountId) {
    static const std::string sql = std::string("SELECT ") + DeviceColumns +
                                   " FROM devices WHERE account_id = $1 AND revoked_at IS NULL ORDER BY created_at, id";
    std::vector<DeviceRecord> devices;
    // Query returns the complete result before the loop starts, so a loop body may run further
    // statements on the same connection, as DeleteAccount does.
    for (const auto& row : connection_->Query(sql, {accountId})) {
        devices.push_back(ToDevice(row));
    }
    return devices;
}

void SqlStore::TouchDevice(const std::string& deviceId, std::int64_t now) {
    connection_->Query("UPDATE devices SET last_seen_at = $2 WHERE id = $1", {deviceId, now});
}

// Board entries hold no copy of the name. The board queries join accounts, so a new name shows on
// all existing entries at once.
void SqlStore::SetDisplayName(const std::string& accountId, const std::string& name) {
    connection_->Query("UPDATE accounts SET display_name = $2 WHERE id = $1", {accountId, name});
}

// RETURNING yields a row only if this call did the revoking. An unknown device, one of another
// account or one already revoked gives false, and the first revocation time is kept.
bool SqlStore::RevokeDevice(const std::string& accountId, const std::string& deviceId, std::int64_t now) {
    const auto rows = connection_->Query("UPDATE devices SET revoked_at = $3 WHERE id = $1 AND account_id = $2 AND "
                                         "revoked_at IS NULL RETURNING id",
                                         {deviceId, accountId, now});
    return !rows.empty();
}

// Call this inside a transaction and before reading what the lock is to protect: PostgreSQL holds
// the row lock until commit or rollback, and outside a transaction it would end with the
// statement. Work on other accounts is not held up.
void SqlStore::LockAccount(const std::string& accountId) {
    // SQLite's write transaction already excludes every other writer.
    if (connection_->Dialect() == SqlDialect::Postgres) {
        connection_->Query("SELECT 1 FROM accounts WHERE id = $1 FOR UPDATE", {accountId});
    }
}

// The addition happens inside the statement, so reports from different accounts that fall into the
// same range do not overwrite each other's change. A range without a row starts at `change`; a
// range that drops to 0 keeps its row, which adds nothing to the sums.
void SqlStore::CountInBucket(const std::string& board, std::int64_t period, std::int64_t start, std::int64_t score,
                             std::int64_t change) {
    connection_->Query("INSERT INTO score_buckets (board, period, period_start, bucket, count) VALUES ($1, $2, $3, "
                       "$4, $5) ON CONFLICT (board, period, period_start, bucket) DO UPDATE SET count = "
                       "score_buckets.count + excluded.count",
                       {board, period, start, ScoreBuckets::Of(score), change});
}

void SqlStore::DeleteAccount(const std::string& accountId) {
    // The foreign keys cascade; the explicit deletes keep a database whose cascade was lost safe.
    InTransaction([&] {
        LockAccount(accountId);
        // The counters carry no account id, so no cascade could correct them. The entries must be
        // read and counted out before they are deleted, and the lock taken above keeps a
        // concurrent report from adding one in between.
        for (const auto& row : connection_->Query(
                 "SELECT board, period, period_start, score FROM scores WHERE account_id = $1", {accountId})) {
            CountInBucket(Text(row[0]), Int(row[1]), Int(row[2]), Int(row[3]), -1);
        }
        connection_->Query("DELETE FROM scores WHERE account_id = $1", {accountId});
        connection_->Query("DELETE FROM saves WHERE account_id = $1", {accountId});
        connection_->Query("DELETE FROM transfer_codes WHERE account_id = $1", {accountId});
        connection_->Query("DELETE FROM devices WHERE account_id = $1", {accountId});
        connection_->Query("DELETE FROM accounts WHERE id = $1", {accountId});
    });
}

void SqlStore::AddTransferCode(const std::string& codeHash, const std::string& accountId, std::int64_t expiresAt) {
    connection_->Query("INSERT INTO transfer_codes (code_hash, account_id, expires_at) VALUES ($1, $2, $3)",
                       {codeHash, accountId, expiresAt});
}

// Marks the code as used and links the device in one transaction, so a failed device insert leaves
// the code usable. On success device.accountId is filled in from the code; the other fields must
// be set by the caller.
RedeemOutcome SqlStore::RedeemTransferCode(const std::string& codeHash, std::int64_t now, DeviceRecord& device) {
    return InTransaction([&] {
        // The check and the marking are one statement, so of two simultaneous attempts only one
        // gets a row back. A code whose expires_at equals `now` has already expired.
        const auto used = connection_->Query("UPDATE transfer_codes SET used_at = $2 WHERE code_hash = $1 AND "
                                             "used_at IS NULL AND expires_at > $2 RETURNING account_id",
                                             {codeHash, now});
        if (used.empty()) {
            // Only tells the two refusals apart: Expired covers a code that was already used as
            // well as one past its time.
            const auto known = connection_->Query("SELECT 1 FROM transfer_codes WHERE code_hash = $1", {codeHash});
            return known.empty() ? RedeemOutcome::NotFound : RedeemOutcome::Expired;
        }
        device.accountId = Text(used[0][0]);
        connection_->Query(
            "INSERT INTO devices (id, account_id, name, secret_hash, created_at, last_seen_at) "
            "VALUES ($1, $2, $3, $4, $5, $6)",
            {device.id, device.accountId, device.name, device.secretHash, device.createdAt, device.lastSeenAt});
        return RedeemOutcome::Linked;
    });
}

// Each key has a single row holding its latest window. The same window adds one, a different
// window starts again at 1: calls with windows 600, 600 and 660 return 1, 2 and 1. Both
// assignments see the row as it was before the update, so their order does not matter.
std::int64_t SqlStore::CountRequest(const std::string& key, std::int64_t windowStart) {
    const auto rows = connection_->Query(
        "INSERT INTO rate_limits (key, window_start, count) VALUES ($1, $2, 1) ON CONFLICT (key) DO UPDATE SET "
        "count = CASE WHEN rate_limits.window_start = excluded.window_start THEN rate_limits.count + 1 ELSE 1 END, "
        "window_start = excluded.window_start RETURNING count",
        {key, windowStart});
    return rows.empty() ? 1 : Int(rows[0][0]);
}

// The comparison is strict, so counters of the window starting exactly at `before` stay.
void SqlStore::PruneRequestCounts(std::int64_t before) {
    connection_->Query("DELETE FROM rate_limits WHERE window_start < $1", {before});
}

// Offers one score to the all-time, weekly and daily boards in turn and writes it where it beats
// the account's entry. All three share a transaction, so a failure on one board undoes the others.
// `improved` is set if at least one board changed, and each best is the account's score on that
// board afterwards, or 0 without an entry.
ReportOutcome SqlStore::ReportScore(const ScoreReport& report) {
    return InTransaction([&] {
        LockAccount(report.accountId); // the entry read below stays as read until the transaction ends
        ReportOutcome outcome;
        for (const Period period : {Period::All, Period::Week, Period::Day}) {
            const std::int64_t start = UtcPeriods::Start(period, report.now);
            const auto kept = connection_->Query("SELECT score, verified FROM scores WHERE board = $1 AND period = $2 "
                                                 "AND period_start = $3 AND account_id = $4",
                                                 {report.leaderboardId, PeriodCode(period), start, report.accountId});
            // Keeps "no entry" apart from an entry with score 0: a first score of 0 must still be
            // written and counted.
            const std::optional<std::int64_t> previous =
                kept.empty() ? std::nullopt : std::optional<std::int64_t>(Int(kept[0][0]));
            const bool previousVerified = !kept.empty() && Int(kept[0][1]) != 0;
            // A verified game replaces an unverified entry of the same score.
            const bool better = !previous || *previous < report.score ||
                                (*previous == report.score && report.verified && !previousVerified);
            // Only the day board can be closed to a report. In that case bestDay still gives the
            // entry already there.
            const bool enters = period != Period::Day || report.entersDayBoard;
            std::int64_t best = previous.value_or(0);
            // An equal score without new verification is not written, so the entry keeps its
            // earlier achieved_at and with it its place among ties.
            if (enters && better) {
                WriteEntry(report, period, start, previous);
                outcome.improved = true;
                best = report.score;
            }
            (period == Period::All    ? outcome.bestAll
             : period == Period::Week ? outcome.bestWeek
                                      : outcome.bestDay) = best;
        }
        return outcome;
    });
}

// Expects `previous` to be the stored score of this very entry, read under the account lock, or
// nullopt if there is none. A wrong value would shift the range counters for good, since nothing
// here recounts them.
void SqlStore::WriteEntry(const ScoreReport& report, Period period, std::int64_t start,
                          std::optional<std::int64_t> previous) {
    // An empty replay is stored as NULL, and because the upsert overwrites the column, it also
    // clears the replay of the entry it replaces.
    const SqlParam replayParam = report.replay.empty() ? SqlParam(nullptr) : SqlParam(SqlBlob{report.replay});
    connection_->Query(
        "INSERT INTO scores (board, period, period_start, account_id, score, neg_score, achieved_at, replay, verified) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (board, period, period_start, account_id) DO UPDATE "
        "SET score = excluded.score, neg_score = excluded.neg_score, achieved_at = excluded.achieved_at, replay = "
        "excluded.replay, verified = excluded.verified",
        {report.leaderboardId, PeriodCode(period), start, report.accountId, report.score, -report.score, report.now,
         replayParam, std::int64_t{report.verified ? 1 : 0}});
    // The old score leaves its range before the new one enters. Going from 1000 to 1002 takes one
    // from range 2804 and adds one to 2805; within one range the two changes cancel out. A first
    // entry only adds.
    if (previous) {
        CountInBucket(report.leaderboardId, PeriodCode(period), start, *previous, -1);
    }
    CountInBucket(report.leaderboardId, PeriodCode(period), start, report.score, 1);
}

// Sums the range counters rather than the entries. SUM over no rows is NULL, which COALESCE turns
// into 0 for an empty board.
std::int64_t SqlStore::CountEntries(const BoardKey& board) {
    const auto rows = connection_->Query(
        "SELECT COALESCE(SUM(count), 0) FROM score_buckets WHERE board = $1 AND period = $2 AND period_start = $3",
        {board.leaderboardId, PeriodCode(board.period), board.periodStart});
    return rows.empty() ? 0 : Int(rows[0][0]);
}

// Ranks follow from the position alone: with offset 50 the first row gets rank 51. That holds only
// while this ORDER BY matches the order RankOf compares by.
std::vector<ScoreRecord> SqlStore::TopEntries(const BoardKey& board, std::int64_t offset, std::int64_t limit) {
    const auto rows = connection_->Query(
        "SELECT s.account_id, a.display_name, s.score, s.achieved_at, s.verified FROM scores s JOIN accounts a ON a.id "
        "= "
        "s.account_id WHERE s.board = $1 AND s.period = $2 AND s.period_start = $3 ORDER BY s.neg_score, "
        "s.achieved_at, s.account_id LIMIT $4 OFFSET $5",
        {board.leaderboardId, PeriodCode(board.period), board.periodStart, limit, offset});
    std::vector<ScoreRecord> entries;
    entries.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        entries.push_back(ToScore(rows[i], offset + static_cast<std::int64_t>(i) + 1));
    }
    return entries;
}

// For score 1000 the range is 2804 with top score 1001, so the second query looks only at
// neg_score from -1001 to -1000 and keeps the entries ahead by score, then by earlier time, then
// by account id. With 12 entries in higher ranges and 3 ahead in this one, the rank is 12 + 3 + 1
// = 16.
std::int64_t SqlStore::RankOf(const BoardKey& board, std::int64_t score, std::int64_t achievedAt,
                              const std::string& accountId) {
    // The entries of higher ranges, counted, plus those ahead within the entry's own range. The
    // range's both ends are spelled out: PostgreSQL's planner cannot tell how few rows the row
    // comparison alone leaves, and would scan the whole board.
    const std::int64_t bucket = ScoreBuckets::Of(score);
    const auto above = connection_->Query("SELECT COALESCE(SUM(count), 0) FROM score_buckets WHERE board = $1 AND "
                                          "period = $2 AND period_start = $3 AND bucket > $4",
                                          {board.leaderboardId, PeriodCode(board.period), board.periodStart, bucket});
    const auto within = connection_->Query(
        "SELECT COUNT(*) FROM scores WHERE board = $1 AND period = $2 AND period_start = $3 AND neg_score >= $4 AND "
        "neg_score <= $5 AND (neg_score, achieved_at, account_id) < ($5, $6, $7)",
        {board.leaderboardId, PeriodCode(board.period), board.periodStart, -ScoreBuckets::Highest(bucket), -score,
         achievedAt, accountId});
    return (above.empty() ? 0 : Int(above[0][0])) + (within.empty() ? 0 : Int(within[0][0])) + 1;
}

std::optional<ScoreRecord> SqlStore::FindEntry(const BoardKey& board, const std::string& accountId) {
    const auto rows = connection_->Query(
        "SELECT s.account_id, a.display_name, s.score, s.achieved_at, s.verified FROM scores s JOIN accounts a ON a.id "
        "= "
        "s.account_id WHERE s.board = $1 AND s.period = $2 AND s.period_start = $3 AND s.account_id = $4",
        {board.leaderboardId, PeriodCode(board.period), board.periodStart, accountId});
    if (rows.empty()) {
        return std::nullopt;
    }
    // Rank 0 is a placeholder; RankOf needs the score and time just read from the row.
    ScoreRecord entry = ToScore(rows[0], 0);
    entry.rank = RankOf(board, entry.score, entry.achievedAt, entry.accountId);
    return entry;
}

// Builds a page from two queries, one in each direction from the given entry, which is inserted as
// passed in. Its score, time, account and rank must therefore be filled in, as FindEntry does.
// Near either end of the board the page is simply shorter.
std::vector<ScoreRecord> SqlStore::EntriesAround(const BoardKey& board, const ScoreRecord& entry, std::int64_t before,
                                                 std::int64_t after) {
    // All three columns are sorted descending so that LIMIT keeps the entries nearest to the
    // player; ascending order would return the top of the board instead.
    const auto above = connection_->Query(
        "SELECT s.account_id, a.display_name, s.score, s.achieved_at, s.verified FROM scores s JOIN accounts a ON a.id "
        "= "
        "s.account_id WHERE s.board = $1 AND s.period = $2 AND s.period_start = $3 AND (s.neg_score, s.achieved_at, "
        "s.account_id) < ($4, $5, $6) ORDER BY s.neg_score DESC, s.achieved_at DESC, s.account_id DESC LIMIT $7",
        {board.leaderboardId, PeriodCode(board.period), board.periodStart, -entry.score, entry.achievedAt,
         entry.accountId, before});
    const auto below = connection_->Query(
        "SELECT s.account_id, a.display_name, s.score, s.achieved_at, s.verified FROM scores s JOIN accounts a ON a.id "
        "= "
        "s.account_id WHERE s.board = $1 AND s.period = $2 AND s.period_start = $3 AND (s.neg_score, s.achieved_at, "
        "s.account_id) > ($4, $5, $6) ORDER BY s.neg_score, s.achieved_at, s.account_id LIMIT $7",
        {board.leaderboardId, PeriodCode(board.period), board.periodStart, -entry.score, entry.achievedAt,
         entry.accountId, after});
    std::vector<ScoreRecord> entries;
    entries.reserve(above.size() + 1 + below.size());
    const auto count = static_cast<std::int64_t>(above.size());
    // The rows above come nearest first, so walking them backwards restores board order. For an
    // entry of rank 10 with three rows above, i = 2, 1, 0 gives ranks 7, 8 and 9.
    for (std::int64_t i = count - 1; i >= 0; --i) {
        entries.push_back(ToScore(above[static_cast<std::size_t>(i)], entry.rank - (i + 1)));
    }
    entries.push_back(entry);
    for (std::size_t i = 0; i < below.size(); ++i) {
        entries.push_back(ToScore(below[i], entry.rank + static_cast<std::int64_t>(i) + 1));
    }
    return entries;
}

std::vector<SaveSummaryRecord> SqlStore::ListSaves(const std::string& accountId) {
    std::vector<SaveSummaryRecord> saves;
    // Each name gives one summary: how many versions it has and when the newest was saved. A name
    // whose last version is gone disappears from the list.
    for (const auto& row : connection_->Query("SELECT name, COUNT(*), MAX(saved_at) FROM saves WHERE account_id = $1 "
                                              "GROUP BY name ORDER BY name",
                                              {accountId})) {
        saves.push_back(SaveSummaryRecord{Text(row[0]), Int(row[1]), Int(row[2])});
    }
    return saves;
}

std::vector<SaveVersionRecord> SqlStore::ListVersions(const std::string& accountId, const std::string& name,
                                                      bool withData) {
    // Two statements, so that a plain listing does not load the contents of every save. Both
    // return the newest first, and the version id settles equal times. The first six columns must
    // stay the same in both, since ToVersion reads either.
    const char* sql = withData ? "SELECT version_id, device_id, description, played_time_ms, saved_at, bytes, data "
                                 "FROM saves WHERE account_id = $1 AND name = $2 ORDER BY saved_at DESC, version_id"
                               : "SELECT version_id, device_id, description, played_time_ms, saved_at, bytes "
                                 "FROM saves WHERE account_id = $1 AND name = $2 ORDER BY saved_at DESC, version_id";
    std::vector<SaveVersionRecord> versions;
    for (const auto& row : connection_->Query(sql, {accountId, name})) {
        versions.push_back(ToVersion(row, withData));
    }
    return versions;
}

// The account and the name must match along with the version id, so an id belonging to another
// account gives nullopt.
std::optional<SaveVersionRecord> SqlStore::ReadVersion(const std::string& accountId, const std::string& name,
                                                       const std::string& versionId) {
    const auto rows =
        connection_->Query("SELECT version_id, device_id, description, played_time_ms, saved_at, bytes, data FROM "
                           "saves WHERE account_id = $1 AND name = $2 AND version_id = $3",
                           {accountId, name, versionId});
    if (rows.empty()) {
        return std::nullopt;
    }
    return ToVersion(rows[0], true);
}

// A device has at most one version per save name: a new commit overwrites its own, while versions
// of other devices stay beside it until a commit lists them in `replaces`. Both limit checks
// return before the first write, so a refusal changes nothing.
CommitOutcome SqlStore::CommitVersion(const std::string& accountId, const std::string& name,
                                      const SaveVersionRecord& version, std::span<const std::string> replaces,
                                      std::int64_t maxNames, std::int64_t maxVersions) {
    return InTransaction([&] {
        // Gets two numbers at once: the versions stored under this name, and how many of them
        // belong to the committing device.
        const auto existing = connection_->Query(
            "SELECT COUNT(*), COALESCE(SUM(CASE WHEN device_id = $3 THEN 1 ELSE 0 END), 0) FROM saves WHERE "
            "account_id = $1 AND name = $2",
            {accountId, name, version.deviceId});
        const std::int64_t versions = existing.empty() ? 0 : Int(existing[0][0]);
        const bool ownExists = !existing.empty() && Int(existing[0][1]) > 0;
        // The limit on names matters only when the name is new, and the limit on versions only
        // when this device adds a row. Overwriting the device's own version adds neither and
        // passes both.
        if (versions == 0) {
            const auto names =
                connection_->Query("SELECT COUNT(DISTINCT name) FROM saves WHERE account_id = $1", {accountId});
            if (!names.empty() && Int(names[0][0]) >= maxNames) {
                return CommitOutcome::TooManyNames;
            }
        } else if (!ownExists) {
            const auto replaced = static_cast<std::int64_t>(replaces.size());
            // The min keeps the difference from going below zero. With 5 versions, 2 ids in
            // `replaces` and a maximum of 4, 5 - 2 = 3 lets the commit through; without
            // replacements 5 would refuse it.
            if (versions - std::min(replaced, versions) >= maxVersions) {
                return CommitOutcome::TooManyVersions;
            }
        }
        // The conflict target is account, name and device, so the device's earlier row takes the
        // new version id and the old id no longer finds anything. A version without data is stored
        // as an empty blob with 0 bytes, not as NULL.
        connection_->Query(
            "INSERT INTO saves (version_id, account_id, name, device_id, description, played_time_ms, saved_at, "
            "bytes, data) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (account_id, name, device_id) DO "
            "UPDATE SET version_id = excluded.version_id, description = excluded.description, played_time_ms = "
            "excluded.played_time_ms, saved_at = excluded.saved_at, bytes = excluded.bytes, data = excluded.data",
            {version.versionId, accountId, name, version.deviceId, version.description, version.playedTimeMs,
             version.savedAt, static_cast<std::int64_t>(version.data ? version.data->size() : 0),
             SqlBlob{version.data.value_or(std::string())}});
        // The device test protects the row just written, even if its id is in the list. An id that
        // no longer exists deletes nothing and is not an error.
        for (const std::string& id : replaces) {
            connection_->Query("DELETE FROM saves WHERE account_id = $1 AND name = $2 AND version_id = $3 AND "
                               "device_id <> $4",
                               {accountId, name, id, version.deviceId});
        }
        return CommitOutcome::Written;
    });
}
