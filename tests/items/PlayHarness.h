#pragma once
// A headless run of the real play scene for the undo, item and play-screen tests: a game state
// of its own with the stock the menu leaves (99 of each item), the save files of the
// harness's data directory, drops with a chosen animal, and helpers to read widgets.

#include "app/GameScenes.h"
#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"
#include "state/GameState.h"
#include "state/LogMgr.h"
#include "state/SaveFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlayHarness {
    // The run's game state; Restart replaces it in place, so that `gameState` and the scenes
    // built from now on reach the new run's state. Declared first: it outlives the engine.
    std::optional<GameState> state_{std::in_place};

public:
    GameState& gameState = *state_;

    explicit PlayHarness(Vec2 screen = {1440, 2560}, std::string language = "en")
        : screen_(screen), language_(std::move(language)) {
        ReadyState(gameState);
        harness_ = std::make_unique<HeadlessHarness>(screen_, language_);
        Register();
    }

    PlayHarness(const PlayHarness&) = delete;
    PlayHarness& operator=(const PlayHarness&) = delete;
    ~PlayHarness() {
        harness_.reset();
        LogMgr::Reset();
    }

    // Turns a fresh `gameState` into the state a player has after the menu: settings read (not
    // the first game), stock 99.
    static void ReadyState(GameState& gameState) {
        gameState.SoundSetting = {true, true, 100, 100, 2};
        gameState.PlaySetting.FirstGame = false;
        SetItemUses(gameState.GamePlayTotal, 99);
        gameState.GamePlayTotal.PlayRescueCount_ = std::vector<double>(23, 0.0);
    }

    HeadlessHarness& Harness() { return *harness_; }
    Engine& GetEngine() { return harness_->GetEngine(); }
    SceneObject& Find(const std::string& name) { return harness_->Find(name); }
    bool Tap(const std::string& name) { return harness_->TapObject(name); }
    ClsPlay& Play() { return *ClsPlay::instance; }

    // Builds the play scene and runs its first two frames (board, then gallery slots).
    void StartPlay() {
        GetEngine().StartScene(GameScenes::Play);
        harness_->StepFrames(2);
    }

    static std::string PositionName(int col, int row) {
        char name[32];
        std::snprintf(name, sizeof name, "BaseCell%02d%02d%02d", row * 5 + col, col, row);
        return name;
    }

    // Taps column `col` with `value` as the next animal and waits until the turn has settled.
    void Drop(int col, int value) {
        gameState.GamePlayCurr.NextValue1_ = value;
        ASSERT_TRUE(Tap(PositionName(col, 0))) << "column " << col;
        Settle();
    }
    void TapCell(int col, int row) { ASSERT_TRUE(Tap(PositionName(col, row))) << col << "," << row; }

    void Settle(double limitSeconds = 20) {
        for (double t = 0; t < limitSeconds && Play().IsPlayMoving; t += HeadlessHarness::FrameSeconds) {
            harness_->StepFrames(1);
        }
        ASSERT_FALSE(Play().IsPlayMoving) << "the board did not settle";
        harness_->StepFrames(1);
    }

    int ValueAt(int col, int row) { return Play().PositionAt(col, row).BaseCellvalue_; }
    bool Occupied(int col, int row) { return Play().PositionAt(col, row).BaseCellAidx_ >= 0; }
    ActCell& PieceAt(int col, int row) { return Play().PieceAt(Play().PositionAt(col, row).BaseCellAidx_); }

    std::string Text(const std::string& labelObject) { return Find(labelObject).GetComponent<Label>()->text; }
    bool Shown(const std::string& name) { return Find(name).IsActiveInHierarchy(); }

    std::vector<std::string> Effects() const {
        std::vector<std::string> clips;
        for (const auto& effect : harness_->Audio().effects) {
            clips.push_back(effect.clip);
        }
        return clips;
    }
    void ClearEffects() { harness_->Audio().effects.clear(); }

    std::string DataPath() const { return harness_->DataDirectory().string() + "/Data"; }
    SaveFiles Files() const {
        std::filesystem::create_directories(DataPath());
        return SaveFiles(DataPath(), false);
    }
    int LogCount(const std::string& text) const {
        std::ifstream in(DataPath() + "/ErrorLog.log");
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // A new process on the same data directory: the game state starts over.
    void Restart() {
        const std::filesystem::path keep = harness_->DataDirectory().string() + "-kept";
        std::filesystem::remove_all(keep);
        std::filesystem::copy(harness_->DataDirectory(), keep, std::filesystem::copy_options::recursive);
        harness_.reset();
        state_.emplace();
        LogMgr::SetDataFolder("");
        ReadyState(gameState);
        harness_ = std::make_unique<HeadlessHarness>(screen_, language_);
        std::filesystem::copy(keep, harness_->DataDirectory(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(keep);
        Register();
    }

private:
    void Register() {
        Engine& engine = GetEngine();
        GameScenes::RegisterAll(engine, gameState);
        engine.RegisterScene(GameScenes::Menu, [](SceneObject& root) { root.AddChild("MenuSceneMarker"); });
    }

    Vec2 screen_;
    std::string language_;
    std::unique_ptr<HeadlessHarness> harness_;
};
