#pragma once
// One row of the local ranking (SaveFiles::RankFile): rescued count, score, highest animal, whether
// it is the game in progress, and the date. Its fields are listed once, in stored order, in Fields().

#include "platform/time/DateTime.h"
#include "state/RecordField.h"

#include <cstdint>
#include <tuple>

struct GameRankInfo {
    double RescueCnt = 0;
    double Score = 0;
    std::int32_t MaxValue_ = 0;
    bool CurrPlay = false;
    DateTime WDate;

    GameRankInfo() = default;
    GameRankInfo(double rescueCnt, double score, std::int32_t maxValue, bool currPlay, DateTime wDate)
        : RescueCnt(rescueCnt), Score(score), MaxValue_(maxValue), CurrPlay(currPlay), WDate(wDate) {}
    friend bool operator==(const GameRankInfo&, const GameRankInfo&) = default;

    static constexpr auto Fields() {
        using R = GameRankInfo;
        return std::tuple(Field("RescueCnt", &R::RescueCnt), Field("Score", &R::Score),
                          Field("MaxValue_", &R::MaxValue_), Field("CurrPlay", &R::CurrPlay),
                          Field("WDate", &R::WDate));
    }
};
