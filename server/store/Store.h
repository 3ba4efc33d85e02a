#pragma once
// Everything the service keeps, behind one interface with two engines (SqlStore over SQLite or
// PostgreSQL). One Store is one database connection: not thread-safe, each worker thread holds
// its own. Every method is one transaction; failures throw StoreError.

#include "store/StoreRecords.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class Store {
public:
    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    virtual ~Store() = default;

    // Applies the numbered schema migrations that are not applied yet (safe to call from several
    // processes at once); returns the schema version.
    virtual int Migrate() = 0;
    virtual void Ping() = 0;

    // A stored value that every process shares (the token key); the first caller's `candidate`
    // wins, later callers get that.
    virtual std::string SharedSetting(const std::string& name, const std::string& candidate) = 0;

    virtual void CreateAccount(const AccountRecord& account, const DeviceRecord& device) = 0;
    virtual std::optional<AccountRecord> FindAccount(const std::string& accountId) = 0;
    virtual std::optional<DeviceRecord> FindDevice(const std::string& deviceId) = 0;
    virtual std::vector<DeviceRecord> ListDevices(const std::string& accountId) = 0;
    virtual void TouchDevice(const std::string& deviceId, std::int64_t now) = 0;
    virtual void SetDisplayName(const std::string& accountId, const std::string& name) = 0;
    // False when the account has no such device.
    virtual bool RevokeDevice(const std::string& accountId, const std::string& deviceId, std::int64_t now) = 0;
    // The account with its devices, scores, saved games and transfer codes.
    virtual void DeleteAccount(const std::string& accountId) = 0;

    virtual void AddTransferCode(const std::string& codeHash, const std::string& accountId, std::int64_t expiresAt) = 0;
    // Uses the code (once) and adds `device` to its account, whose id is written into it.
    virtual RedeemOutcome RedeemTransferCode(const std::string& codeHash, std::int64_t now, DeviceRecord& device) = 0;

    // Counts one request against `key` in the window starting at `windowStart`; returns the count
    // including this one.
    virtual std::int64_t CountRequest(const std::string& key, std::int64_t windowStart) = 0;
    // Forgets windows that started before `before`.
    virtual void PruneRequestCounts(std::int64_t before) = 0;

    // Keeps the best of each period's entry (the day's only when the report may enter it), with
    // its replay and whether it was verified.
    virtual ReportOutcome ReportScore(const ScoreReport& report) = 0;
    virtual std::int64_t CountEntries(const BoardKey& board) = 0;
    virtual std::vector<ScoreRecord> TopEntries(const BoardKey& board, std::int64_t offset, std::int64_t limit) = 0;
    // The player's entry with its rank, or nullopt.
    virtual std::optional<ScoreRecord> FindEntry(const BoardKey& board, const std::string& accountId) = 0;
    // Up to `before` entries ranked just above `entry` and `after` just below it, in rank order,
    // `entry` included.
    virtual std::vector<ScoreRecord> EntriesAround(const BoardKey& board, const ScoreRecord& entry, std::int64_t before,
                                                   std::int64_t after) = 0;

    virtual std::vector<SaveSummaryRecord> ListSaves(const std::string& accountId) = 0;
    // Newest first; with `withData` each carries its data.
    virtual std::vector<SaveVersionRecord> ListVersions(const std::string& accountId, const std::string& name,
                                                        bool withData) = 0;
    virtual std::optional<SaveVersionRecord> ReadVersion(const std::string& accountId, const std::string& name,
                                                         const std::string& versionId) = 0;
    // Writes the device's version of `name` as `version` (its id, times and data) and deletes the
    // versions `replaces` names, other than the one written.
    virtual CommitOutcome CommitVersion(const std::string& accountId, const std::string& name,
                                        const SaveVersionRecord& version, std::span<const std::string> replaces,
                                        std::int64_t maxNames, std::int64_t maxVersions) = 0;
};
