#pragma once
// One refill timer row (SaveFiles::ADInfoFile): the item kind, the period, the time left and the date
// the timers were saved. Its fields are listed once, in stored order, in Fields().

#include "state/RecordField.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

struct ADInfoStru {
    std::int32_t Kind_ = 0;
    float timeStd_ = 0;
    float timeRest_ = 0;
    std::optional<std::string> SDate; // absent until the timers are first saved
    friend bool operator==(const ADInfoStru&, const ADInfoStru&) = default;

    static constexpr auto Fields() {
        using R = ADInfoStru;
        return std::tuple(Field("Kind_", &R::Kind_), Field("timeStd_", &R::timeStd_), Field("timeRest_", &R::timeRest_),
                          Field("SDate", &R::SDate));
    }
};
