/*
 * Builds the play screen's tour steps and the saved games they start from. A board is written down
 * as rows of levels, turned into cells by ImageOf, and stored with a game record and an undo count
 * as one game. The board reads those files at the scene's first frame, so PlayStep puts the
 * storing ahead of the page's own actions. AddSteps pairs the stored games with the taps and waits
 * that lead to each picture.
 */
#include "app/PlayTour.h"

#include "app/GameScenes.h"
#include "platform/engine/Engine.h"
#include "state/BoardModel.h"
#include "state/GameState.h"
#include "state/SaveFiles.h"

#include <array>
#include <iterator>
#include <optional>
#include <string>

namespace {

using A = TourSteps::Action;
using CellState = ClsPlayModel::CellState;

// A board picture: rows from the bottom, five levels each, 0 for a free position.
using Rows = std::vector<std::array<int, 5>>;

// Rows missing at the top count as free, so a picture lists just the rows in use. Cells are
// numbered from the bottom left: column 1 of row 1 has index 1 * 5 + 1 = 6 and lies at x -200, y
// -505. The digits of the cell names tapped below are index, column and row, here BaseCell060101.
SaveFiles::BoardImage ImageOf(const Rows& rows) {
    SaveFiles::BoardImage image(35);
    int piece = 0;
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
            const int index = row * 5 + col;
            const int value = row < static_cast<int>(rows.size())
                                  ? rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]
                                  : 0;
            const float x = -400.0f + 200.0f * static_cast<float>(col);
            const float y = -705.0f + 200.0f * static_cast<float>(row);
            // Filled cells get piece numbers 0, 1, 2 and so on in index order, as the increment
            // runs just for them. A free cell has -1 for both piece and level.
            image[static_cast<std::size_t>(index)] =
                value > 0 ? ClsPlayModel::BeadCellData(index, piece++, value, col, row, x, y, -1, CellState::ACT)
                          : ClsPlayModel::BeadCellData(index, -1, -1, col, row, x, y, -1, CellState::EMPTY);
        }
    }
    return image;
}

// The totals of a player with some games behind them, and the stock the menu sets.
void SetTotals(GameState& gameState) {
    GamePlayInfoS& totals = gameState.GamePlayTotal;
    totals.Score_ = 98765;
    totals.RescueTot_ = 4321;
    totals.NextValue1_ = -1;
    totals.NextValue2_ = -1;
    SetItemUses(totals, 99);
    totals.PlayRescueCount_ = std::vector<double>(23, 0.0);
}

// The three files describe one game and are written together, so that the board does not meet the
// score, next levels or undo count of another game.
void StoreGame(const GameState& gameState, const Rows& rows, const GamePlayInfoS& record, std::int32_t undoCount) {
    const SaveFiles files = SaveFiles::OfGame(gameState);
    files.WriteBoardImage(ImageOf(rows));
    files.WriteGamePlayCurr(record);
    files.WriteUndoCount(undoCount);
}

struct RecordValues {
    double score;
    double rescued;
    int maxValue;
    int next1;
    int next2;
    int itemsLeft; // of each item
};

// A game record whose first `kinds` rescue counts fall from `first` by `step`.
GamePlayInfoS Record(const RecordValues& values, std::size_t kinds, int first, int step) {
    GamePlayInfoS record;
    record.Score_ = values.score;
    record.RescueTot_ = values.rescued;
    record.MaxValue_ = values.maxValue;
    record.NextValue1_ = values.next1;
    record.NextValue2_ = values.next2;
    SetItemUses(record, values.itemsLeft);
    // With kinds 11, first 90 and step 8 the counts run 90, 82 and so on down to 10. kinds must
    // not exceed the 23 entries, and first has to be greater than step * (kinds - 1) for the
    // counts to stay above zero.
    std::vector<double> counts(23, 0.0);
    for (std::size_t k = 0; k < kinds; ++k) {
        counts[k] = static_cast<double>(first - step * static_cast<int>(k));
    }
    record.PlayRescueCount_ = counts;
    return record;
}

// A returning player (the help stays closed) with sound on.
void ReturningPlayer(Engine&, GameState& gameState) {
    gameState.PlaySetting.FirstGame = false;
    gameState.SoundSetting = {true, true, 100, 100, 2};
    SetTotals(gameState);
}

TourSteps::Step PlayStep(Vec2 screen, const std::string& width, bool firstGame, void (*store)(const GameState&),
                         std::vector<A> actions) {
    TourSteps::Step step;
    step.scene = GameScenes::Play;
    step.screen = screen;
    // Runs after the scene was built and before its first frame, when the board reads the files.
    if (firstGame) {
        // FirstGame is left alone here, so the help can open.
        step.actions.push_back(A::Run([](Engine&, GameState& gameState) { SetTotals(gameState); }));
    } else {
        step.actions.push_back(A::Run(ReturningPlayer));
    }
    if (store != nullptr) {
        // Has to stay ahead of the first wait, or the board would already have read the files.
        step.actions.push_back(A::Run([store](Engine&, GameState& gameState) { store(gameState); }));
    }
    step.AddAtWidth(std::move(actions), width);
    return step;
}

} // namespace

void PlayTour::StoreGameInTheMiddle(const GameState& gameState) {
    // Column 3 is set for a chain: a 4 dropped there merges three times.
    const Rows rows = {{7, 3, 9, 4, 6}, {2, 5, 1, 6, 2}, {4, 0, 3, 4, 5}, {1, 0, 0, 0, 0}};
    GamePlayInfoS record;
    record.Score_ = 12840;
    record.RescueTot_ = 187;
    record.MaxValue_ = 9;
    // This is the 4 to be dropped. Column 3 holds 4, 6, 4 from the bottom. Counting a merge as one
    // level up, the new 4 joins the upper 4, the resulting 5 the 5 to its right, and the resulting
    // 6 the 6 below.
    record.NextValue1_ = 4;
    record.NextValue2_ = 2;
    const std::int32_t usesLeft[] = {4, 3, 4, 2};
    for (int item = 1; item <= GamePlayInfoS::ItemKinds; ++item) {
        // Items are numbered from 1 and the list from 0; it needs an entry for each of the
        // ItemKinds.
        ItemUse(record, item) = usesLeft[item - 1];
    }
    std::vector<double> counts(23, 0.0);
    // These add up to the 187 in RescueTot_, so a change to one needs the other.
    const double rescued[] = {60, 42, 31, 22, 14, 9, 5, 3, 1};
    for (std::size_t k = 0; k < std::size(rescued); ++k) {
        counts[k] = rescued[k];
    }
    record.PlayRescueCount_ = counts;
    StoreGame(gameState, rows, record, 8);
}

void PlayTour::StoreAlmostFullBoard(const GameState& gameState) {
    Rows rows;
    // The levels run from 3 to 7. A step to the right moves the remainder by 1 and a step up by 2,
    // so row 0 reads 3 4 5 6 7 and row 1 reads 5 6 7 3 4.
    for (int row = 0; row < 7; ++row) {
        std::array<int, 5> levels{};
        for (int col = 0; col < 5; ++col) {
            levels[static_cast<std::size_t>(col)] = 3 + (col + 2 * row) % 5; // no two neighbours equal
        }
        rows.push_back(levels);
    }
    rows[6][4] = 0; // the last free position; its neighbours are a 3 and a 7
    // The next level is 5, which matches neither neighbour, so the drop fills the board without a
    // merge. The score of 45210 stays well below the 98765 from SetTotals, so this end is no new
    // best.
    StoreGame(gameState, rows, Record({45210, 402, 11, 5, 6, 1}, 11, 90, 8), 3);
}

void PlayTour::StoreTopRescue(const GameState& gameState) {
    const Rows rows = {{22, 0, 22, 5, 3}, {4, 0, 6, 2, 0}};
    // Column 1 is free in both rows and the next level is 22, so a piece dropped there falls to
    // the bottom, between the two 22s.
    StoreGame(gameState, rows, Record({9450210, 1204, 22, 22, 3, 2}, 22, 120, 5), 5);
}

void PlayTour::AddSteps(std::vector<TourSteps::Step>& steps) {
    const struct {
        Vec2 screen;
        const char* width;
    } sizes[] = {{{1440, 2560}, "1440"}, {{1080, 1920}, "1080"}, {{720, 1280}, "720"}};
    for (const auto& size : sizes) {
        const Vec2 s = size.screen;
        const std::string w = size.width;
        auto* middle = &PlayTour::StoreGameInTheMiddle;
        steps.push_back(PlayStep(s, w, false, nullptr, {A::Wait(0.6), A::Picture("play-fresh")}));
        steps.push_back(PlayStep(s, w, true, nullptr,
                                 {A::Wait(0.3), A::Picture("play-help-1"), A::Tap("BtnHelp2"),
                                  A::Picture("play-help-2"), A::Tap("BtnHelp3"), A::Picture("play-help-3")}));
        // The continued game: the gallery's unlock flashes, then a drop whose chain sends
        // three animals flying; the undo button is back at the end of the drop.
        steps.push_back(
            PlayStep(s, w, false, middle,
                     {A::Wait(0.2), A::Picture("play-middle-unlock"), A::Wait(0.6), A::Tap("BaseCell030300"),
                      A::Wait(0.65), A::Picture("play-middle-merge"), A::Wait(0.45), A::Picture("play-middle-flights"),
                      A::Wait(2.5), A::Picture("play-undo"), A::Tap("BtnUndo"), A::Picture("play-undo-pressed")}));
        steps.push_back(
            PlayStep(s, w, false, middle, {A::Wait(0.3), A::Tap("BtnShake"), A::Picture("play-item-shake")}));
        // The first tap arms the item, the second picks the cell it is used on: index 6, a 5 in
        // the stored game.
        steps.push_back(PlayStep(s, w, false, middle,
                                 {A::Wait(0.3), A::Tap("BtnUp"), A::Picture("play-item-up"), A::Tap("BaseCell060101"),
                                  A::Wait(0.1), A::Picture("play-item-up-applied")}));
        steps.push_back(PlayStep(s, w, false, middle, {A::Wait(0.3), A::Tap("BtnDown"), A::Picture("play-item-down")}));
        steps.push_back(PlayStep(s, w, false, middle,
                                 {A::Wait(0.3), A::Tap("BtnExch"), A::Tap("BaseCell060101"), A::Wait(0.2),
                                  A::Picture("play-item-exchange")}));
        steps.push_back(PlayStep(s, w, false, &PlayTour::StoreAlmostFullBoard,
                                 {A::Wait(0.3), A::Tap("BaseCell340406"), A::Wait(1.5), A::Picture("play-game-over")}));
        // The same end when the game beats the best score.
        TourSteps::Step newBest =
            PlayStep(s, w, false, &PlayTour::StoreAlmostFullBoard,
                     {A::Wait(0.3), A::Tap("BaseCell340406"), A::Wait(1.5), A::Picture("play-game-over-new-best")});
        // Goes in after the first action, ReturningPlayer, whose SetTotals would otherwise put
        // 98765 back, and still ahead of the first wait. The stored 45210 then beats the 20000.
        newBest.actions.insert(newBest.actions.begin() + 1,
                               A::Run([](Engine&, GameState& gameState) { gameState.GamePlayTotal.Score_ = 20000; }));
        steps.push_back(newBest);
        // A rescue off the top: a 22 dropped between two 22s.
        steps.push_back(
            PlayStep(s, w, false, &PlayTour::StoreTopRescue,
                     {A::Wait(0.3), A::Tap("BaseCell010100"), A::Wait(0.62), A::Picture("play-top-rescue")}));
        steps.push_back(
            PlayStep(s, w, false, middle, {A::Wait(0.3), A::Tap("BtnShowPanRestart"), A::Picture("play-restart")}));
    }
}
