#pragma once
// The names of the game's three scenes. Screens switch scenes by these names; the app registers
// a builder under each (app/GameScenes).

class SceneNames {
public:
    static constexpr const char* Logo = "Logo";
    static constexpr const char* Menu = "GameMenu";
    static constexpr const char* Play = "GamePlay";
};
