#pragma once
// The sound settings record (SaveFiles::SoundSettingFile): effects and music on or off, their volumes,
// and the game speed. Its fields are listed once, in stored order, in Fields().

#include "state/RecordField.h"

#include <cstdint>
#include <tuple>

struct SoundSettingStru {
    bool SoundEffect = false;
    bool BgmEffect = false;
    float SoundVolume = 0;
    float BgmVolume = 0;
    std::int32_t GameSpeed = 0;
    friend bool operator==(const SoundSettingStru&, const SoundSettingStru&) = default;

    static constexpr auto Fields() {
        using R = SoundSettingStru;
        return std::tuple(Field("SoundEffect", &R::SoundEffect), Field("BgmEffect", &R::BgmEffect),
                          Field("SoundVolume", &R::SoundVolume), Field("BgmVolume", &R::BgmVolume),
                          Field("GameSpeed", &R::GameSpeed));
    }
};
