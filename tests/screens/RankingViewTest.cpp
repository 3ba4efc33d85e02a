// The ranking popup: the ten rows with their captions, medals, backgrounds and flowers, the
// values of filled rows ("C" for the unfinished game), the date form of each language, the
// leaderboard-score label, and a table the view cannot fill.

#include "platform/engine/Image.h"
#include "screens/ClsRankMgr.h"
#include "screens/MenuHarness.h"
#include "state/GameState.h"

#include <gtest/gtest.h>

namespace {

// Ten rows with a score of 0, which the view treats as unfilled. The date is a real one, yet the
// tests below expect no time text for such rows.
std::vector<GameRankInfo> EmptyRows() {
    return std::vector<GameRankInfo>(10, GameRankInfo(0, 0, 0, false, MenuHarness::At(2025, 1, 1, 0, 0, 0)));
}

class RankingView : public ::testing::Test {
protected:
    MenuHarness menu;
    // Bound to a member of menu, so menu has to stay declared above it: members are initialised in
    // declaration order.
    GameState& gameState = menu.gameState;

    // The table is written before the menu starts, so the game has these rows by the time the
    // popup opens. A failed ASSERT in here leaves just this helper, and the calling test runs on.
    void OpenWith(const std::vector<GameRankInfo>& rows) {
        menu.Files().WriteRank(rows);
        menu.StartMenu();
        ASSERT_TRUE(menu.Tap("BtnRanking"));
        menu.Harness().StepFrames(1); // the rows' first frame
    }
    // Rows are found by their names "1" to "10", so ranks count from 1 while GameRankCurr counts
    // from 0: Row(2) shows GameRankCurr[1].
    SceneObject& Row(int rank) { return menu.Find("RankItemParent").FindOrThrow(std::to_string(rank)); }
    std::string Text(int rank, const char* label) { return Row(rank).FindOrThrow(label).GetComponent<Label>()->text; }
    Image& Picture(int rank, const char* image) { return *Row(rank).FindOrThrow(image).GetComponent<Image>(); }
};

TEST_F(RankingView, EmptyTableShowsTenDecoratedRowsWithoutValues) {
    OpenWith(EmptyRows());
    for (int rank = 1; rank <= 10; ++rank) {
        SCOPED_TRACE(rank);
        EXPECT_TRUE(Row(rank).IsShown());
        EXPECT_EQ(Text(rank, "txtRank"), std::to_string(rank));
        EXPECT_EQ(Text(rank, "txtScore"), "Score");
        EXPECT_EQ(Text(rank, "txtResque"), "Rescued");
        for (const char* value : {"txtScoreValue", "txtResqueValue", "txtMaxValue", "txtTime"}) {
            EXPECT_EQ(Text(rank, value), "") << value;
        }
        EXPECT_EQ(Row(rank).FindOrThrow("ImgFlower").IsShown(), rank < 4);
        // Checks the first three ranks only; from rank 4 on the condition is false whatever the
        // picture is.
        EXPECT_FALSE(Picture(rank, "ImgMedal").picture.empty() && rank <= 3);
    }
    EXPECT_EQ(Picture(1, "ImgMedal").picture, "medal1");
    EXPECT_EQ(Picture(3, "ImgMedal").picture, "medal3");
    // Ranks past the third share one picture, so the two ends of that range are compared without
    // naming it.
    EXPECT_EQ(Picture(4, "ImgMedal").picture, Picture(10, "ImgMedal").picture);
    EXPECT_NE(Picture(1, "ImgBg").tint, Picture(2, "ImgBg").tint);
    EXPECT_EQ(Picture(4, "ImgBg").tint, Picture(9, "ImgBg").tint);
    EXPECT_TRUE(menu.LogLines().empty());
}

TEST_F(RankingView, FilledRowsShowTheirValuesAndTheUnfinishedGameIsMarked) {
    auto rows = EmptyRows();
    // The values go in as rescued count, score, highest animal, unfinished mark and time. Both
    // numbers are rounded to whole ones: 12345.6 shows as 12,346, and 1234.5 as 1,235, so a half
    // goes up here and not to the even 1,234.
    rows[0] = {1234.5, 12345.6, 17, false, MenuHarness::At(2026, 3, 1, 22, 30, 0)};
    // A score of 0.5 is the edge case: it rounds to "1", but the row counts as filled because the
    // unrounded score is above 0.
    rows[1] = {3, 0.5, 4, true, MenuHarness::At(2026, 12, 24, 8, 0, 0)};
    rows[2] = {9, -3, 5, false, MenuHarness::At(2026, 1, 1, 8, 0, 0)};
    OpenWith(rows);

    EXPECT_EQ(Text(1, "txtScoreValue"), "12,346");
    EXPECT_EQ(Text(1, "txtResqueValue"), "1,235");
    EXPECT_EQ(Text(1, "txtMaxValue"), "17");
    EXPECT_EQ(Text(1, "txtTime"), "3/1/2026");
    EXPECT_EQ(Picture(1, "ImgMaxAnimal").picture, "animal17");
    EXPECT_EQ(Text(2, "txtScoreValue"), "1") << "any score above 0 is a filled row";
    EXPECT_EQ(Text(2, "txtMaxValue"), "C4");
    EXPECT_EQ(Text(3, "txtScoreValue"), "") << "a score at or below 0 is an empty row";
    EXPECT_EQ(Picture(3, "ImgMaxAnimal").picture, "paw") << "an empty row keeps its picture";

    // The game ends: the same row loses its mark at the next opening.
    gameState.GameRankCurr[1].CurrPlay = false;
    ASSERT_TRUE(menu.Tap("BtnRankClose"));
    ASSERT_TRUE(menu.Tap("BtnRanking"));
    EXPECT_EQ(Text(2, "txtMaxValue"), "4");
}

TEST_F(RankingView, KoreanRowsUseKoreanCaptionsAndDates) {
    // Set before the popup is first opened, so the very first fill already has to use Korean.
    gameState.PlaySetting.LangSelect = 1;
    auto rows = EmptyRows();
    rows[0] = {1, 10, 2, false, MenuHarness::At(2026, 3, 7, 10, 0, 0)};
    OpenWith(rows);
    EXPECT_EQ(Text(1, "txtScore"), "점수");
    EXPECT_EQ(Text(1, "txtResque"), "구출동물수");
    EXPECT_EQ(Text(1, "txtTime"), "2026. 3. 7.");
}

// A language switch saved in the settings recaptions every row at once; one closed without saving
// changes no text (it only takes effect with the next fill of the table).
TEST_F(RankingView, ASavedLanguageSwitchRecaptionsEveryRowAtOnce) {
    // Both cases begin in Korean and pick English; they differ in the button that leaves the
    // settings, and so in whether the choice is kept.
    const struct {
        const char* button;
        const char* score;
        const char* rescued;
    } cases[] = {{"BtnSaveSetting", "Score", "Rescued"}, {"BtnSettingClose", "점수", "구출동물수"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Back to Korean for the second case, since the first one has just saved English.
        gameState.PlaySetting.LangSelect = 1;
        OpenWith(EmptyRows());
        // Confirms the Korean starting point on the last row; without it the unsaved case could
        // not tell "unchanged" from "never set".
        ASSERT_EQ(Text(10, "txtScore"), "점수");
        ASSERT_TRUE(menu.Tap("BtnRankCloseBottom"));
        ASSERT_TRUE(menu.Tap("BtnSetting"));
        ASSERT_TRUE(menu.Tap("ToggleLangE"));
        ASSERT_TRUE(menu.Tap(c.button));
        menu.Harness().StepFrames(1);
        // The ranking popup is still closed here, so the captions must have changed without a new
        // opening.
        for (int rank = 1; rank <= 10; ++rank) {
            EXPECT_EQ(Text(rank, "txtScore"), c.score) << rank;
            EXPECT_EQ(Text(rank, "txtResque"), c.rescued) << rank;
        }
    }
}

TEST_F(RankingView, RanksBeyondTheLastMedalShowTheLastPicture) {
    // OpenWith is not used because the medal list has to be swapped between the menu's start, when
    // the manager exists, and the opening that fills the rows.
    menu.Files().WriteRank(EmptyRows());
    menu.StartMenu();
    // The rank itself is the index, held at the last entry: rank 2 shows m2, rank 3 shows m3, and
    // ranks 4 to 10 would run past the four pictures and stay at m3.
    ClsRankMgr::instance->SPRMedal = {{"m0"}, {"m1"}, {"m2"}, {"m3"}};
    ASSERT_TRUE(menu.Tap("BtnRanking"));
    menu.Harness().StepFrames(1);
    EXPECT_EQ(Picture(2, "ImgMedal").picture, "m2");
    for (int rank = 3; rank <= 10; ++rank) {
        EXPECT_EQ(Picture(rank, "ImgMedal").picture, "m3") << rank;
    }
}

TEST_F(RankingView, LeaderboardScoreLabelIsEmptyWhileZero) {
    OpenWith(EmptyRows());
    auto label = [this] { return menu.Text("TotRescueCnt"); };
    EXPECT_EQ(label(), "");
    gameState.G_leaderboard_score = 1234;
    // RankReset writes the label anew from the game state, so the score has to be set before the
    // call.
    ClsRankMgr::instance->RankReset();
    EXPECT_EQ(label(), "1,234");
}

TEST_F(RankingView, RowWithoutAnAnimalPictureEndsTheFillingSilently) {
    auto rows = EmptyRows();
    for (int i = 0; i < 4; ++i) {
        // Scores 100, 99, 98 and 97 differ from row to row, so a text left over from this first
        // fill can be told from a new one.
        rows[static_cast<std::size_t>(i)] = {1, 100.0 - i, 3, false, MenuHarness::At(2026, 1, 1, 0, 0, 0)};
    }
    OpenWith(rows);
    gameState.GameRankCurr[1].Score = 555;
    gameState.GameRankCurr[2].MaxValue_ = 99; // no picture for this value
    gameState.GameRankCurr[3].Score = 777;
    // The refill goes down from rank 1 and stops at rank 3, whose animal 99 has no picture. Rank 2
    // already has its new 555, while rank 4 still shows 97 and not 777.
    ClsRankMgr::instance->RankReset();

    EXPECT_EQ(Text(2, "txtScoreValue"), "555");
    EXPECT_EQ(Text(4, "txtScoreValue"), "97") << "rows after the failure keep their content";
    EXPECT_TRUE(menu.LogLines().empty());
}

TEST_F(RankingView, CloseButtonHidesThePopupWithTheCloseSound) {
    OpenWith(EmptyRows());
    // Drops the sounds made while opening, because the comparison below demands exactly one
    // effect.
    menu.Audio().effects.clear();
    ASSERT_TRUE(menu.Tap("BtnRankCloseBottom"));
    EXPECT_FALSE(menu.Find("PopUPRanking").IsShown());
    EXPECT_EQ(menu.EffectsPlayed(), std::vector<std::string>{"AClipClose"});
}

} // namespace
