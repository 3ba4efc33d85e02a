/*
 * Puts a reported score through four gates in order: decoding the replay, its rules version,
 * replaying it, and comparing scores. The first gate that fails supplies the code and the reason,
 * and only a pass through all four returns the seed.
 */
#include "api/RulesVerifier.h"

#include "rules/BoardRules.h"
#include "rules/Replay.h"

#include <cstdio>
#include <exception>

namespace {

ScoreVerifier::Verdict Refused(std::string code, std::string reason) {
    return {false, 0, std::move(code), std::move(reason)};
}

} // namespace

ScoreVerifier::Verdict RulesVerifier::Check(std::int64_t score, const std::string& text) const {
    Replay replay;
    try {
        replay = Replay::Decode(text);
    } catch (const std::exception& error) {
        return Refused("replay_invalid", std::string("the replay cannot be read: ") + error.what());
    }
    // Newer rules get their own code here, before the general check below could report them as a
    // mismatch.
    if (replay.rulesVersion > BoardRules::RulesVersion) {
        return Refused("replay_rules_version", Replay::Verify(replay).message);
    }
    const Replay::Verdict verdict = Replay::Verify(replay);
    if (!verdict.follows) {
        return Refused("replay_mismatch", verdict.message);
    }
    if (replay.score != static_cast<double>(score)) {
        char reason[128];
        std::snprintf(reason, sizeof reason, "the replay's game scored %.17g, the report says %lld", replay.score,
                      static_cast<long long>(score));
        return Refused("replay_mismatch", reason);
    }
    return {true, replay.seed, {}, {}};
}
