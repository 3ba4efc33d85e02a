// The simulator's replay steps for the undo and the items, on the same rules as the play screen.

#include "SimRun.h"
#include "platform/io/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::vector<SimRun::Json> Replay(const std::string& script) {
    // Its own folder: the test processes of this suite run in parallel.
    const TempDir dir;
    const std::string path = dir / "script.json";
    std::ofstream(path) << script;
    std::ostringstream out;
    SimRun::Replay(dir.path(), ReplayOptions{path, 1, true}, out);
    std::vector<SimRun::Json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(SimRun::Json::parse(line));
    }
    return lines;
}

int ValueAt(const SimRun::Json& line, int position) { return line.at("board").at(position).at("Value_").get<int>(); }

} // namespace

TEST(SimItems, UndoAndEachItemPrintTheirLine) {
    const auto lines = Replay(R"({"steps": [
        {"col": 0, "next": 2, "next2": 2}, {"col": 0}, {"col": 1, "next": 3},
        {"undo": true},
        {"col": 1, "next": 5},
        {"item": 4, "at": 0, "with": 1},
        {"item": 3, "at": 0},
        {"item": 2, "at": 1},
        {"item": 1},
        {"item": 4, "at": 0, "with": 3}
    ]})");
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[4].at("event"), "undo");
    EXPECT_EQ(lines[4].at("board"), lines[2].at("board")) << "the undo restores the board before the third drop";
    EXPECT_EQ(lines[4].at("G_UndoCount"), 9);
    EXPECT_EQ(ValueAt(lines[6], 0), 5) << "exchanged";
    EXPECT_EQ(ValueAt(lines[6], 1), 3);
    EXPECT_EQ(ValueAt(lines[7], 0), 4) << "downgraded";
    EXPECT_EQ(ValueAt(lines[8], 1), 3) << "an upgrade of the highest animal changes nothing";
    const auto& game = lines[10].at("game");
    EXPECT_EQ(game.at("ItemUse1_"), 3);
    EXPECT_EQ(game.at("ItemUse2_"), 3);
    EXPECT_EQ(game.at("ItemUse3_"), 3);
    EXPECT_EQ(game.at("ItemUse4_"), 3) << "the exchange with a non-neighbour is not counted";
    EXPECT_EQ(lines[10].at("PlayState_"), 0) << "closed again";
    EXPECT_EQ(lines[10].at("board"), lines[9].at("board"));
}

// Game over empties the record and the board but leaves the last drop's snapshot and a fresh
// undo allowance; the game-over popup keeps the buttons out of reach, so an undo or an item must
// not bring the finished game (already in the totals and the ranking) back to play.
TEST(SimItems, UndoAndItemsDoNothingAfterGameOver) {
    std::string board = "[";
    for (int i = 0; i < 35; ++i) {
        const int col = i % 5;
        const int row = i / 5;
        const bool free = i == 34;
        const int level = 1 + (col + 2 * row) % 5 + (row % 2) * 5; // no two neighbours equal
        board += (i ? "," : "") + std::string(R"({"BeadCellidx_": )") + std::to_string(i) + R"(, "Aidx_": )" +
                 std::to_string(free ? -1 : i) + R"(, "Value_": )" + std::to_string(free ? -1 : level) +
                 R"(, "row_": )" + std::to_string(row) + R"(, "col_": )" + std::to_string(col) + R"(, "x_": )" +
                 std::to_string(-400 + 200 * col) + R"(, "y_": )" + std::to_string(-705 + 200 * row) +
                 R"(, "Score_": -1, "state_": )" + (free ? "0" : "1") + "}";
    }
    board += "]";
    const auto lines = Replay(R"({"board": )" + board + R"(,
        "game": {"Score_": 50, "MaxValue_": 12, "NextValue1_": 20, "NextValue2_": 3},
        "steps": [{"col": 4}, {"undo": true}, {"item": 1}, {"item": 2, "at": 0}, {"col": 4}]})");
    ASSERT_EQ(lines.size(), 6u);
    ASSERT_EQ(lines[1].at("PlayState_"), 3) << "the last free position was filled without a merge";
    for (std::size_t i = 2; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].at("event").get<std::string>());
        EXPECT_EQ(lines[i].at("PlayState_"), 3);
        EXPECT_TRUE(lines[i].at("board") == lines[1].at("board")) << "the emptied board stays";
        EXPECT_TRUE(lines[i].at("game") == lines[1].at("game")) << "the emptied record stays";
        EXPECT_EQ(lines[i].at("G_UndoCount"), lines[1].at("G_UndoCount"));
    }
}
