#pragma once
// Decides whether a reported score follows from its game's replay before it counts. The server
// accepts every score until a verifier over the game's rules library is installed; the replay is
// stored with the score either way, so scores can be checked later.

#include <cstdint>
#include <optional>
#include <string>

class ScoreVerifier {
public:
    ScoreVerifier() = default;
    ScoreVerifier(const ScoreVerifier&) = delete;
    ScoreVerifier& operator=(const ScoreVerifier&) = delete;
    virtual ~ScoreVerifier() = default;

    // nullopt to count the score, else why it is refused (logged and answered as 400).
    // `replay` holds the decoded bytes (empty when none was sent); `periodStartDay` is the UTC day
    // the report falls in, for boards that hold only games of their day's seed.
    virtual std::optional<std::string> Refusal(const std::string& leaderboardId, std::int64_t score,
                                               const std::string& replay, std::int64_t periodStartDay) const = 0;
};
