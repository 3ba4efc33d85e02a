#pragma once
// The verifier used while the rules library is not there: every score counts as reported.

#include "api/ScoreVerifier.h"

class AcceptingVerifier : public ScoreVerifier {
public:
    std::optional<std::string> Refusal(const std::string&, std::int64_t, const std::string&,
                                       std::int64_t) const override {
        return std::nullopt;
    }
};
