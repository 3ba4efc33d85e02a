// An imported saved game is read whole with the game's readers before it replaces anything: a
// folder the game would (partly) drop is refused with what was wrong, in the player's language.

#include "state/SaveFolderCheck.h"

#include "platform/io/Files.h"
#include "platform/io/TempDir.h"
#include "state/SaveFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A sound saved game: a turn in progress, totals and a ranking.
void WriteSoundGame(const SaveFiles& files) {
    GamePlayInfoS record;
    record.Score_ = 5000;
    record.RescueTot_ = 34;
    record.PlayRescueCount_ = std::vector<double>(23, 1);
    // Stores the three files of a turn in one call. A board of 35 untouched positions counts as
    // sound, since the first case below expects no problem.
    files.WriteTurn(SaveFiles::BoardImage(35), record, 7);
    files.WriteGamePlayTotal(record);
    files.WriteRank(std::vector<GameRankInfo>(10));
    files.WritePlaySetting(PlaySettingStru{});
}

// Keeps the order of the problems, so the comparison in the test also fixes the order in which
// Check reports them.
std::vector<std::string> NamesOf(const std::vector<SaveFolderCheck::Problem>& problems) {
    std::vector<std::string> names;
    names.reserve(problems.size());
    for (const auto& problem : problems) {
        names.push_back(problem.fileName);
    }
    return names;
}

TEST(SaveFolderCheck, RefusesWhatTheGameWouldDropAndNamesIt) {
    // The constants start with a slash, while Check reports bare names; substr(1) drops it so that
    // the two can be compared.
    const std::string board(SaveFiles::BoardImageFile.substr(1));
    const std::string record(SaveFiles::GamePlayCurrFile.substr(1));
    const std::string undo(SaveFiles::UndoCountFile.substr(1));
    // spoil runs on a folder that already holds a sound game, so the damage it does is the only
    // reason for a refusal. An empty refused list means the folder is accepted.
    struct Case {
        const char* what;
        std::function<void(const TempDir&, const SaveFiles&)> spoil;
        std::vector<std::string> refused;
    };
    const std::vector<Case> cases{
        {"a sound game", [](const TempDir&, const SaveFiles&) {}, {}},
        {"board and record swapped",
         [&](const TempDir& dir, const SaveFiles&) {
             // A rename replaces its target, so swapping takes a third name; moving the board
             // straight onto the record would lose the record. Afterwards both files are intact
             // streams under the wrong names, and both must be reported.
             std::filesystem::rename(dir / board, dir / "swap");
             std::filesystem::rename(dir / record, dir / board);
             std::filesystem::rename(dir / "swap", dir / record);
         },
         {board, record}},
        {"a board cut short",
         [&](const TempDir& dir, const SaveFiles&) {
             const Bytes bytes = Files::ReadAll(dir / board);
             Files::WriteAtomically(dir / board,
                                    Bytes(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)), false);
         },
         {board}},
        {"a board of 10 positions",
         [](const TempDir&, const SaveFiles& files) { files.WriteBoardImage(SaveFiles::BoardImage(10)); },
         {board}},
        {"a file that is no save file",
         [](const TempDir& dir, const SaveFiles&) {
             // The name alone is enough to refuse it: a file that belongs to no save is reported,
             // not skipped.
             Files::WriteAtomically(dir / "notes.icfg", Bytes{1, 2}, false);
         },
         {"notes.icfg"}},
        {"an empty undo count, read as a missing one",
         [&](const TempDir& dir, const SaveFiles&) { Files::WriteAtomically(dir / undo, Bytes{}, false); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps the damage of one from showing up in the next.
        TempDir dir;
        const SaveFiles files(dir.path(), false);
        WriteSoundGame(files);
        c.spoil(dir, files);
        const auto problems = SaveFolderCheck::Check(dir.path());
        // Compares the whole list, so a problem too many fails as much as one too few.
        EXPECT_EQ(NamesOf(problems), c.refused);
        for (const auto& problem : problems) {
            EXPECT_FALSE(problem.message.empty());
        }
    }
}

TEST(SaveFolderCheck, TellsThePlayerWhatWasWrongInTheirLanguage) {
    // The problems are built by hand, since Describe needs no folder. It turns the board's file
    // name into words and calls a name it does not know an unknown file, joining the two with a
    // comma.
    const std::vector<SaveFolderCheck::Problem> problems{
        {std::string(SaveFiles::BoardImageFile.substr(1)), "not a board"}, {"notes.icfg", "unknown"}};
    const std::string english = SaveFolderCheck::Describe(problems, false);
    EXPECT_NE(english.find("the board, an unknown file cannot be read"), std::string::npos) << english;
    EXPECT_NE(english.find("kept"), std::string::npos);
    const std::string korean = SaveFolderCheck::Describe(problems, true);
    EXPECT_NE(korean.find("게임판, 알 수 없는 파일"), std::string::npos) << korean;
}

} // namespace
