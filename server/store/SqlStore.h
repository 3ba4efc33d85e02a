#pragma once
// The Store over a SQL connection: the same statements for SQLite and PostgreSQL (both take
// ON CONFLICT upserts, RETURNING and row-value comparisons), every value a bound parameter.
// A leaderboard entry's place is its order by (-score, achieved_at, account_id), which one index
// serves for the top page and the page around a player; ranks and board sizes come from the
// counts per score range (ScoreBuckets) kept in the same transactions as the entries.

#include "store/SqlConnection.h"
#include "store/Store.h"

#include <memory>

class SqlStore : public Store {
public:
    explicit SqlStore(std::unique_ptr<SqlConnection> connection);

    // "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file path.
    static std::unique_ptr<Store> Open(const std::string& database);

    int Migrate() override;
    void Ping() override;
    std::string SharedSetting(const std::string& name, const std::string& candidate) override;

    void CreateAccount(const AccountRecord& account, const DeviceRecord& device) override;
    std::optional<AccountRecord> FindAccount(const std::string& accountId) override;
    std::optional<DeviceRecord> FindDevice(const std::string& deviceId) override;
    std::vector<DeviceRecord> ListDevices(const std::string& accountId) override;
    void TouchDevice(const std::string& deviceId, std::int64_t now) override;
    void SetDisplayName(const std::string& accountId, const std::string& name) override;
    bool RevokeDevice(const std::string& accountId, const std::string& deviceId, std::int64_t now) override;
    void DeleteAccount(const std::string& accountId) override;

    void AddTransferCode(const std::string& codeHash, const std::string& accountId, std::int64_t expiresAt) override;
    RedeemOutcome RedeemTransferCode(const std::string& codeHash, std::int64_t now, DeviceRecord& device) override;

    std::int64_t CountRequest(const std::string& key, std::int64_t windowStart) override;
    void PruneRequestCounts(std::int64_t before) override;

    ReportOutcome ReportScore(const ScoreReport& report) override;
    std::int64_t CountEntries(const BoardKey& board) override;
    std::vector<ScoreRecord> TopEntries(const BoardKey& board, std::int64_t offset, std::int64_t limit) override;
    std::optional<ScoreRecord> FindEntry(const BoardKey& board, const std::string& accountId) override;
    std::vector<ScoreRecord> EntriesAround(const BoardKey& board, const ScoreRecord& entry, std::int64_t before,
                                           std::int64_t after) override;

    std::vector<SaveSummaryRecord> ListSaves(const std::string& accountId) override;
    std::vector<SaveVersionRecord> ListVersions(const std::string& accountId, const std::string& name,
                                                bool withData) override;
    std::optional<SaveVersionRecord> ReadVersion(const std::string& accountId, const std::string& name,
                                                 const std::string& versionId) override;
    CommitOutcome CommitVersion(const std::string& accountId, const std::string& name, const SaveVersionRecord& version,
                                std::span<const std::string> replaces, std::int64_t maxNames,
                                std::int64_t maxVersions) override;

    SqlConnection& Connection() { return *connection_; }

private:
    template <class Work> auto InTransaction(Work&& work);
    void LockAccount(const std::string& accountId);
    void WriteEntry(const ScoreReport& report, Period period, std::int64_t start, std::optional<std::int64_t> previous);
    // Adds `change` to the count of the range holding `score` on one period's board.
    void CountInBucket(const std::string& board, std::int64_t period, std::int64_t start, std::int64_t score,
                       std::int64_t change);
    std::int64_t RankOf(const BoardKey& board, std::int64_t score, std::int64_t achievedAt,
                        const std::string& accountId);

    std::unique_ptr<SqlConnection> connection_;
};
