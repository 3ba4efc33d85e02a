/*
 * Plays turns of the real board by driving a small scene with a simulated clock. LoadScene must
 * come first: it builds the scene, starts the game and copies the engine's frame number and time.
 * TapColumn then starts a turn, and Settle ticks only the scheduler until the board is still.
 */
#include "SimBoard.h"

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "platform/engine/SceneObject.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"

#include <algorithm>
#include <stdexcept>

namespace {
// A turn of the rules needs a few dozen wake-ups; a turn that runs for this many has hung.
constexpr int SettleFrameLimit = 100000;
} // namespace

SimBoard::SimBoard(GameState& gameState, const std::string& dataDirectory, bool storeGames)
    : gameState_(gameState), environment_(dataDirectory), storeGames_(storeGames) {
    engine_ = std::make_unique<Engine>(audio_, environment_, Vec2{1440, 2560});
    engine_->RegisterScene(SceneName, [&gameState](SceneObject& root) { BuildScene(root, gameState); });
}

SimBoard::~SimBoard() { engine_.reset(); }

void SimBoard::BuildScene(SceneObject& root, GameState& gameState) {
    SceneObject& board = root.AddChild("TransParent");
    ClsPlay& play = root.AddChild("ClsPlay").AddComponent<ClsPlay>(gameState);
    play.TransParent = board.Ref();
    play.BaseCellTemplate = [](SceneObject& object) { object.AddComponent<BaseCell>(); };
    play.ActCellSPosTemplate = [](SceneObject& object) { object.AddComponent<ActCell>(); };
}

void SimBoard::LoadScene() {
    engine_->LoadScene(SceneName);
    // The switch, at the end of this frame; the engine's clock catches up with the settling one.
    engine_->RunFrame(std::max(clockNow_ - engine_->Time(), 0.0) + FrameSeconds);
    // Set between two frames on purpose: the switch has created the new ClsPlay, and the next
    // frame starts its game.
    ClsPlay::instance->StoreGameFiles = storeGames_;
    engine_->RunFrame(FrameSeconds); // the board's first frame: built, game started
    engine_->RunFrame(FrameSeconds); // the first frames of positions and pieces
    frames_ += 3;
    clockFrame_ = engine_->FrameCount();
    clockNow_ = engine_->Time();
}

ClsPlay& SimBoard::Play() const { return *ClsPlay::instance; }

bool SimBoard::TapColumn(std::int32_t col, std::optional<std::int32_t> next, std::optional<std::int32_t> next2,
                         const FrameObserver& observer) {
    ClsPlay& play = Play();
    if (play.IsPlayMoving) {
        return false;
    }
    // The record and the waiting piece are changed together, so that the piece shown and the level
    // stored agree.
    if (next) {
        gameState_.GamePlayCurr.NextValue1_ = *next;
        play.ActCellN1Script->ActCellValue(*next);
    }
    if (next2) {
        gameState_.GamePlayCurr.NextValue2_ = *next2;
        play.ActCellN2Script->ActCellValue(*next2);
    }
    if (observer) {
        observer();
    }
    play.PositionTapped(play.PositionAt(col, 0));
    Settle(observer);
    return true;
}

int SimBoard::Settle(const FrameObserver& observer) {
    int frames = 0;
    while (Play().IsPlayMoving) {
        if (frames >= SettleFrameLimit) {
            throw std::runtime_error("a turn did not settle");
        }
        ++clockFrame_;
        clockNow_ += FrameSeconds;
        // The engine's own time stands still here. After 12 such frames clockNow_ is 1.2 s ahead,
        // and the next LoadScene makes that up with a first frame of 1.3 s.
        engine_->Scheduler().Tick(clockFrame_, clockNow_);
        ++frames;
        if (observer) {
            observer();
        }
    }
    frames_ += static_cast<std::uint64_t>(frames);
    return frames;
}
