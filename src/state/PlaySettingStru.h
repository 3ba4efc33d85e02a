#pragma once
// The play settings record (SaveFiles::PlaySettingFile): first game, test and tutorial modes, the
// language and the joystick position. Its fields are listed once, in stored order, in Fields().

#include "state/RecordField.h"

#include <cstdint>
#include <tuple>

struct PlaySettingStru {
    bool FirstGame = false;
    bool TestMode = false;
    bool IsGameCompleted = false;
    bool IsTutorialMode = false;
    bool IsUseTurningFource = false;
    std::int32_t LangSelect = 0;
    std::int32_t JoyPos = 0;
    friend bool operator==(const PlaySettingStru&, const PlaySettingStru&) = default;

    static constexpr auto Fields() {
        using R = PlaySettingStru;
        return std::tuple(Field("FirstGame", &R::FirstGame), Field("TestMode", &R::TestMode),
                          Field("IsGameCompleted", &R::IsGameCompleted), Field("IsTutorialMode", &R::IsTutorialMode),
                          Field("IsUseTurningFource", &R::IsUseTurningFource), Field("LangSelect", &R::LangSelect),
                          Field("JoyPos", &R::JoyPos));
    }
};
