// The four board items on the real play scene: arming through the buttons and the popup, their
// effects, the two counters (uses left in the game, stock in the totals file), the undo snapshot
// they throw away, and what is stored when their turn has settled.

#include "board/CellAni.h"
#include "items/ClsItemPopupMgr.h"
#include "items/PlayHarness.h"
#include "platform/engine/Image.h"
#include "platform/engine/Random.h"
#include "state/GameState.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Drives the item buttons through the harness and compares what the screen, the game state and the
// save files say afterwards. A typical test starts the play scene, builds a small board with Drop,
// taps an item button and then a cell or BtnOK, and calls Settle where a merge or an exchange has
// to finish. Items are numbered from 1 in the order of this array, so item n is at index n - 1.
// With the usual start values, one use takes the game's counter from 4 to 3 and the stock from 99
// to 98.
const char* const ItemButtons[] = {"BtnShake", "BtnUp", "BtnDown", "BtnExch"};

// Returns a reference, so a test can set the counter as well as read it.
std::int32_t& GameCounter(GameState& gameState, int item) { return ItemUse(gameState.GamePlayCurr, item); }

std::int32_t& Stock(GameState& gameState, int item) { return ItemUse(gameState.GamePlayTotal, item); }

// Reads the totals back from the file, so a match shows that the use was written and not only
// counted in memory. The outcome is checked with EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::int32_t StoredStock(PlayHarness& h, int item) {
    const auto totals = h.Files().ReadGamePlayTotal();
    EXPECT_EQ(totals.outcome, SaveFiles::Outcome::Loaded);
    return ItemUse(*totals.value, item);
}

} // namespace

TEST(ItemButtons, ACounterOrStockOfZeroDoesNothingNotEvenTheSound) {
    struct Case {
        int item;
        bool gameEmpty;
    };
    // Each round empties just one of the two counters and leaves the other filled, so either one
    // at zero must be enough to block the button.
    for (const Case c : {Case{1, true}, Case{2, false}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        PlayHarness h;
        GameState& gameState = h.gameState;
        // The counter is emptied after this start, because the start limits the game's uses to the
        // stock. A stock emptied earlier would leave the game without uses too, and the check of
        // the stock would not be seen on its own.
        h.StartPlay();
        (c.gameEmpty ? GameCounter(gameState, c.item) : Stock(gameState, c.item)) = 0;
        h.ClearEffects();
        // Tap is true even when the button then refuses to act, so only the checks below tell
        // whether the item was armed.
        ASSERT_TRUE(h.Tap(ItemButtons[c.item - 1]));
        EXPECT_FALSE(h.Shown("PanBonusPopUP"));
        EXPECT_EQ(h.Play().PlayState_, ClsPlay::PlayState::IsPlay);
        EXPECT_TRUE(h.Effects().empty());
    }
}

TEST(ItemPopup, OpeningArmsTheItemWithItsTextsAndOnlyItemOneHasTheConfirm) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    struct Case {
        const char* button;
        ClsPlay::PlayState state;
        const char* title;
        const char* description;
        const char* icon;
        bool confirm;
    };
    const Case cases[] = {
        {"BtnShake", ClsPlay::PlayState::Bonus1, "Next Animal Change", "Next animal Change.", "item_shake", true},
        {"BtnUp", ClsPlay::PlayState::Bonus2, "Animal UP", "Click cell to Upgrade the cell's animal.", "item_up",
         false},
        {"BtnDown", ClsPlay::PlayState::Bonus3, "Animal Down", "Click cell to Downgrade the cell's animal.",
         "item_down", false},
        {"BtnExch", ClsPlay::PlayState::Bonus4, "Animal Position Change", "Adjacency Cells Animals with Exchange ",
         "item_exchange", false},
    };
    // The popup is not closed between the rounds: each button has to replace the item armed before
    // it, for example Bonus1 by Bonus2, along with its texts, icon and confirm button.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        h.ClearEffects();
        ASSERT_TRUE(h.Tap(c.button)) << "the item popup leaves the item bar free";
        EXPECT_TRUE(h.Shown("PanBonusPopUP"));
        EXPECT_EQ(h.Play().PlayState_, c.state);
        EXPECT_EQ(h.Text("txtTitle"), c.title);
        EXPECT_EQ(h.Text("txtDesc"), c.description);
        EXPECT_EQ(h.Find("ItemIcon").GetComponent<Image>()->picture, c.icon);
        EXPECT_EQ(h.Shown("BtnOK"), c.confirm);
        EXPECT_EQ(h.Effects(), std::vector<std::string>{"AClipBtn"});
    }
    h.ClearEffects();
    ASSERT_TRUE(h.Tap("BtnBonusClose"));
    EXPECT_FALSE(h.Shown("PanBonusPopUP"));
    EXPECT_EQ(h.Play().PlayState_, ClsPlay::PlayState::IsPlay);
    EXPECT_EQ(h.Effects(), std::vector<std::string>{"AClipClose"});
    for (int item = 1; item <= 4; ++item) {
        EXPECT_EQ(GameCounter(gameState, item), 4) << "opening and closing uses nothing";
    }
}

TEST(ItemPopup, KoreanTexts) {
    PlayHarness h({1080, 1920}, "ko");
    GameState& gameState = h.gameState;
    // Set before the scene starts, so that both the play screen's caption and the popup's texts
    // are covered.
    gameState.PlaySetting.LangSelect = 1;
    h.StartPlay();
    ASSERT_TRUE(h.Tap("BtnExch"));
    EXPECT_EQ(h.Text("txtTitle"), "동물 위치 교환");
    EXPECT_EQ(h.Text("txtDesc"), "인접한 Cell과 동물을 교환할수있습니다");
    EXPECT_EQ(h.Text("txtScoreCaption"), "점수");
}

TEST(Upgrade, OnTheGamesHighestAnimalShowsTheBadgeCostsTheItemAndChangesNothingElse) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 2);
    h.Drop(0, 2); // a 3: the game's highest animal
    // A 1 beside the 3 matches nothing, so this turn only adds an animal and the 3 stays the
    // highest.
    h.Drop(1, 1);
    ASSERT_EQ(gameState.GamePlayCurr.MaxValue_, 3);
    const ClsPlay::BoardImage before = h.Play().BeadCellData_;
    // The undo must be on offer here, or its absence after the upgrade would prove nothing.
    ASSERT_TRUE(h.Shown("BtnUndo"));

    ASSERT_TRUE(h.Tap("BtnUp"));
    // The checks up to Settle run right after the tap: an upgrade is counted and its stock stored
    // at once, unlike an exchange, which is counted when it ends.
    h.TapCell(0, 0);
    EXPECT_EQ(h.PieceAt(0, 0).txtB->text, "UP");
    EXPECT_TRUE(h.PieceAt(0, 0).txtB->Owner().IsShown());
    EXPECT_FALSE(h.Shown("PanBonusPopUP")) << "closed at the tap";
    EXPECT_FALSE(h.Shown("BtnUndo"));
    EXPECT_EQ(GameCounter(gameState, 2), 3);
    EXPECT_EQ(Stock(gameState, 2), 98);
    EXPECT_EQ(h.Text("txtBonus2"), "3") << "the play screen shows the game's uses left";
    EXPECT_EQ(StoredStock(h, 2), 98) << "the totals file holds the stock";
    h.Settle();
    EXPECT_EQ(h.Play().BeadCellData_, before);
    // Comes on top of the time Settle has already run; the two together must outlast the badge.
    h.Harness().StepSeconds(0.3); // the badge lasts 0.7 s
    EXPECT_FALSE(h.PieceAt(0, 0).txtB->Owner().IsShown());
}

// Level 1 is the lowest an animal can be lowered to, so the board stays as it was, yet the use is
// still taken from both counters.
TEST(Downgrade, OnALevelOneAnimalCostsTheItemAndChangesNothingElse) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(2, 1);
    const ClsPlay::BoardImage before = h.Play().BeadCellData_;
    ASSERT_TRUE(h.Tap("BtnDown"));
    h.TapCell(2, 0);
    EXPECT_EQ(h.PieceAt(2, 0).txtB->text, "DOWN");
    EXPECT_EQ(GameCounter(gameState, 3), 3);
    EXPECT_EQ(Stock(gameState, 3), 98);
    EXPECT_EQ(h.Text("txtBonus3"), "3");
    h.Settle();
    EXPECT_EQ(h.Play().BeadCellData_, before);
}

TEST(Upgrade, ThatMatchesANeighbourMergesScoresAndIsStoredWithItsScore) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 3);
    h.Drop(0, 3); // a 4 in column 0, score 8
    h.Drop(1, 3); // a 3 beside it
    // An item's turn drops nothing, so the two coming animals must be the same after its merge as
    // before it.
    const int next1 = gameState.GamePlayCurr.NextValue1_;
    const int next2 = gameState.GamePlayCurr.NextValue2_;
    ASSERT_TRUE(h.Tap("BtnUp"));
    h.TapCell(1, 0);
    h.Settle();
    // The raised 4 absorbs the 4 on its left: a 5 where the raised animal stood.
    EXPECT_FALSE(h.Occupied(0, 0));
    EXPECT_EQ(h.ValueAt(1, 0), 5);
    // The two 3s gave 2^3 = 8, and the merge of the raised 4 with its neighbour adds 2^4 = 16.
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 8 + 16);
    EXPECT_EQ(gameState.GamePlayCurr.NextValue1_, next1);
    EXPECT_EQ(gameState.GamePlayCurr.NextValue2_, next2);
    EXPECT_EQ(h.Text("txtScore"), "24");

    // Quit right after the item's merge: the game continues with that board and that score.
    const ClsPlay::BoardImage merged = h.Play().BeadCellData_;
    h.Restart();
    h.StartPlay();
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 24);
    EXPECT_EQ(gameState.GamePlayCurr.ItemUse2_, 3);
    // Rescue counts are indexed by level - 1, so index 3 holds the level 4 animal absorbed by the
    // upgrade.
    EXPECT_EQ(gameState.GamePlayCurr.PlayRescueCount_->at(3), 1);
    EXPECT_EQ(h.Play().BeadCellData_, merged);
    EXPECT_EQ(h.ValueAt(1, 0), 5);
}

TEST(Downgrade, ThatMatchesBothNeighboursMergesAndIsStoredWithItsScore) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 2);
    h.Drop(0, 2); // a 3, score 4, highest animal 3
    h.Drop(1, 4);
    h.Drop(2, 3); // 3 4 3 along the bottom row
    ASSERT_TRUE(h.Tap("BtnDown"));
    h.TapCell(1, 0); // the 4 becomes a 3 and absorbs both neighbours
    h.Settle();
    EXPECT_EQ(h.ValueAt(1, 0), 5);
    EXPECT_FALSE(h.Occupied(0, 0));
    EXPECT_FALSE(h.Occupied(2, 0));
    // 4 comes from the first two 2s. The lowered 3 then absorbs the left 3 for 2^3 = 8 and becomes
    // a 4, and still absorbs the right 3, now for 2^4 = 16, which makes the 5.
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 4 + 8 + 16);
    const auto record = h.Files().ReadGamePlayCurr();
    ASSERT_EQ(record.outcome, SaveFiles::Outcome::Loaded);
    EXPECT_EQ(*record.value, gameState.GamePlayCurr) << "the game record is stored with the merged board";
    EXPECT_EQ(*h.Files().ReadBoardImage().value, h.Play().BeadCellData_);
}

TEST(Exchange, WithoutAnimalNeighboursNothingBlinksAndSecondTapsOnlyDropTheSnapshot) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 2);
    h.Drop(0, 2);
    h.Drop(3, 4); // alone in column 3
    ASSERT_TRUE(h.Tap("BtnExch"));
    h.TapCell(3, 0);
    EXPECT_EQ(h.Play().BonusSubState_, ClsPlay::BonusSubState::Step1);
    EXPECT_TRUE(h.PieceAt(3, 0).ObjB1->IsShown()) << "the chosen animal is marked";
    // With no animal next to the chosen one, every slot must keep its default value.
    for (const auto& slot : h.Play().ExchCellDataSub_) {
        EXPECT_EQ(slot, ClsPlay::ExchCellData{}) << "no candidate";
    }
    const ClsPlay::BoardImage before = h.Play().BeadCellData_;
    // Neither tap names a candidate, so the exchange must keep waiting in Step1 with the board and
    // the counter untouched.
    for (const auto& [col, row] : {std::pair{0, 0}, std::pair{3, 0}}) {
        h.TapCell(col, row); // an animal two positions away, then the first animal itself
        h.Settle();
        EXPECT_EQ(h.Play().BeadCellData_, before);
        EXPECT_EQ(h.Play().PlayState_, ClsPlay::PlayState::Bonus4) << "stays armed";
        EXPECT_EQ(h.Play().BonusSubState_, ClsPlay::BonusSubState::Step1);
        EXPECT_EQ(GameCounter(gameState, 4), 4) << "nothing counted";
        // A score of -1 in GamePlayTemp marks that no undo snapshot is held: it is gone although
        // no exchange took place.
        EXPECT_EQ(h.Play().GamePlayTemp.Score_, -1.0);
    }
    // Closing the popup is what ends the selection: it removes the mark, the remembered cell and
    // the sub-step, and leaves the stock at 99.
    ASSERT_TRUE(h.Tap("BtnBonusClose"));
    EXPECT_FALSE(h.PieceAt(3, 0).ObjB1->IsShown());
    EXPECT_EQ(h.Play().ExchCellData_, ClsPlay::ExchCellData{});
    EXPECT_EQ(h.Play().BonusSubState_, ClsPlay::BonusSubState::Step0);
    EXPECT_EQ(Stock(gameState, 4), 99);
}

TEST(Exchange, WithACandidateSwapsTheValuesCountsAtTheEndAndClearsTheMarks) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 5);
    h.Drop(1, 2);
    h.Drop(1, 7); // column 1: 2 below, 7 above
    ASSERT_TRUE(h.Tap("BtnExch"));
    // After the swap no equal animals touch (2 beside 5, with 7 above the 5), so no merge hides
    // the exchanged values.
    h.TapCell(1, 0); // the 2: candidates are the 5 (left) and the 7 (above)
    const auto& slots = h.Play().ExchCellDataSub_;
    EXPECT_EQ(slots[0], ClsPlay::ExchCellData{});
    // Slot 1 is the left neighbour and slot 3 the one above. The places without an animal keep the
    // default.
    EXPECT_EQ(slots[1].Value, 5);
    EXPECT_EQ(slots[2], ClsPlay::ExchCellData{});
    EXPECT_EQ(slots[3].Value, 7);
    // Long enough for the blink to reach its hidden phase. Only the candidate's ObjB2 goes out,
    // while the chosen animal keeps its ObjB1 mark.
    h.Harness().StepSeconds(0.2);
    EXPECT_FALSE(h.PieceAt(0, 0).ObjB2->IsShown()) << "a candidate blinks";
    EXPECT_TRUE(h.PieceAt(1, 0).ObjB1->IsShown()) << "the first animal is marked";

    h.TapCell(0, 0);
    EXPECT_EQ(GameCounter(gameState, 4), 4) << "counted only at the end of the exchange";
    h.Settle();
    EXPECT_EQ(h.ValueAt(0, 0), 2);
    EXPECT_EQ(h.ValueAt(1, 0), 5);
    EXPECT_EQ(h.ValueAt(1, 1), 7);
    EXPECT_EQ(GameCounter(gameState, 4), 3);
    EXPECT_EQ(Stock(gameState, 4), 98);
    EXPECT_EQ(StoredStock(h, 4), 98);
    EXPECT_EQ(h.Text("txtBonus4"), "3");
    EXPECT_FALSE(h.Shown("PanBonusPopUP"));
    EXPECT_EQ(h.Play().PlayState_, ClsPlay::PlayState::IsPlay);
    EXPECT_EQ(h.Play().BonusSubState_, ClsPlay::BonusSubState::Step0);
    // ObjB2 is the part that blinks, so it must be shown again even if the exchange ended the
    // blink in its hidden phase. All three animals are checked, including the candidate that was
    // not chosen.
    for (auto [col, row] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}}) {
        EXPECT_FALSE(h.PieceAt(col, row).ObjB1->IsShown());
        EXPECT_TRUE(h.PieceAt(col, row).ObjB2->IsShown());
    }
    EXPECT_EQ(h.Files().ReadGamePlayCurr().value->ItemUse4_, 3);
    EXPECT_EQ(*h.Files().ReadBoardImage().value, h.Play().BeadCellData_);
}

// The selection begins under the exchange but is closed under the upgrade, so closing has to clear
// it whichever item is armed at that moment.
TEST(Exchange, OpeningAnotherItemAndClosingItCancelsTheSelection) {
    PlayHarness h;
    h.StartPlay();
    h.Drop(0, 5);
    h.Drop(1, 2);
    ASSERT_TRUE(h.Tap("BtnExch"));
    h.TapCell(1, 0);
    ASSERT_TRUE(h.Tap("BtnUp"));
    ASSERT_TRUE(h.Tap("BtnBonusClose"));
    EXPECT_FALSE(h.Play().HasExchangeSelection());
    EXPECT_FALSE(h.PieceAt(1, 0).ObjB1->IsShown());
}

// An empty board has no top animal to pick from, and the value falls back to 1. The confirm takes
// effect within the tap, so the test needs no Settle.
TEST(Shake, OnAnEmptyBoardTheNextAnimalBecomesOne) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    ASSERT_TRUE(h.Tap("BtnShake"));
    // Drops the sound of opening the popup, so that the single effect checked at the end belongs
    // to the confirm.
    h.ClearEffects();
    ASSERT_TRUE(h.Tap("BtnOK"));
    EXPECT_EQ(gameState.GamePlayCurr.NextValue1_, 1);
    EXPECT_EQ(h.Play().ActCellN1Script->ActCellvalue_, 1);
    EXPECT_EQ(h.Play().ActCellN2Script->ActCellvalue_, gameState.GamePlayCurr.NextValue2_);
    EXPECT_FALSE(h.Shown("PanBonusPopUP"));
    EXPECT_EQ(h.Play().PlayState_, ClsPlay::PlayState::IsPlay);
    EXPECT_EQ(GameCounter(gameState, 1), 3);
    EXPECT_EQ(Stock(gameState, 1), 98);
    EXPECT_EQ(StoredStock(h, 1), 98);
    EXPECT_EQ(h.Files().ReadGamePlayCurr().value->ItemUse1_, 3);
    EXPECT_EQ(h.Text("txtBonus1"), "3");
    EXPECT_EQ(h.Effects(), std::vector<std::string>{"AClipBtn"});
}

TEST(Shake, PicksTheTopAnimalOfAColumnUniformly) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 1);
    h.Drop(0, 5);             // column 0 topped by 5
    h.Drop(3, 2);             // column 3 topped by 2
    // A fixed seed gives the same 400 draws in each run, so the count below cannot fail by chance
    // from run to run.
    h.Play().Draws.Reseed(7); // the game's own random source
    int fives = 0;
    const int draws = 400;
    // Only the tops may come up: the 1 covered by the 5 and the empty columns must never supply a
    // value.
    for (int i = 0; i < draws; ++i) {
        const int value = h.Play().GetBonusShakeValue();
        ASSERT_TRUE(value == 5 || value == 2) << value;
        fives += value == 5 ? 1 : 0;
    }
    // An even choice gives 200 fives with a standard deviation of 10 (the root of 400 / 4), so 60
    // allows six deviations and still catches a clear bias.
    EXPECT_NEAR(fives, draws / 2.0, 60);
    ASSERT_TRUE(h.Tap("BtnShake"));
    ASSERT_TRUE(h.Tap("BtnOK"));
    const std::set<int> tops{2, 5};
    EXPECT_TRUE(tops.count(gameState.GamePlayCurr.NextValue1_));
    // The confirm throws the undo snapshot away, and with it the undo button, although the board
    // itself has not changed.
    EXPECT_EQ(h.Play().GamePlayTemp.Score_, -1.0);
    EXPECT_FALSE(h.Shown("BtnUndo"));
}

// An item armed mid-turn would change the next animal or save the board before the turn has
// settled; like the board taps, the four buttons wait for it.
TEST(ItemButtons, DoNothingWhileATurnIsResolving) {
    for (const char* button : {"BtnShake", "BtnUp", "BtnDown", "BtnExch"}) {
        SCOPED_TRACE(button);
        PlayHarness h;
        GameState& gameState = h.gameState;
        h.StartPlay();
        h.Drop(0, 2);
        // Fixes the animal to be dropped, so that the tap is certain to start a turn with a merge.
        gameState.GamePlayCurr.NextValue1_ = 2;
        // TapCell returns while the turn is still running. The next check makes sure of that,
        // because on a still board the button would rightly open the popup.
        h.TapCell(0, 0); // merges with the 2 below
        ASSERT_TRUE(h.Play().IsPlayMoving);
        h.ClearEffects();
        ASSERT_TRUE(h.Tap(button));
        EXPECT_FALSE(h.Shown("PanBonusPopUP"));
        EXPECT_TRUE(h.Effects().empty());
        h.Settle();
        EXPECT_EQ(h.Play().PlayState_, ClsPlay::PlayState::IsPlay);
        ASSERT_TRUE(h.Tap(button));
        EXPECT_TRUE(h.Shown("PanBonusPopUP")) << "once the board is still the button works";
    }
}

TEST(ItemCounters, AGameAllowsFourUsesButNeverMoreThanTheStock) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    // Must be set before the scene starts, which takes the smaller of 4 and the stock as the
    // game's uses: item 2 starts with 1, item 1 with 4.
    gameState.GamePlayTotal.ItemUse2_ = 1;
    h.StartPlay();
    EXPECT_EQ(h.Text("txtBonus1"), "4");
    EXPECT_EQ(h.Text("txtBonus2"), "1");
    h.Drop(0, 2);
    ASSERT_TRUE(h.Tap("BtnUp"));
    h.TapCell(0, 0);
    h.Settle();
    EXPECT_EQ(GameCounter(gameState, 2), 0);
    EXPECT_EQ(Stock(gameState, 2), 0);
    // Looks the icon up anew at each call and reads its alpha, where 255 is fully opaque.
    const auto iconAlpha = [&h](const char* button) {
        return h.Find(button).FindOrThrow("Icon").GetComponent<Image>()->tint.a;
    };
    EXPECT_LT(iconAlpha("BtnUp"), 255) << "a spent item's button fades";
    EXPECT_EQ(iconAlpha("BtnShake"), 255);
    ASSERT_TRUE(h.Tap("BtnUp"));
    EXPECT_FALSE(h.Shown("PanBonusPopUP")) << "the upgrade is spent for this game";
}

// The confirm button stays reachable while a drop resolves; the turn advances the coming animals
// after its slide and would overwrite the changed one, and the change would store a half-resolved
// board. So the confirm waits for a still board, as the board taps and the undo do.
TEST(Shake, ConfirmWaitsUntilTheDropHasSettled) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 5); // column 0 topped by 5: the changed next animal is 5
    // Known coming animals make the turn traceable: the 1 is dropped in column 2 and the 3 moves
    // up to be the next one.
    gameState.GamePlayCurr.NextValue2_ = 3;
    gameState.GamePlayCurr.NextValue1_ = 1;
    h.TapCell(2, 0);
    ASSERT_TRUE(h.Play().IsPlayMoving);
    // Read while the turn is running, to be compared with the file after the refused confirm.
    const auto storedBefore = h.Files().ReadBoardImage();
    // The button refuses to arm mid-turn; opening the popup past the button's check shows that
    // the confirm holds itself off too.
    ClsItemPopupMgr::instance->BonusOpenShakeClick();
    h.ClearEffects();
    ASSERT_TRUE(h.Tap("BtnOK"));
    EXPECT_TRUE(h.Effects().empty()) << "not even the button sound";
    EXPECT_EQ(GameCounter(gameState, 1), 4);
    EXPECT_EQ(Stock(gameState, 1), 99);
    EXPECT_TRUE(h.Files().ReadBoardImage().value == storedBefore.value) << "nothing stored during the turn";
    h.Settle();
    // The 3 is the former second animal. A confirm accepted during the turn would have been
    // overwritten by it.
    EXPECT_EQ(gameState.GamePlayCurr.NextValue1_, 3) << "the turn advanced the coming animals as usual";
    EXPECT_TRUE(h.Shown("PanBonusPopUP")) << "the item stays armed";
    ASSERT_TRUE(h.Tap("BtnOK"));
    // The settled columns are topped by 5 and by the dropped 1. The next animal was 3 until now,
    // which is neither of them, so a 5 or a 1 shows that this confirm took effect.
    const std::set<int> tops{5, 1};
    EXPECT_TRUE(tops.count(gameState.GamePlayCurr.NextValue1_)) << gameState.GamePlayCurr.NextValue1_;
    EXPECT_EQ(h.Play().ActCellN1Script->ActCellvalue_, gameState.GamePlayCurr.NextValue1_);
    EXPECT_EQ(GameCounter(gameState, 1), 3);
    EXPECT_EQ(Stock(gameState, 1), 98);
}
