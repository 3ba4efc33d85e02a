#pragma once
// A game record, in two roles: GamePlayCurr (the game in progress) and GamePlayTotal (the totals
// of all games, with the item stock). Its fields are listed once, in stored order, in Fields().

#include "state/RecordField.h"

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

struct GamePlayInfoS {
    // The items, by number: 1 Shake, 2 Up, 3 Down, 4 Exchange.
    static constexpr int ItemKinds = 4;

    double Score_ = 0;
    double RescueTot_ = 0;
    std::int32_t MaxValue_ = 0;
    std::int32_t NextValue1_ = 0;
    std::int32_t NextValue2_ = 0;
    std::int32_t ItemUse1_ = 0;
    std::int32_t ItemUse2_ = 0;
    std::int32_t ItemUse3_ = 0;
    std::int32_t ItemUse4_ = 0;
    std::optional<std::vector<double>> PlayRescueCount_; // absent until a game sets it
    friend bool operator==(const GamePlayInfoS&, const GamePlayInfoS&) = default;

    static constexpr auto Fields() {
        using R = GamePlayInfoS;
        return std::tuple(Field("Score_", &R::Score_), Field("RescueTot_", &R::RescueTot_),
                          Field("MaxValue_", &R::MaxValue_), Field("NextValue1_", &R::NextValue1_),
                          Field("NextValue2_", &R::NextValue2_), Field("ItemUse1_", &R::ItemUse1_),
                          Field("ItemUse2_", &R::ItemUse2_), Field("ItemUse3_", &R::ItemUse3_),
                          Field("ItemUse4_", &R::ItemUse4_), Field("PlayRescueCount_", &R::PlayRescueCount_));
    }
};

// The four item counters of a game record by item number (GamePlayInfoS::ItemKinds). Any other
// number throws std::out_of_range.
std::int32_t& ItemUse(GamePlayInfoS& record, int item);
std::int32_t ItemUse(const GamePlayInfoS& record, int item);
// Sets all four counters to `uses`.
void SetItemUses(GamePlayInfoS& record, std::int32_t uses);
