#pragma once
// Registers the game's three scenes with the engine: the logo scene (first), "GameMenu" and
// "GamePlay". The app, the tour and the scene tests all start the game through it.

#include "state/SceneNames.h"

class Engine;
class GameState;

class GameScenes {
public:
    static constexpr const char* Logo = SceneNames::Logo;
    static constexpr const char* Menu = SceneNames::Menu;
    static constexpr const char* Play = SceneNames::Play;

    // The scenes are built with `gameState`, which must outlive the engine.
    static void RegisterAll(Engine& engine, GameState& gameState);
};
