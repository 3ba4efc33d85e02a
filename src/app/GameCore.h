#pragma once
// The parts every run mode with a real engine shares (a window, offscreen, the browser): the
// environment, the audio output, the engine with the game's scenes, and the scene trace.

#include "app/LaunchOptions.h"
#include "app/SceneTrace.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/DebugSink.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlEnvironment.h"
#include "platform/sdl/SdlWindow.h"
#include "state/GameState.h"

#include <string>

struct GameCore {
    GameCore(const LaunchOptions& o, SdlAudio::Opening audioOpening);
    GameCore(const GameCore&) = delete;
    GameCore& operator=(const GameCore&) = delete;
    ~GameCore();

    DebugSink Debug();

    // The virtual phone screen and the asset folder the options ask for.
    static Vec2 ScreenOf(const LaunchOptions& o);
    static std::string AssetDirectory(const LaunchOptions& o);
    // The window for those options.
    // The window's class: the desktop entry's StartupWMClass and the installed entry's name, so
    // that the desktop shows the running game under the entry's name and icon.
    static constexpr const char* WindowClass = "example.zoodrop.ZooDrop";
    static SdlWindow::Settings WindowSettings(const LaunchOptions& o);

    // The game's state, handed to the scenes when they are built and to the browser page's calls;
    // declared first, so that it outlives the engine and everything that reads it.
    GameState gameState;
    SdlEnvironment environment;
    std::string assets;
    SdlAudio audio;
    Engine engine;
    SceneTrace trace;
};
