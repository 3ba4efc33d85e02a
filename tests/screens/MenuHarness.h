#pragma once
// A headless run of the real menu scene for the menu, ranking, language, sound and refill
// tests: a game state of its own, a wall clock the test sets by hand, the save files of the
// harness's data directory, and helpers to read the error log and find widgets.

#include "app/GameScenes.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Label.h"
#include "platform/time/LocalDateTime.h"
#include "state/GameState.h"
#include "state/LogMgr.h"
#include "state/SaveFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class MenuHarness {
    // The run's game state; Restart replaces it in place, so that `gameState` and the scenes
    // built from now on reach the new run's state. Declared first: it outlives the engine.
    std::optional<GameState> state_{std::in_place};

public:
    GameState& gameState = *state_;

    explicit MenuHarness(Vec2 screen = {1440, 2560}, std::string language = "en")
        : harness_(std::make_unique<HeadlessHarness>(screen, std::move(language))) {
        // The sound settings as the logo scene leaves them without a sound file.
        gameState.SoundSetting = {true, true, 100, 100, 2};
        LocalDateTime::SetClock([this] { return wall_; });
        wall_ = At(2026, 3, 14, 12, 0, 0);
        Register();
    }
    MenuHarness(const MenuHarness&) = delete;
    MenuHarness& operator=(const MenuHarness&) = delete;
    ~MenuHarness() {
        harness_.reset();
        LocalDateTime::SetClock({});
        LogMgr::Reset();
    }

    static DateTime At(int y, int mo, int d, int h, int mi, int s) {
        return LocalDateTime::FromFields({y, mo, d, h, mi, s, 0});
    }

    HeadlessHarness& Harness() { return *harness_; }
    Engine& GetEngine() { return harness_->GetEngine(); }
    RecordingAudio& Audio() { return harness_->Audio(); }
    SceneObject& Find(const std::string& name) { return harness_->Find(name); }
    bool Tap(const std::string& name) { return harness_->TapObject(name); }

    // The wall clock the game reads.
    DateTime wall_;
    void AdvanceWall(double seconds) { wall_ = LocalDateTime::AddSeconds(wall_, seconds); }

    std::string DataPath() const { return harness_->DataDirectory().string() + "/Data"; }
    SaveFiles Files() const {
        std::filesystem::create_directories(DataPath());
        return SaveFiles(DataPath(), false);
    }

    // Builds the menu scene and runs its first frame.
    void StartMenu() {
        GetEngine().StartScene(GameScenes::Menu);
        harness_->StepFrames(1);
    }

    // Replaces the harness by a new process-like run on the same data directory contents:
    // the game state starts over, as it does when the app is started again.
    void Restart(const std::string& language = "en") {
        const std::filesystem::path keep = harness_->DataDirectory().string() + "-kept";
        std::filesystem::remove_all(keep);
        std::filesystem::copy(harness_->DataDirectory(), keep, std::filesystem::copy_options::recursive);
        harness_.reset();
        state_.emplace();
        LogMgr::SetDataFolder("");
        gameState.SoundSetting = {true, true, 100, 100, 2};
        harness_ = std::make_unique<HeadlessHarness>(Vec2{1440, 2560}, language);
        std::filesystem::copy(keep, harness_->DataDirectory(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(keep);
        Register();
    }

    std::vector<std::string> LogLines() const {
        std::ifstream in(DataPath() + "/ErrorLog.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Log lines that contain `text`.
    int LogCount(const std::string& text) const {
        int count = 0;
        for (const std::string& line : LogLines()) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::string Text(const std::string& labelObject) { return Find(labelObject).GetComponent<Label>()->text; }

    std::vector<std::string> EffectsPlayed() const {
        std::vector<std::string> clips;
        for (const auto& effect : harness_->Audio().effects) {
            clips.push_back(effect.clip);
        }
        return clips;
    }

private:
    void Register() {
        Engine& engine = GetEngine();
        GameScenes::RegisterAll(engine, gameState);
        // The play scene is not part of these tests.
        engine.RegisterScene(GameScenes::Play, [](SceneObject& root) { root.AddChild("PlaySceneMarker"); });
    }

    std::unique_ptr<HeadlessHarness> harness_;
};
