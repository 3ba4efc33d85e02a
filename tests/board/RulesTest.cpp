// The small rules of the board: coming animals by highest level, the score of a level, the
// upgrade threshold, index to column and row, looks by level, and the end point of a slide.

#include "BoardFixture.h"
#include "board/ActCell.h"
#include "platform/engine/SceneObject.h"
#include "state/GameState.h"

#include <algorithm>

namespace {

class RulesTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        StartPlayScene();
    }
};

TEST_F(RulesTest, ComingAnimalsFollowTheHighestLevel) {
    struct Range {
        std::int32_t maxValue, low, high;
    };
    const Range ranges[] = {{0, 1, 5},   {8, 1, 5},   {9, 1, 6},    {10, 1, 6},   {11, 1, 7}, {12, 1, 8}, {13, 1, 9},
                            {14, 2, 10}, {15, 3, 11}, {23, 11, 19}, {24, 12, 20}, {25, 1, 5}, {40, 1, 5}};
    for (const Range& range : ranges) {
        gameState.GamePlayCurr.MaxValue_ = range.maxValue;
        std::int32_t low = 1000;
        std::int32_t high = -1000;
        for (int draw = 0; draw < 3000; ++draw) {
            const std::int32_t value = Play().GetNextValue();
            low = std::min(low, value);
            high = std::max(high, value);
        }
        EXPECT_EQ(low, range.low) << "highest level " << range.maxValue;
        EXPECT_EQ(high, range.high) << "highest level " << range.maxValue;
    }
}

TEST(ScoreRule, TwoToTheLevelWithinOneTo29) {
    const std::pair<std::int32_t, double> table[] = {{1, 2},          {2, 4}, {10, 1024}, {23, 8388608},
                                                     {29, 536870912}, {0, 1}, {30, 1},    {-1, 1}};
    for (const auto& [level, score] : table) {
        EXPECT_EQ(ActCell::GetScore(level), score) << "level " << level;
    }
}

TEST_F(RulesTest, UpgradeThresholdFollowsTheHighestLevel) {
    const std::pair<std::int32_t, std::int32_t> table[] = {{0, 1},  {13, 1},  {14, 1},  {15, 2},
                                                           {16, 3}, {23, 10}, {24, 11}, {25, 1}};
    for (const auto& [maxValue, threshold] : table) {
        gameState.GamePlayCurr.MaxValue_ = maxValue;
        EXPECT_EQ(Play().GetAnimalUPValue(), threshold) << "highest level " << maxValue;
    }
}

TEST_F(RulesTest, IndexToColumnAndRow) {
    std::int32_t col = 0;
    std::int32_t row = 0;
    EXPECT_TRUE(Play().BaseCellIdxGetColRow(34, col, row));
    EXPECT_EQ(col, 4);
    EXPECT_EQ(row, 6);
    EXPECT_TRUE(Play().BaseCellIdxGetColRow(5, col, row));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 1);
}

TEST_F(RulesTest, LooksByLevel) {
    EXPECT_EQ(Play().CellAniCtrl(1), Play().AniFaceCtl.front());
    EXPECT_EQ(Play().CellAniCtrl(23), Play().AniFaceCtl.back());
    EXPECT_EQ(Play().CellAniCtrl(24), Play().AniFaceCtl.front());
    EXPECT_TRUE(ErrorLogLines().empty());
    EXPECT_EQ(Play().CellAniCtrl(0), Play().AniFaceCtl.front());
    ASSERT_EQ(ErrorLogLines().size(), 1u);
    EXPECT_NE(ErrorLogLines()[0].find("::ClsPlay::CellAniCtrl="), std::string::npos);
}

// The slide interpolates while at most 0.3 s have passed and lands exactly on the end point in
// the first frame after, whatever the frame steps.
TEST_F(RulesTest, ASlideEndsExactlyOnItsEndPoint) {
    ActCell& piece = Play().PieceAt(0);
    piece.SetPosition({0, 0});
    piece.StartMove(300, -60);
    Engine& engine = Harness().GetEngine();
    engine.RunFrame(0.15);
    EXPECT_NEAR(piece.LocalPosition().x, 150, 1e-3);
    EXPECT_NEAR(piece.LocalPosition().y, -30, 1e-3);
    engine.RunFrame(0.149);
    EXPECT_LT(piece.LocalPosition().x, 300);
    engine.RunFrame(0.002);
    EXPECT_EQ(piece.LocalPosition(), (Vec2{300, -60}));
    piece.LocalPosition({7, 7}); // the slide is over and writes no more
    engine.RunFrame(0.1);
    EXPECT_EQ(piece.LocalPosition(), (Vec2{7, 7}));
}

TEST_F(RulesTest, AResetPieceDoesNotSlideIntoItsNextUse) {
    ActCell& piece = Play().PieceAt(0);
    piece.SetPosition({0, 0});
    piece.StartMove(300, 0);
    Harness().StepFrames(3);
    piece.initActCellScript();
    piece.SetPosition({-100, 0}); // taken again in the same frame
    Harness().StepSeconds(0.5);
    EXPECT_EQ(piece.LocalPosition(), (Vec2{-100, 0}));
}

} // namespace
