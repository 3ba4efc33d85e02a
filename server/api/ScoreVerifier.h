#pragma once
// Decides whether a reported score follows from its game's replay before it counts: GameApi asks
// it for every score that comes with a replay. RulesVerifier plays the replay on the game's own
// rules library; tests may put another verifier behind the same interface.

#include <cstdint>
#include <string>

class ScoreVerifier {
public:
    struct Verdict {
        bool follows = false;
        std::uint64_t seed = 0; // the replayed game's seed, when it follows
        std::string code;       // why not, for the answer: replay_invalid, replay_mismatch, replay_rules_version
        std::string reason;     // why not, in words, for the answer and the request log
    };

    ScoreVerifier() = default;
    ScoreVerifier(const ScoreVerifier&) = delete;
    ScoreVerifier& operator=(const ScoreVerifier&) = delete;
    virtual ~ScoreVerifier() = default;

    // `replay` is the replay file's text as the client sent it (never empty).
    virtual Verdict Check(std::int64_t score, const std::string& replay) const = 0;
};
