// The eight save files, byte for byte, after scripted games on the real play scene: drops with
// every coming animal forced, the items, an undo, the upgrade above level 12 and a game over.
// The files under tests/board/data/save-bytes were written by the game as it stood when its
// rules were plain scene code; the board rules may change shape, never these bytes.
// ZOODROP_WRITE_SAVE_BYTES=1 writes the files anew (only after a deliberate format change).

#include "BoardFixture.h"
#include "board/BaseCell.h"
#include "platform/io/FileWriteQueue.h"
#include "platform/time/LocalDateTime.h"
#include "screens/ClsPlayClick.h"
#include "state/GameState.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

struct Step {
    enum class Kind { Drop, Up, Down, Exchange, Undo } kind;
    std::int32_t at = 0;   // the column of a drop, the position of an item
    std::int32_t with = 0; // the second position of an exchange; the animal after next of a drop
    std::int32_t next = 1; // the animal a drop lets fall
};

Step Drop(std::int32_t col, std::int32_t next, std::int32_t next2) { return {Step::Kind::Drop, col, next2, next}; }

struct Game {
    const char* name;
    BoardPicture stored; // empty: a new game
    double storedScore;
    std::int32_t storedMax;
    std::vector<Step> steps;
};

const std::string_view FileNames[] = {
    SaveFiles::PlaySettingFile, SaveFiles::SoundSettingFile, SaveFiles::GamePlayTotalFile, SaveFiles::RankFile,
    SaveFiles::ADInfoFile,      SaveFiles::BoardImageFile,   SaveFiles::GamePlayCurrFile,  SaveFiles::UndoCountFile};

std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SaveBytesTest : public BoardFixture, public ::testing::WithParamInterface<Game> {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        LocalDateTime::SetClock([] { return LocalDateTime::FromFields({2026, 5, 17, 14, 30, 5}); });
    }
    void TearDown() override {
        LocalDateTime::SetClock({});
        BoardFixture::TearDown();
    }

    void Run(const Step& step) {
        using PlayState = ClsPlay::PlayState;
        switch (step.kind) {
        case Step::Kind::Drop:
            gameState.GamePlayCurr.NextValue2_ = step.with;
            TapColumn(step.at, step.next);
            return;
        case Step::Kind::Undo:
            ClsPlayClick::TakeBackOneStep();
            return;
        case Step::Kind::Up:
        case Step::Kind::Down:
            Play().PlayState_ = step.kind == Step::Kind::Up ? PlayState::Bonus2 : PlayState::Bonus3;
            TapPosition(step.at);
            return;
        case Step::Kind::Exchange:
            Play().PlayState_ = PlayState::Bonus4;
            TapPosition(step.at);
            TapPosition(step.with);
            return;
        }
    }

    void TapPosition(std::int32_t index) {
        Play().PositionTapped(Play().PositionAt(index % 5, index / 5));
        RunUntilSettled();
    }
};

TEST_P(SaveBytesTest, TheEightFilesKeepTheirBytes) {
    const Game& game = GetParam();
    if (!game.stored.empty()) {
        StoreGame(game.stored, Record(game.storedScore, game.storedMax, 1, 1), 10);
    }
    StartPlayScene();
    for (const Step& step : game.steps) {
        Run(step);
    }
    if (Play().PlayState_ != ClsPlay::PlayState::IsEnd) {
        // The animal after next of the last turn was drawn; the stored record gets a fixed one.
        gameState.GamePlayCurr.NextValue2_ = 2;
        Play().FileGamePlayCurrSave();
    }
    FileWriteQueue::Game().Flush();

    const std::filesystem::path expected =
        std::filesystem::path(ZOODROP_TEST_SOURCE_DIR) / "board/data/save-bytes" / game.name;
    const bool write = std::getenv("ZOODROP_WRITE_SAVE_BYTES") != nullptr;
    for (const std::string_view name : FileNames) {
        SCOPED_TRACE(std::string(name));
        const std::string file(name.substr(1));
        const std::optional<std::string> actual = ReadBytes(DataPath() + std::string(name));
        if (write) {
            std::filesystem::create_directories(expected);
            std::filesystem::remove(expected / file);
            if (actual) {
                std::ofstream(expected / file, std::ios::binary) << *actual;
            }
            continue;
        }
        EXPECT_EQ(actual, ReadBytes(expected / file));
    }
}

using K = Step::Kind;

const Game Games[] = {
    {"merges-items-undo",
     {},
     0,
     0,
     {Drop(2, 3, 3), Drop(2, 3, 1), Drop(1, 4, 2), Drop(3, 1, 1), Drop(3, 1, 5), Drop(0, 5, 2), Step{K::Up, 3},
      Drop(4, 2, 2), Step{K::Down, 0}, Drop(4, 2, 3), Step{K::Exchange, 2, 1}, Drop(0, 3, 1), Step{K::Undo},
      Drop(1, 1, 4), Drop(2, 4, 4)}},
    {"upgrade-above-twelve",
     {"1 . . . .", "12 1 . 2 .", "12 11 1 3 12"},
     4000,
     12,
     {Drop(1, 11, 1), Drop(2, 1, 2), Drop(4, 1, 1)}},
    {"game-over",
     {"1 2 3 4 .", "5 6 7 8 9", "1 2 3 4 5", "6 7 8 9 1", "2 3 4 5 6", "7 8 9 1 2", "3 4 5 6 7"},
     300,
     9,
     {Drop(4, 8, 1)}},
};

std::string GameName(const ::testing::TestParamInfo<Game>& param) {
    std::string name = param.param.name;
    std::erase(name, '-');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Games, SaveBytesTest, ::testing::ValuesIn(Games), GameName);

} // namespace
