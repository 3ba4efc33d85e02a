// The one-step undo on the real play scene: what a press restores, what it costs, when the
// button is shown, and that it is held off while the board is resolving.

#include "board/CellAni.h"
#include "items/PlayHarness.h"
#include "screens/ClsPlayClick.h"
#include "state/GameState.h"

#include <gtest/gtest.h>

namespace {

struct BoardState {
    ClsPlay::BoardImage image;
    GamePlayInfoS game;
};

BoardState Capture(const GameState& gameState, ClsPlay& play) { return {play.BeadCellData_, gameState.GamePlayCurr}; }

// Every position and its piece agree with the board image.
void ExpectBoardMatchesImage(PlayHarness& h) {
    ClsPlay& play = h.Play();
    for (int i = 0; i < 35; ++i) {
        const auto& entry = play.BeadCellData_.at(static_cast<std::size_t>(i));
        ASSERT_TRUE(entry.has_value()) << i;
        const BaseCell& position = play.PositionAt(i % 5, i / 5);
        EXPECT_EQ(position.BaseCellAidx_, entry->Aidx_) << i;
        EXPECT_EQ(position.BaseCellstate_, entry->state_) << i;
        if (entry->Aidx_ >= 0) {
            EXPECT_EQ(position.BaseCellvalue_, entry->Value_) << i;
            const ActCell& piece = play.PieceAt(entry->Aidx_);
            EXPECT_EQ(piece.ActCellBidx_, i);
            EXPECT_EQ(piece.ActCellvalue_, entry->Value_);
            EXPECT_EQ(piece.LocalPosition(), (Vec2{entry->x_, entry->y_}));
            EXPECT_TRUE(piece.Owner().IsShown());
        }
    }
}

} // namespace

TEST(Undo, AfterTheFirstDropRestoresNothingButCostsOne) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    EXPECT_FALSE(h.Shown("BtnUndo"));
    EXPECT_EQ(h.Text("txtUndo"), "Undo-10");

    h.Drop(2, 3);
    ASSERT_TRUE(h.Shown("BtnUndo")) << "shown at the end of the drop";
    const BoardState after = Capture(gameState, h.Play());
    h.ClearEffects();
    ASSERT_TRUE(h.Tap("BtnUndo"));

    EXPECT_EQ(h.Play().BeadCellData_, after.image) << "the snapshot's score was 0: nothing comes back";
    EXPECT_EQ(gameState.GamePlayCurr, after.game);
    EXPECT_EQ(gameState.G_UndoCount, 9);
    EXPECT_EQ(h.Text("txtUndo"), "Undo-9");
    EXPECT_FALSE(h.Shown("BtnUndo"));
    EXPECT_EQ(h.Effects(), std::vector<std::string>{"AClipBtn"});
}

TEST(Undo, AfterAMergeRestoresBoardNextAnimalsScoreCountsAndTopAnimal) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 3);
    h.Drop(0, 3); // merges into a 4: score 8, one kind-3 rescued
    ASSERT_EQ(h.ValueAt(0, 0), 4);
    ASSERT_EQ(gameState.GamePlayCurr.Score_, 8);
    h.Drop(1, 1);
    gameState.GamePlayCurr.NextValue1_ = 4; // the next drop merges with the 4 in column 0
    gameState.GamePlayCurr.NextValue2_ = 2;
    h.Play().ActCellN1Script->ActCellValue(4);
    h.Play().ActCellN2Script->ActCellValue(2);
    const BoardState before = Capture(gameState, h.Play());
    const double bestBefore = gameState.GamePlayTotal.Score_;

    h.Drop(0, 4);
    ASSERT_EQ(h.ValueAt(0, 0), 5);
    ASSERT_EQ(gameState.GamePlayCurr.Score_, 8 + 16);
    ASSERT_EQ(gameState.GamePlayCurr.PlayRescueCount_->at(3), 1);
    // The gallery object named 4 is kind 4's slot; it unlocked with this merge.
    ASSERT_EQ(h.Find("4").FindOrThrow("txtRescue").GetComponent<Label>()->text, "1");

    ASSERT_TRUE(h.Tap("BtnUndo"));

    EXPECT_EQ(h.Play().BeadCellData_, before.image);
    EXPECT_EQ(gameState.GamePlayCurr, before.game) << "score, rescued, counts by kind, top animal, next animals";
    EXPECT_EQ(h.Play().ActCellN1Script->ActCellvalue_, 4);
    EXPECT_EQ(h.Play().ActCellN2Script->ActCellvalue_, 2);
    ExpectBoardMatchesImage(h);
    EXPECT_EQ(h.Text("txtScore"), "8");
    EXPECT_EQ(gameState.GamePlayTotal.Score_, bestBefore);
    EXPECT_FALSE(h.Shown("BtnUndo"));
    EXPECT_EQ(gameState.G_UndoCount, 9);
    EXPECT_LT(h.Play().GamePlayTemp.Score_, 0) << "the snapshot is thrown away";
    // The gallery follows the restored counts: kind 4 is locked again, kind 3 still counts 1.
    EXPECT_TRUE(h.Find("4").FindOrThrow("ImgLock").IsShown());
    EXPECT_EQ(h.Find("3").FindOrThrow("txtRescue").GetComponent<Label>()->text, "1");

    // The restored game is what is stored; the allowance stored is the one before the press.
    const auto image = h.Files().ReadBoardImage();
    ASSERT_EQ(image.outcome, SaveFiles::Outcome::Loaded);
    EXPECT_EQ(*image.value, before.image);
    const auto record = h.Files().ReadGamePlayCurr();
    ASSERT_EQ(record.outcome, SaveFiles::Outcome::Loaded);
    EXPECT_EQ(*record.value, before.game);
    EXPECT_EQ(*h.Files().ReadUndoCount().value, 10);

    // A second press finds no snapshot: nothing changes but the allowance.
    const BoardState restored = Capture(gameState, h.Play());
    h.Find("BtnUndo").SetShown(true);
    ASSERT_TRUE(h.Tap("BtnUndo"));
    EXPECT_EQ(h.Play().BeadCellData_, restored.image);
    EXPECT_EQ(gameState.G_UndoCount, 8);
}

TEST(Undo, DoesNothingWhileTheDropIsResolving) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 2);
    h.Drop(0, 2); // score 4: the next drop's snapshot is restorable
    gameState.GamePlayCurr.NextValue1_ = 1;
    h.TapCell(3, 0);
    ASSERT_TRUE(h.Play().IsPlayMoving);
    h.ClearEffects();
    h.Find("BtnUndo").SetShown(true); // still shown from the last drop
    ASSERT_TRUE(h.Tap("BtnUndo"));
    EXPECT_EQ(gameState.G_UndoCount, 10);
    EXPECT_TRUE(h.Effects().empty()) << "not even the button sound";
    h.Settle();
    EXPECT_TRUE(h.Occupied(3, 0)) << "the drop went through untouched";
}

TEST(Undo, LastUndoHidesTheButtonForTheRestOfTheGame) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    gameState.G_UndoCount = 1;
    h.Drop(0, 2);
    ASSERT_TRUE(h.Shown("BtnUndo"));
    ASSERT_TRUE(h.Tap("BtnUndo"));
    EXPECT_EQ(gameState.G_UndoCount, 0);
    EXPECT_EQ(h.Text("txtUndo"), "Undo-0");
    EXPECT_FALSE(h.Shown("BtnUndo"));
    h.Find("BtnUndo").SetShown(true);
    ASSERT_TRUE(h.Tap("BtnUndo"));
    EXPECT_EQ(gameState.G_UndoCount, 0) << "a further press does nothing";
    h.Drop(1, 3);
    EXPECT_FALSE(h.Shown("BtnUndo"));
}

TEST(Undo, AnItemUseHidesTheButtonAndThrowsTheSnapshotAway) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 2);
    h.Drop(0, 2);
    h.Drop(1, 1);
    ASSERT_TRUE(h.Shown("BtnUndo"));
    ASSERT_GE(h.Play().GamePlayTemp.Score_, 1);
    ASSERT_TRUE(h.Tap("BtnDown"));
    h.TapCell(0, 0);
    EXPECT_FALSE(h.Shown("BtnUndo"));
    EXPECT_EQ(h.Play().GamePlayTemp.Score_, -1.0);
    h.Settle();
    // The next drop's snapshot is the one the next undo restores.
    const BoardState before = Capture(gameState, h.Play());
    h.Drop(4, 5);
    ASSERT_TRUE(h.Shown("BtnUndo"));
    ASSERT_TRUE(h.Tap("BtnUndo"));
    EXPECT_EQ(h.Play().BeadCellData_, before.image);
}

TEST(Undo, ClosesAnArmedExchangeBeforeRestoring) {
    PlayHarness h({720, 1280}); // narrow: the item popup leaves the undo button free
    ASSERT_NO_FATAL_FAILURE();
    h.StartPlay();
    h.Drop(0, 2);
    h.Drop(0, 2);
    h.Drop(1, 5);
    h.Drop(2, 1); // the snapshot holds the board before this drop
    ASSERT_TRUE(h.Tap("BtnExch"));
    h.TapCell(1, 0); // the 5: its neighbours 3 (left) and 1 (right) blink
    ASSERT_EQ(h.Play().BonusSubState_, ClsPlay::BonusSubState::Step1);
    ASSERT_TRUE(h.Tap("BtnUndo"));
    EXPECT_EQ(h.Play().PlayState_, ClsPlay::PlayState::IsPlay);
    EXPECT_FALSE(h.Play().HasExchangeSelection());
    EXPECT_FALSE(h.Shown("PanBonusPopUP"));
    EXPECT_FALSE(h.Occupied(2, 0));
    ExpectBoardMatchesImage(h);
}
