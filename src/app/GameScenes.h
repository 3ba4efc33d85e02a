#pragma once
// Registers the game's three scenes with the engine: the logo scene (first), "GameMenu" and
// "GamePlay". The app, the tour and the scene tests all start the game through it.

#include <string>

class Engine;

class GameScenes {
public:
    static constexpr const char* Logo = "Logo";
    static constexpr const char* Menu = "GameMenu";
    static constexpr const char* Play = "GamePlay";

    static void RegisterAll(Engine& engine);
};
