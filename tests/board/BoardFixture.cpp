/*
 * Runs the real play scene without a window, from stored files or from nothing, and translates
 * between board pictures and the game's own data. SetUp registers the scenes but starts none, so a
 * test can first store a game and then have StartPlayScene load it. A tap or click then drops a
 * piece and steps frames until the turn is over, after which the board and the error log can be
 * read. The scenes work on the fixture's own game state, so that state must outlive the engine.
 * Whatever goes through Play() needs a started scene.
 */
#include "BoardFixture.h"

#include "app/GameScenes.h"
#include "board/BaseCell.h"
#include "board/BoardCheck.h"
#include "platform/io/Files.h"
#include "state/ClsSoundManager.h"
#include "state/GameState.h"
#include "state/LogMgr.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The layout that Image writes: 35 entries, with index = row * 5 + col. Picture takes its size
// from the running board instead, so a change of board size has to be made here too.
constexpr int Columns = 5;
constexpr int Rows = 7;

// Splits at white space, so a two-digit level such as "12" stays one token and extra spaces for
// alignment do no harm.
std::vector<std::string> Tokens(const std::string& row) {
    std::istringstream in(row);
    std::vector<std::string> out;
    for (std::string token; in >> token;) {
        out.push_back(token);
    }
    return out;
}

} // namespace

void BoardFixture::SetUp() {
    gameState.PlaySetting.FirstGame = false; // the help opens by itself only on the very first game
    // As the menu leaves the totals before a game: 99 of each item, no counts yet.
    gameState.GamePlayTotal.NextValue1_ = -1;
    gameState.GamePlayTotal.NextValue2_ = -1;
    SetItemUses(gameState.GamePlayTotal, 99);
    gameState.GamePlayTotal.PlayRescueCount_ = std::vector<double>(23, 0.0);
    harness_ = std::make_unique<HeadlessHarness>();
    GameScenes::RegisterAll(harness_->GetEngine(), gameState);
    // The folder is made here because StoreGame may write to it before any scene has started.
    Files::CreateDirectories(DataPath());
}

void BoardFixture::TearDown() {
    // The engine goes first, while the game state its scenes refer to still exists; the shared
    // sound and log objects are reset after it.
    harness_.reset();
    ClsSoundManager::instance.Reset();
    LogMgr::Reset();
}

void BoardFixture::NextRun() {
    // What SetUp put into the state, such as FirstGame and the 99 item uses, is lost here.
    state_.emplace();
    LogMgr::SetDataFolder("");
}

std::string BoardFixture::DataPath() const { return (harness_->DataDirectory() / "Data").string(); }

// The play scene does not continue a record with a score of 2, so a test that wants its stored
// game loaded passes another score.
GamePlayInfoS BoardFixture::Record(double score, std::int32_t maxValue, std::int32_t next1, std::int32_t next2) {
    GamePlayInfoS record;
    record.Score_ = score;
    record.MaxValue_ = maxValue;
    record.NextValue1_ = next1;
    record.NextValue2_ = next2;
    SetItemUses(record, 4);
    record.PlayRescueCount_ = std::vector<double>(23, 0.0);
    return record;
}

ClsPlay::BoardImage BoardFixture::Image(const BoardPicture& picture) {
    ClsPlay::BoardImage image;
    for (int i = 0; i < Columns * Rows; ++i) {
        const int col = i % Columns;
        const int row = i / Columns;
        // Index 7 is column 2, row 1 and lies at x = -400 + 400 = 0, y = -705 + 200 = -505. A
        // loaded piece is expected at exactly these coordinates.
        image.push_back(ClsPlay::BeadCellData(i, -1, -1, col, row, static_cast<float>(-400 + 200 * col),
                                              static_cast<float>(-705 + 200 * row), -1, ClsPlay::CellState::EMPTY));
    }
    const int given = static_cast<int>(picture.size());
    int nextPiece = 0;
    for (int row = 0; row < given; ++row) {
        // Pictures start with the top row, the image with row 0, so the rows are read backwards:
        // of two given rows, row 0 is picture[1]. At most seven rows of five tokens fit; a sixth
        // token would land in the next row.
        const std::vector<std::string> tokens = Tokens(picture[static_cast<std::size_t>(given - 1 - row)]);
        for (int col = 0; col < static_cast<int>(tokens.size()); ++col) {
            if (tokens[static_cast<std::size_t>(col)] == ".") {
                continue;
            }
            const int index = row * Columns + col;
            auto& entry = *image[static_cast<std::size_t>(index)];
            // Only occupied positions use up a number: "1 . 2" gives pieces 0 and 1. No number may
            // occur twice, because the loader leaves a second position with the same piece free.
            entry.Aidx_ = nextPiece++;
            entry.Value_ = std::stoi(tokens[static_cast<std::size_t>(col)]);
            entry.Score_ = 0;
            entry.state_ = ClsPlay::CellState::ACT;
        }
    }
    return image;
}

void BoardFixture::StoreGame(const BoardPicture& picture, const GamePlayInfoS& record,
                             std::optional<std::int32_t> undoCount) {
    Files().WriteBoardImage(Image(picture));
    Files().WriteGamePlayCurr(record);
    // Without a count no undo file is written, so a test can also cover a stored game that has
    // none.
    if (undoCount) {
        Files().WriteUndoCount(*undoCount);
    }
}

void BoardFixture::StartPlayScene() {
    Engine& engine = harness_->GetEngine();
    // The first call starts the engine's scene. Later calls replace the running one and get a
    // frame more for the change.
    if (engine.CurrentSceneName().empty()) {
        engine.StartScene(GameScenes::Play);
    } else {
        engine.LoadScene(GameScenes::Play);
        harness_->StepFrames(1);
    }
    harness_->StepFrames(2); // the board's first frame, then the first frames of its objects
}

void BoardFixture::TapColumn(std::int32_t col, std::optional<std::int32_t> next) {
    if (next) {
        // Set before the tap, because the drop takes its level from NextValue1_.
        gameState.GamePlayCurr.NextValue1_ = *next;
    }
    char name[32];
    std::snprintf(name, sizeof name, "BaseCell%02d%02d00", col, col);
    // A failed assertion leaves only this method; the calling test goes on.
    ASSERT_TRUE(harness_->TapObject(name)) << "cannot tap " << name;
    RunUntilSettled();
}

void BoardFixture::ClickColumn(std::int32_t col, std::optional<std::int32_t> next) {
    if (next) {
        gameState.GamePlayCurr.NextValue1_ = *next;
    }
    // Reaches the board even while a popup covers it, where a routed tap would not.
    Play().PositionTapped(Play().PositionAt(col, 0));
    RunUntilSettled();
}

void BoardFixture::RunUntilSettled() {
    // The limit turns a turn that never ends into a failure instead of a hang. A tap that starts
    // no turn passes straight through.
    for (int frame = 0; frame < 6000 && Play().IsPlayMoving; ++frame) {
        harness_->StepFrames(1);
    }
    ASSERT_FALSE(Play().IsPlayMoving) << "the turn did not settle";
    harness_->StepSeconds(0.35); // let the last slides end
}

BoardPicture BoardFixture::Picture() {
    BoardPicture rows;
    bool seenPiece = false;
    for (int row = Play().Baserows - 1; row >= 0; --row) {
        std::string text;
        bool any = false;
        for (int col = 0; col < Play().Basecols; ++col) {
            const BaseCell& position = Play().PositionAt(col, row);
            const bool occupied = position.BaseCellstate_ == ClsPlay::CellState::ACT;
            any = any || occupied;
            text += (col ? " " : "") + (occupied ? std::to_string(position.BaseCellvalue_) : std::string("."));
        }
        seenPiece = seenPiece || any;
        // Empty rows are dropped only above the highest piece. A single 4 in column 0 gives one
        // row, "4 . . . .", with single spaces, as tests must write it to compare equal.
        if (seenPiece) {
            rows.push_back(text);
        }
    }
    return rows;
}

std::vector<std::string> BoardFixture::ErrorLogLines() const {
    // If there is no log file the stream fails to open and the result is empty, which reads as no
    // errors.
    std::ifstream in(DataPath() + "/ErrorLog.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

void BoardFixture::ExpectConsistentBoard() {
    for (const std::string& violation : BoardCheck::Violations(Play())) {
        // Does not stop at the first violation, so one run reports them all.
        ADD_FAILURE() << violation;
    }
}
