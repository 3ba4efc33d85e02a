/*
 * Replays a recorded game by feeding its moves to the play screen one at a time. Load decodes and
 * checks the text, Take starts the seeded game and parks the replay in a static slot, and AddTo
 * moves it from there into a player component with its button bar. From then on Update decides on
 * each frame whether a move is due, and MakeMove carries it out through taps and button clicks.
 * The order is fixed: the replay must be pending before AddTo runs, or no player is added.
 */
#include "screens/ReplayPlayback.h"

#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "items/ClsItemPopupMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"
#include "rules/BoardRules.h"
#include "screens/ClsPlayClick.h"
#include "screens/UiKit.h"
#include "screens/UiTheme.h"
#include "state/GameState.h"
#include "state/LogMgr.h"
#include "state/SeededGame.h"

#include <exception>
#include <string>
#include <utility>

namespace {

constexpr int ItemStockForPlayback = 99;

void TapPosition(int index) {
    ClsPlay& play = *ClsPlay::instance;
    // Indexes run row by row: with 6 columns, index 15 is column 3 (15 % 6) of row 2 (15 / 6).
    play.PositionTapped(play.PositionAt(index % play.Basecols, index / play.Basecols));
}

} // namespace

std::optional<TextId> ReplayPlayback::Load(GameState& gameState, const std::string& text) {
    Replay replay;
    try {
        replay = Replay::Decode(text);
    } catch (const std::exception& e) {
        LogMgr::Write(std::string("ReplayPlayback::Load=") + e.what(), true, 1);
        return TextId::ReplayUnreadable;
    }
    // Replays of the same or an earlier rules version are accepted; only a later one is refused,
    // before any game state is touched.
    if (replay.rulesVersion > BoardRules::RulesVersion) {
        LogMgr::Write("ReplayPlayback::Load=rules version " + std::to_string(replay.rulesVersion) +
                          " is later than this build's " + std::to_string(BoardRules::RulesVersion),
                      true, 1);
        return TextId::ReplayLaterRules;
    }
    Take(gameState, std::move(replay));
    return std::nullopt;
}

void ReplayPlayback::Take(GameState& gameState, Replay replay) {
    SeededGame::Begin(gameState, {replay.seed, ""});
    // The items a replay uses were there when it was played. Only memory changes: playback
    // writes no totals, and the menu reads them again when it starts.
    SetItemUses(gameState.GamePlayTotal, ItemStockForPlayback);
    pending_ = std::move(replay);
}

void ReplayPlayback::AddTo(SceneObject& root) {
    if (!pending_) {
        return;
    }
    const Vec2 screen = Engine::Current().ScreenSize();
    // Over the item bar at the bottom: a playback uses no items by hand, and the top bar's home
    // button stays free to leave it.
    SceneObject& bar =
        UiKit::AddPanel(root, "ReplayBar", {0, -screen.y / 2 + 195}, {screen.x, 260}, UiTheme::Card, 0).Owner();
    ReplayPlayback& player = bar.AddComponent<ReplayPlayback>();
    player.replay_ = std::move(*pending_);
    // Moving from an optional leaves it engaged, so it is emptied here; otherwise HasPending would
    // stay true and the next play scene would get a player too.
    pending_.reset();
    // The buttons keep a handle instead of a reference, so a click after the player is gone finds
    // nothing and does nothing.
    const Handle<ReplayPlayback> self = player.Self<ReplayPlayback>();
    const auto call = [self](auto action) {
        return [self, action] {
            if (ReplayPlayback* found = self.TryGet()) {
                action(*found);
            }
        };
    };
    UiKit::AddButton(bar, "BtnReplayPause", {-520, 0}, {190, 150}, "II",
                     call([](ReplayPlayback& p) { p.TogglePause(); }), UiTheme::Secondary, 48);
    UiKit::AddButton(bar, "BtnReplayStep", {-330, 0}, {190, 150}, ">|", call([](ReplayPlayback& p) { p.StepOnce(); }),
                     UiTheme::Secondary, 48);
    for (int speed : {1, 2, 4}) {
        const float x = speed == 1 ? -140.0f : speed == 2 ? 30.0f : 200.0f;
        UiKit::AddButton(bar, "BtnReplaySpeed" + std::to_string(speed), {x, 0}, {160, 150}, std::to_string(speed) + "x",
                         call([speed](ReplayPlayback& p) { p.SetSpeed(speed); }), UiTheme::Primary, 48);
    }
    player.progress = UiKit::AddLabel(bar, "txtReplayProgress", {470, 0}, {360, 100}, "", 56).Self<Label>();
}

void ReplayPlayback::Start() { ShowProgress(); }

void ReplayPlayback::TogglePause() {
    paused_ = !paused_;
    ShowProgress();
}

void ReplayPlayback::StepOnce() {
    // The request is a flag that Update consumes once the board is at rest, so several presses
    // during one animation make a single move.
    if (paused_) {
        stepRequested_ = true;
    }
}

void ReplayPlayback::SetSpeed(int speed) {
    speed_ = speed == 2 || speed == 4 ? speed : 1;
    ShowProgress();
}

bool ReplayPlayback::BoardAtRest() const {
    const ClsPlay* play = ClsPlay::instance.TryGet();
    if (play == nullptr || play->IsPlayMoving || !ClsPlay::BoardIsStill()) {
        return false;
    }
    // The exchange's second tap comes while its item is armed; every other move in normal play.
    return exchangeSecond_ || play->PlayState_ == ClsPlay::PlayState::IsPlay;
}

void ReplayPlayback::Update() {
    if (Finished() || !BoardAtRest()) {
        return;
    }
    if (paused_) {
        if (stepRequested_) {
            stepRequested_ = false;
            MakeMove();
        }
        return;
    }
    // The countdown runs only while the board is at rest, so speed shortens the gap and not the
    // animations: 0.6 s at 1x becomes 0.15 s at 4x.
    wait_ -= GetEngine().DeltaTime() * speed_;
    if (wait_ <= 0) {
        MakeMove();
        wait_ = MoveGapSeconds;
    }
}

void ReplayPlayback::MakeMove() {
    try {
        // The second tap belongs to a move that next_ has already passed, so it takes nothing from
        // the list. Finished waits for it even when the exchange was the last move.
        if (exchangeSecond_) {
            exchangeSecond_ = false;
            TapPosition(exchangeWith_);
            ShowProgress();
            return;
        }
        const GameLog::Move move = replay_.moves.at(next_++);
        ClsPlayClick& click = *ClsPlayClick::instance;
        switch (move.kind) {
        case GameLog::Move::Kind::Drop:
            TapPosition(move.at);
            break;
        case GameLog::Move::Kind::Undo:
            click.UndoClick();
            break;
        case GameLog::Move::Kind::Item:
            if (move.item == 1) {
                // This item needs no position: it is opened and then confirmed.
                click.BonusOpenShakeClick();
                click.BonusOpenShakeOKClick();
            } else if (move.item == 2 || move.item == 3) {
                move.item == 2 ? click.BonusOpenUpClick() : click.BonusOpenDownClick();
                TapPosition(move.at);
            } else {
                click.BonusOpenExchClick();
                TapPosition(move.at);
                // The neighbour's tap is left to a later call, after Update has found the board at
                // rest again. BoardAtRest then accepts a play state other than IsPlay.
                exchangeSecond_ = true;
                exchangeWith_ = move.with;
            }
            break;
        }
    } catch (const std::exception& e) {
        LogMgr::Write(std::string("ReplayPlayback::MakeMove=") + e.what(), true, 1);
        // Jumping to the end makes Finished true, so a failed move stops the playback instead of
        // applying later moves to a board that no longer matches.
        next_ = replay_.moves.size();
        exchangeSecond_ = false;
    }
    ShowProgress();
}

void ReplayPlayback::ShowProgress() {
    if (Label* line = progress.TryGet()) {
        // For example "3/20 II 2x": three of twenty moves made, paused, double speed.
        line->text = std::to_string(next_) + "/" + std::to_string(replay_.moves.size()) + (paused_ ? " II" : "") + " " +
                     std::to_string(speed_) + "x";
    }
}
