// The play scene shows moves its rules have already resolved. When the showing of a move fails
// part way, the board must not stay behind its rules: it shows their state at once, the next
// move goes on from there, and its settled turn stores the whole game.

#include "BoardFixture.h"
#include "board/BaseCell.h"
#include "state/GameState.h"

namespace {

class ShownMoveTest : public BoardFixture {};

TEST_F(ShownMoveTest, AFailedShowingCatchesUpWithTheRules) {
    StartPlayScene();
    TapColumn(0, 1);
    const std::vector<Vec2> startPoints = Play().StartPos;
    Play().StartPos.clear(); // the drop's first step cannot place its piece
    ClickColumn(3, 2);
    EXPECT_FALSE(Play().IsPlayMoving);
    EXPECT_EQ(Picture(), (BoardPicture{"1 . . 2 ."})) << "the rules dropped the 2";
    EXPECT_EQ(Play().BeadCellData_, Play().Rules.Image());
    EXPECT_EQ(gameState.GamePlayCurr, Play().Rules.Record());
    ExpectConsistentBoard();

    Play().StartPos = startPoints;
    ClickColumn(3, 2); // merges with the 2 the failed showing never slid in
    EXPECT_EQ(Picture(), (BoardPicture{"1 . . 3 ."}));
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 4);
    FileWriteQueue::Game().Flush();
    EXPECT_EQ(Files().ReadBoardImage().value.value(), Play().Rules.Image());
    EXPECT_EQ(Files().ReadGamePlayCurr().value.value(), Play().Rules.Record());
}

} // namespace
