#pragma once
// The score verifier of the real server: decodes the replay file, plays its moves from its seed
// on the board rules model (the same library the game plays on) and counts the score only when
// the replay's final score and board follow from the moves and the reported score is that score.
// Stateless and thread-safe.

#include "api/ScoreVerifier.h"

class RulesVerifier : public ScoreVerifier {
public:
    Verdict Check(std::int64_t score, const std::string& replay) const override;
};
