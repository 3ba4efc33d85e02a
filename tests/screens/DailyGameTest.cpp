// The daily game: started from the menu with the UTC day's seed, apart from the usual game (whose
// stored files stay byte for byte as they were), its best kept per day in a file of its own.

#include "app/GameScenes.h"
#include "board/ClsPlay.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"
#include "screens/ClsPlayObj.h"
#include "screens/DailyGameDay.h"
#include "state/DailyBest.h"
#include "state/GameState.h"
#include "state/LogMgr.h"
#include "state/SeededGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t Jan3Noon = 1798977600;        // 2027-01-03 12:00:00 UTC
// 1799020800 is 20822 times 86400, so it is an exact midnight and the value one below it still
// belongs to the day before. The pair tests the day boundary from both sides.
constexpr std::int64_t Jan3LastSecond = 1799020799;  // 2027-01-03 23:59:59 UTC
constexpr std::int64_t Jan4FirstSecond = 1799020800; // 2027-01-04 00:00:00 UTC

// Maps each file's path relative to the folder to its full contents, subfolders included, so two
// snapshots compare equal only if no file was added, removed or changed. The error log is skipped
// because a logged line would make them differ without a game file having changed. A folder that
// does not exist makes the iterator throw.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename() != "ErrorLog.log") {
            // Binary mode keeps line endings untranslated, so the comparison is of the bytes on
            // disk.
            std::ifstream in(entry.path(), std::ios::binary);
            files[std::filesystem::relative(entry.path(), folder).string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

// The real menu and play scenes on one data folder, with the UTC clock set by the test.
class DailyGameRun {
public:
    GameState gameState; // declared first: it outlives the engine

    DailyGameRun() : harness_(std::make_unique<HeadlessHarness>(Vec2{1440, 2560}, "en")) {
        LogMgr::Reset();
        gameState.SoundSetting = {true, true, 100, 100, 2};
        gameState.PlaySetting.FirstGame = false;
        // The clock reads the member at each call, so a test changes the day by assigning to it.
        // The lambda holds this object's address, which is why the class cannot be copied.
        DailyGameDay::SetClock([this] { return now; });
        GameScenes::RegisterAll(harness_->GetEngine(), gameState);
        harness_->GetEngine().StartScene(GameScenes::Menu);
        harness_->StepFrames(2);
    }
    DailyGameRun(const DailyGameRun&) = delete;
    DailyGameRun& operator=(const DailyGameRun&) = delete;
    // The engine goes first, while the state and the clock that its scenes use still exist. Then
    // the clock, which points into this object, is cleared, and a daily game left running is
    // ended, since both are static and would reach into the next test.
    ~DailyGameRun() {
        harness_.reset();
        DailyGameDay::SetClock({});
        SeededGame::End();
        LogMgr::Reset();
    }

    std::int64_t now = Jan3Noon;

    HeadlessHarness& Harness() { return *harness_; }
    std::filesystem::path Data() const { return harness_->DataDirectory() / "Data"; }
    std::string Text(const std::string& name) { return harness_->Find(name).GetComponent<Label>()->text; }

    // A failed assertion leaves only this helper, and the calling test goes on. The frames after
    // the tap let a scene change it started take place before the caller looks at the result.
    void Tap(const std::string& name) {
        ASSERT_TRUE(harness_->TapObject(name)) << name;
        harness_->StepFrames(3);
    }
    // Loads the menu without any button, so it serves both to leave a running game and to build
    // the menu afresh when it is already open.
    void ToMenu() {
        harness_->GetEngine().LoadScene(GameScenes::Menu);
        harness_->StepFrames(3);
    }

    // Drops on `col` (with `animal` as the next animal when above 0) and waits for the turn to settle.
    void Drop(int col, int animal = 0) {
        // With 0 the game's own next animal is kept, which ComingAnimals needs in order to see the
        // seeded sequence undisturbed.
        if (animal > 0) {
            gameState.GamePlayCurr.NextValue1_ = animal;
        }
        char name[32];
        // The column is written twice and followed by 00, so column 2 taps BaseCell020200.
        std::snprintf(name, sizeof name, "BaseCell%02d%02d%02d", col, col, 0);
        ASSERT_TRUE(harness_->TapObject(name));
        // The limit of 1200 frames turns a turn that never settles into a failed assertion below
        // instead of an endless loop.
        for (int frame = 0; frame < 1200 && ClsPlay::instance->IsPlayMoving; ++frame) {
            harness_->StepFrames(1);
        }
        ASSERT_FALSE(ClsPlay::instance->IsPlayMoving);
        harness_->StepFrames(1);
    }

    // The coming animals after each of a few drops, from the game's start.
    std::vector<int> ComingAnimals() {
        // Starts with the two animals already waiting, then adds the newly drawn one after each of
        // the five drops, which gives seven numbers to compare.
        std::vector<int> animals = {gameState.GamePlayCurr.NextValue1_, gameState.GamePlayCurr.NextValue2_};
        // The columns are fixed, so two runs make the same moves and can differ only in what the
        // game draws.
        for (int col : {0, 2, 4, 1, 3}) {
            Drop(col);
            animals.push_back(gameState.GamePlayCurr.NextValue2_);
        }
        return animals;
    }

private:
    std::unique_ptr<HeadlessHarness> harness_;
};

TEST(DailyGame, TheDayGivesTheSameGameEveryTimeAndAnotherDayAnother) {
    std::vector<int> first;
    {
        // The block destroys this run before the next one is built, because both set the same
        // static clock and seeded game.
        DailyGameRun run;
        run.Tap("BtnDailyGame");
        ASSERT_TRUE(SeededGame::IsDaily());
        first = run.ComingAnimals();
    }
    DailyGameRun run;
    // Set before the tap that starts the game. The first run began at noon and this one in the
    // day's last second, so equal animals show that the time of day plays no part.
    run.now = Jan3LastSecond;
    run.Tap("BtnDailyGame");
    EXPECT_EQ(run.ComingAnimals(), first) << "another run on the same UTC day";
    run.ToMenu();
    EXPECT_FALSE(SeededGame::Current()) << "the menu ends the daily game";
    // Just one second later than the previous game's clock, but on the other side of midnight.
    run.now = Jan4FirstSecond;
    run.Tap("BtnDailyGame");
    EXPECT_NE(run.ComingAnimals(), first) << "the next UTC day";
}

// A usual game in progress, then a daily game played and finished: the usual game's files stay
// byte for byte and the usual game goes on where it was; the day's best is kept, a lower score
// does not replace it, and the menu shows it.
TEST(DailyGame, TheUsualGameStaysAsStoredAndTheDaysBestIsKept) {
    DailyGameRun run;
    GameState& gameState = run.gameState;
    run.Tap("BtnPlayStart");
    for (int col : {0, 0, 1, 4, 4}) {
        run.Drop(col, 3);
    }
    const double usualScore = gameState.GamePlayCurr.Score_;
    ASSERT_GT(usualScore, 2) << "a stored usual game is continued";
    run.ToMenu();
    // Taken after the return to the menu, so whatever leaving the game stores is already part of
    // the baseline.
    const auto before = FolderBytes(run.Data());
    // The stored game may lie in either place. Without this check an empty snapshot could make the
    // later comparison pass for nothing.
    ASSERT_TRUE(before.count("PcF9dfrWsE3zOPdvT7UixNI.icfg") || before.count("Turn/PcF9dfrWsE3zOPdvT7UixNI.icfg"));

    run.Tap("BtnDailyGame");
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 0) << "the daily game starts new";
    run.Drop(2, 4);
    run.Drop(2, 4);
    ASSERT_GT(gameState.GamePlayCurr.Score_, 2) << "a daily game that the ranking would take";
    // Opens the game over popup directly instead of filling the board. The score passed here,
    // 5400, is what becomes the day's best, not the few points from the two drops.
    ClsPlayObj::instance->ShowPopupGameOver(5400, 3);
    EXPECT_TRUE(run.Harness().Find("ObjNewBest").IsActiveInHierarchy()) << "the day's first finished game";
    run.Tap("BtnGameOverMenu");
    EXPECT_EQ(run.Text("txtDailyBest"), "Today's best 5,400");

    run.Tap("BtnDailyGame");
    ClsPlayObj::instance->ShowPopupGameOver(1200, 0);
    EXPECT_FALSE(run.Harness().Find("ObjNewBest").IsActiveInHierarchy());
    run.ToMenu();
    EXPECT_EQ(run.Text("txtDailyBest"), "Today's best 5,400") << "a lower score keeps the day's best";

    auto after = FolderBytes(run.Data());
    // The result of 1 proves that the daily file was written. With that entry taken out,
    // everything left must equal the earlier snapshot.
    EXPECT_EQ(after.erase("ZooDropDaily.txt"), 1U);
    EXPECT_EQ(after, before) << "no file of the usual game was written by the daily game";
    // A newly built object has to get the 5400 from the stored file. The next line shows that a
    // day without an entry reads as 0.
    EXPECT_EQ(DailyBest(run.Data().string()).BestOf("2027-01-03"), 5400);
    EXPECT_EQ(DailyBest(run.Data().string()).BestOf("2027-01-04"), 0);
    run.now = Jan4FirstSecond;
    // The menu is loaded again so that its label is filled for the new day.
    run.ToMenu();
    EXPECT_EQ(run.Text("txtDailyBest"), "Today's best 0") << "a new day starts without a best";

    run.Tap("BtnPlayStart");
    EXPECT_EQ(gameState.GamePlayCurr.Score_, usualScore) << "the usual game goes on";
}

TEST(DailyBestFile, KeepsEachDaysBestAndTakesADamagedFileAsEmpty) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zoodrop-daily-best-test";
    // Clears what an interrupted earlier run may have left, since an old best would change the
    // results below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const DailyBest best(folder.string());
    EXPECT_TRUE(best.Record("2027-01-03", 300));
    // The earlier date is recorded second, yet the file checked below lists it first, so entries
    // are ordered by date and not by time of recording.
    EXPECT_TRUE(best.Record("2027-01-02", 900));
    EXPECT_FALSE(best.Record("2027-01-03", 300)) << "only a greater score is a new best";
    EXPECT_TRUE(best.Record("2027-01-03", 301));
    std::ifstream in(folder / "ZooDropDaily.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "zoodrop-daily 1\n2027-01-02 900\n2027-01-03 301\n");

    // In turn: an empty file, another number in the header, a date without padding, a negative
    // score, a character after the score, and no score at all.
    for (const char* damaged :
         {"", "zoodrop-daily 2\n2027-01-03 5\n", "zoodrop-daily 1\n2027-1-3 5\n", "zoodrop-daily 1\n2027-01-03 -5\n",
          "zoodrop-daily 1\n2027-01-03 5x\n", "zoodrop-daily 1\n2027-01-03\n"}) {
        SCOPED_TRACE(damaged);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the next line reads it.
        std::ofstream(folder / "ZooDropDaily.txt", std::ios::trunc) << damaged;
        // Reading 0 is what shows that the file counts as empty. The record of 7 would succeed
        // even if the 5 had been accepted. The same object is used throughout, so it must look at
        // the file again after each overwrite.
        EXPECT_EQ(best.BestOf("2027-01-03"), 0);
        EXPECT_TRUE(best.Record("2027-01-03", 7)) << "the damaged file is replaced by the next best";
        EXPECT_EQ(best.BestOf("2027-01-03"), 7);
    }
    std::filesystem::remove_all(folder);
}

TEST(DailyGameDay, TheUtcDateOfATime) {
    // The value -1 needs rounding down: dividing it by 86400 towards zero would give day 0 and the
    // wrong date. The last two are leap days, the second in a century year that is divisible by
    // 400.
    const struct {
        std::int64_t unixSeconds;
        const char* date;
    } cases[] = {{0, "1970-01-01"},
                 {-1, "1969-12-31"},
                 {Jan3LastSecond, "2027-01-03"},
                 {Jan4FirstSecond, "2027-01-04"},
                 {1709164800, "2024-02-29"},
                 {951782400, "2000-02-29"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DailyGameDay::UtcDate(c.unixSeconds), c.date) << c.unixSeconds;
        EXPECT_EQ(DailyGameDay::Of(c.unixSeconds).dailyDate, c.date);
    }
}

} // namespace
