#include "app/GameCore.h"

#include "app/GameScenes.h"
#include "app/OnlineWiring.h"
#ifdef __EMSCRIPTEN__
#include "app/PageCalls.h"
#include "app/ServicesPage.h"
#endif
#include "online/GameGoogleManager.h"
#include "online/OnlineSettings.h"
#include "platform/io/FileWriteQueue.h"
#include "platform/sdl/AssetLocator.h"
#include "state/GameState.h"

Vec2 GameCore::ScreenOf(const LaunchOptions& o) {
    return {static_cast<float>(o.screenWidth), static_cast<float>(o.screenHeight)};
}

std::string GameCore::AssetDirectory(const LaunchOptions& o) {
    return AssetLocator::Find(o.assetsDir, ZOODROP_INSTALL_ASSET_DIR);
}

SdlWindow::Settings GameCore::WindowSettings(const LaunchOptions& o) {
    SdlWindow::Settings settings;
    settings.screenSize = ScreenOf(o);
    settings.windowScale = o.windowScale;
    settings.assetDirectory = AssetDirectory(o);
    settings.iconPath = settings.assetDirectory + "/icons/zoodrop-256.png";
    settings.windowClass = WindowClass;
    return settings;
}

GameCore::GameCore(const LaunchOptions& o, SdlAudio::Opening audioOpening)
    : environment(o.dataDir, ZOODROP_VERSION), assets(AssetDirectory(o)),
      audio(
          assets + "/sounds", [this](std::string_view line) { environment.DebugOutput(line); }, audioOpening),
      engine(audio, environment, ScreenOf(o)),
      trace(o.traceFile, [this](std::string_view line) { environment.DebugOutput(line); }) {
    engine.SetSceneObserver([this](const std::string& scene) { trace.SceneStarted(scene); });
    GameScenes::RegisterAll(engine, gameState);
    GameServicesClient::Install(engine, GameGoogleManager::ConfiguredServices(engine, OnlineSettings::Current()));
    OnlineWiring::RunAccountOptions(o, GameServicesClient::Installed());
#ifdef __EMSCRIPTEN__
    PageCalls::Connect(&gameState);
    ServicesPage::Connect();
#endif
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the frame loop writes the save files in a task after the
    // frame that queued them, so that a turn's frame reaches the screen before its files are written.
    FileWriteQueue::Game().SetMode(FileWriteQueue::Mode::Deferred);
#else
    // The frame loop hands the save files to the writer thread from now on.
    FileWriteQueue::Game().SetMode(FileWriteQueue::Mode::Background);
#endif
}

// Flushes and stops the writer before the members go; what the engine's scene still writes on
// its way out is written inline.
GameCore::~GameCore() {
#ifdef __EMSCRIPTEN__
    PageCalls::Connect(nullptr);
#endif
    FileWriteQueue::Game().SetMode(FileWriteQueue::Mode::Inline);
}

DebugSink GameCore::Debug() {
    return [this](std::string_view line) { environment.DebugOutput(line); };
}
