#pragma once
// The rows the store hands to the service: plain values, times in milliseconds since 1970 UTC.

#include "base/UtcPeriods.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AccountRecord {
    std::string id;
    std::string displayName;
    std::int64_t createdAt = 0;
};

struct DeviceRecord {
    std::string id;
    std::string accountId;
    std::string name;
    std::string secretHash; // SHA-256 of the device secret, hex
    std::int64_t createdAt = 0;
    std::int64_t lastSeenAt = 0;
    bool revoked = false;
};

struct ScoreRecord {
    std::int64_t rank = 0; // 1 for the best
    std::string accountId;
    std::string displayName;
    std::int64_t score = 0;
    std::int64_t achievedAt = 0;
    bool verified = false; // the server replayed its game
};

// One reported score as the service decided to keep it.
struct ScoreReport {
    std::string leaderboardId;
    std::string accountId;
    std::int64_t score = 0;
    std::int64_t now = 0;
    std::string replay; // the game's replay as sent (empty: none)
    bool verified = false;
    bool entersDayBoard = false; // a verified game of the day's seed
};

// Which board a score query reads: one leaderboard in one period.
struct BoardKey {
    std::string leaderboardId;
    Period period = Period::All;
    std::int64_t periodStart = 0;
};

struct SaveVersionRecord {
    std::string versionId;
    std::string deviceId;
    std::string description;
    std::int64_t playedTimeMs = 0;
    std::int64_t savedAt = 0;
    std::int64_t bytes = 0;
    std::optional<std::string> data; // only when asked for
};

struct SaveSummaryRecord {
    std::string name;
    std::int64_t versions = 0;
    std::int64_t lastSavedAt = 0;
};

enum class RedeemOutcome { Linked, NotFound, Expired };

// The best score of a player on each period's board after a report.
struct ReportOutcome {
    std::int64_t bestAll = 0;
    std::int64_t bestWeek = 0;
    std::int64_t bestDay = 0;
    bool improved = false;
};

enum class CommitOutcome { Written, TooManyNames, TooManyVersions };
