/*
 * Plays the model's moves on the real play screen inside a headless harness and reports where the
 * two disagree. Every move settles the board before it acts, and a tap settles it again, so
 * Difference looks at a board at rest. The files are the harness's own copy, but the GameState is
 * the caller's and must hold the screen's records during each call. Load has to come before the
 * first move.
 */
#include "SimScreen.h"

#include "SimJson.h"
#include "app/GameScenes.h"
#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "platform/io/Files.h"
#include "state/GameState.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace {
// A turn of the rules needs a few hundred frames; one that runs for this many has hung.
constexpr int SettleFrameLimit = 200000;
} // namespace

SimScreen::SimScreen(GameState& gameState, const std::optional<std::string>& fromDataDirectory,
                     std::function<std::uint64_t()> newGameSeed)
    : gameState_(gameState), harness_(std::make_unique<HeadlessHarness>()) {
    GameScenes::RegisterAll(harness_->GetEngine(), gameState_);
    // The game is copied into the harness's folder, so that the screen does not write to the
    // caller's files. A source without a Data folder is no error; nothing is copied then.
    const std::filesystem::path data = harness_->DataDirectory() / "Data";
    Files::CreateDirectories(data.string());
    if (fromDataDirectory) {
        const std::filesystem::path from = std::filesystem::path(*fromDataDirectory) / "Data";
        if (std::filesystem::is_directory(from)) {
            std::filesystem::copy(from, data,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
    }
    // This is one static function shared by all play screens, so only one SimScreen can be in use
    // at a time.
    ClsPlay::NewGameSeed = std::move(newGameSeed);
}

SimScreen::~SimScreen() {
    // The engine goes first, while the seed source is still set. Clearing it afterwards keeps
    // later screens from calling a function whose captures may be gone.
    harness_.reset();
    ClsPlay::NewGameSeed = nullptr;
}

void SimScreen::Load() {
    Engine& engine = harness_->GetEngine();
    if (!started_) {
        engine.StartScene(GameScenes::Play);
        started_ = true;
    } else {
        engine.LoadScene(GameScenes::Play);
        // A scene load in a running engine gets one frame more than the first start.
        harness_->StepFrames(1);
    }
    harness_->StepFrames(2);
}

void SimScreen::Settle() {
    // Returns at once when nothing moves. The limit turns an endless turn into an error.
    for (int frame = 0; Play().IsPlayMoving; ++frame) {
        if (frame >= SettleFrameLimit) {
            throw std::runtime_error("a turn of the play screen did not settle");
        }
        harness_->StepFrames(1);
    }
}

void SimScreen::Drop(std::int32_t col, std::optional<std::int32_t> next, std::optional<std::int32_t> next2) {
    Settle();
    ClsPlay& play = Play();
    if (next) {
        // The record and the animal on display are set together, so that the screen shows what
        // will drop.
        gameState_.GamePlayCurr.NextValue1_ = *next;
        play.ActCellN1Script->ActCellValue(*next);
    }
    if (next2) {
        gameState_.GamePlayCurr.NextValue2_ = *next2;
        play.ActCellN2Script->ActCellValue(*next2);
    }
    // A column number is also the index of that column's position in row 0.
    TapPosition(col);
}

void SimScreen::Undo() {
    Settle();
    if (!IsOver() && ClsPlay::UndoPressTaken(gameState_)) {
        Play().TakeBackOneStep();
    }
}

// Positions count along the rows: with 5 columns, index 17 is column 17 % 5 = 2, row 17 / 5 = 3.
void SimScreen::TapPosition(std::int32_t index) {
    Play().PositionTapped(Play().PositionAt(index % Play().Basecols, index / Play().Basecols));
    Settle();
}

void SimScreen::Item(BoardRules::Item item, std::int32_t at, std::int32_t with) {
    Settle();
    ClsPlay& play = Play();
    const int number = static_cast<int>(item);
    if (IsOver() || !ClsPlay::ItemAvailable(gameState_, number)) {
        return;
    }
    const ClsPlay::PlayState armed[] = {ClsPlay::PlayState::Bonus1, ClsPlay::PlayState::Bonus2,
                                        ClsPlay::PlayState::Bonus3, ClsPlay::PlayState::Bonus4};
    // Arms the item directly by state; item 1 is entry 0.
    play.PlayState_ = armed[number - 1];
    if (item == BoardRules::Item::Shake) {
        play.BonusShakeOKClick();
    } else {
        TapPosition(at);
        if (item == BoardRules::Item::Exchange) {
            TapPosition(with);
        }
    }
    if (play.PlayState_ != ClsPlay::PlayState::IsPlay || play.HasExchangeSelection()) {
        play.CloseItemPopup(); // still armed after its taps: closed uncounted
        play.ExchCellDataCancel();
        play.PlayState_ = ClsPlay::PlayState::IsPlay;
    }
}

// Collects every difference, not just the first; an empty text means the two agree.
std::string SimScreen::Difference(const BoardRules& rules) const {
    std::string out;
    const auto differ = [&out](const char* what, const SimJson::Json& screen, const SimJson::Json& model) {
        if (screen != model) {
            out += std::string(out.empty() ? "" : "; ") + what + ": play screen " + screen.dump() + ", model " +
                   model.dump();
        }
    };
    const SimJson::Json screenImage = SimJson::Board(Play().BeadCellData_);
    const SimJson::Json modelImage = SimJson::Board(rules.Image());
    for (std::size_t i = 0; i < std::max(screenImage.size(), modelImage.size()); ++i) {
        // A default JSON value is null, the same as an empty entry, so images that differ only by
        // empty entries at the end count as equal.
        const SimJson::Json none;
        const std::string what = "board image entry " + std::to_string(i);
        differ(what.c_str(), i < screenImage.size() ? screenImage[i] : none,
               i < modelImage.size() ? modelImage[i] : none);
    }
    differ("game record", SimJson::Game(gameState_.GamePlayCurr), SimJson::Game(rules.Record()));
    differ("undo count", gameState_.G_UndoCount, rules.UndoCount());
    differ("game over", IsOver(), rules.IsOver());
    return out;
}
