#pragma once
// JSON forms of the board image and the game record as the simulator prints and reads them:
// every field of the record's field table under its own name, in stored order; the cell state as
// its number.

#include "rules/BoardRules.h"
#include "state/GamePlayInfoS.h"

#include <nlohmann/json.hpp>

class SimJson {
public:
    using Json = nlohmann::ordered_json;

    static Json Board(const BoardRules::BoardImage& image);
    static Json Game(const GamePlayInfoS& game);

    // Read back; a missing field of the game record keeps the value of a fresh game. Throws
    // (nlohmann::json exceptions, std::runtime_error) on a field of the wrong type.
    static BoardRules::BoardImage BoardFrom(const Json& json);
    static GamePlayInfoS GameFrom(const Json& json);
};
