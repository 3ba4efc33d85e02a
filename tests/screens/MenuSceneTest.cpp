// The menu scene: its start with and without save files, the item stock, the width table,
// the popups, the back key, the start and quit buttons, and the settings' save button.

#include "board/ClsPlay.h"
#include "platform/engine/Engine.h"
#include "platform/io/Files.h"
#include "screens/ClsPlayMenu.h"
#include "screens/MenuHarness.h"
#include "state/ClsData.h"
#include "state/ClsGameCom.h"
#include "state/ClsSoundManager.h"
#include "state/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

// Leaves a zero-byte file at the path. The parent folder is made first because std::ofstream does
// not create folders, and the unnamed stream is closed at the end of its statement, so the file is
// complete before the caller starts the menu.
void WriteEmptyFile(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc);
}

// Totals that differ from both the default record and the raised stock: no item count is 99, and
// ItemUse2_ is 0, so a test can tell loaded, kept, defaulted and raised values apart. The 23
// rescue counts match the size the menu gives a default record.
GamePlayInfoS StoredTotals() {
    GamePlayInfoS totals;
    totals.Score_ = 4321;
    totals.RescueTot_ = 77;
    totals.ItemUse1_ = 3;
    totals.ItemUse2_ = 0;
    totals.ItemUse3_ = 1;
    totals.ItemUse4_ = 2;
    totals.PlayRescueCount_ = std::vector<double>(23, 1.0);
    return totals;
}

std::vector<GameRankInfo> StoredRanking() {
    std::vector<GameRankInfo> rows(10, GameRankInfo(0, 0, 0, false, MenuHarness::At(2025, 1, 2, 3, 4, 5)));
    rows[0] = GameRankInfo(40, 12345.4, 11, true, MenuHarness::At(2026, 3, 1, 9, 0, 0));
    rows[1] = GameRankInfo(12, 980, 8, false, MenuHarness::At(2026, 2, 28, 9, 0, 0));
    return rows;
}

// With no files on disk every value must come from the menu's own start. The row dates can be
// compared exactly because the harness clock stands still unless the test moves it.
TEST(MenuStart, FirstStartWithoutFilesShowsEmptyTableZeroScoreAndFullStock) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    menu.StartMenu();

    EXPECT_EQ(menu.Text("TopScore"), "0");
    EXPECT_EQ(gameState.G_Top_score, 0);
    for (const auto& row : gameState.GameRankCurr) {
        EXPECT_EQ(row.Score, 0);
        EXPECT_EQ(row.WDate, menu.wall_) << "emptied rows are dated by the menu's start";
    }
    // The loop above would also pass on a table without rows; this check makes sure that it went
    // through ten.
    ASSERT_EQ(gameState.GameRankCurr.size(), 10u);
    // Missing totals give the default record, then the stock is raised to 99 for the menu.
    EXPECT_EQ(gameState.GamePlayTotal.NextValue1_, -1);
    // An assertion rather than an expectation, because the next check dereferences the optional.
    ASSERT_TRUE(gameState.GamePlayTotal.PlayRescueCount_.has_value());
    EXPECT_EQ(gameState.GamePlayTotal.PlayRescueCount_->size(), 23u);
    EXPECT_EQ(gameState.GamePlayTotal.ItemUse1_, 99);
    EXPECT_EQ(gameState.GamePlayTotal.ItemUse4_, 99);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(menu.Text("txtBonus" + std::to_string(i)), "99");
    }
    // Ten rows were built, named by rank; the popups are hidden again; the music plays.
    EXPECT_TRUE(menu.GetEngine().FindObject("10") != nullptr);
    for (const char* popup : {"PopUPSetting", "PopUPRanking", "PopUPShop", "PanGameQuitPopUP", "PopUpCloud"}) {
        EXPECT_FALSE(menu.Find(popup).IsShown()) << popup;
    }
    EXPECT_TRUE(menu.Audio().musicPlaying);
    EXPECT_EQ(menu.Audio().music, "Bgm");
    EXPECT_TRUE(menu.Audio().musicLoops);
    EXPECT_TRUE(menu.LogLines().empty()) << "missing files are not failures";
    EXPECT_EQ(gameState.G_RootPAthpersistentDataPath, menu.DataPath());
    EXPECT_TRUE(Files::Exists(menu.DataPath()));
}

// Both files are written before StartMenu, since the menu reads them during its start. The order
// inside that start matters: raising the stock before loading would leave the file's 3, 0, 1 and 2
// in the counters.
TEST(MenuStart, StoredTotalsAndRankingAreLoadedBeforeTheStockIsRaised) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    menu.Files().WriteGamePlayTotal(StoredTotals());
    menu.Files().WriteRank(StoredRanking());
    menu.StartMenu();

    EXPECT_EQ(gameState.GamePlayTotal.Score_, 4321);
    EXPECT_EQ(gameState.GamePlayTotal.RescueTot_, 77);
    EXPECT_EQ(gameState.GamePlayTotal.ItemUse2_, 99) << "the stock is 99 whatever the file held";
    EXPECT_EQ(gameState.GameRankCurr, StoredRanking());
    EXPECT_EQ(gameState.G_Top_score, 12345.4);
    EXPECT_EQ(menu.Text("TopScore"), "12,345");
    EXPECT_EQ(menu.Text("txtBonus2"), "99");
}

// An empty file is a different case from a missing one: a missing file gives the default record,
// an empty one leaves the record in memory alone, and neither writes a log line.
TEST(MenuStart, EmptyTotalsFileKeepsTheTotalsInMemory) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    WriteEmptyFile(menu.DataPath() + std::string(SaveFiles::GamePlayTotalFile));
    // Memory is filled before the start, so that a kept record (4321) cannot be mistaken for a
    // default one (0).
    gameState.GamePlayTotal = StoredTotals();
    menu.StartMenu();

    EXPECT_EQ(gameState.GamePlayTotal.Score_, 4321);
    EXPECT_EQ(gameState.GamePlayTotal.PlayRescueCount_, StoredTotals().PlayRescueCount_);
    EXPECT_TRUE(menu.LogLines().empty());
}

// Unlike the empty file, content that cannot be read replaces the totals in memory: the 4321 set
// below must be gone after the start.
TEST(MenuStart, UnreadableTotalsFileGivesDefaultsAndOneLogLine) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    std::filesystem::create_directories(menu.DataPath());
    std::ofstream(menu.DataPath() + std::string(SaveFiles::GamePlayTotalFile)) << "not a save file";
    gameState.GamePlayTotal = StoredTotals();
    menu.StartMenu();

    EXPECT_EQ(gameState.GamePlayTotal.Score_, 0);
    EXPECT_EQ(gameState.GamePlayTotal.NextValue2_, -1);
    EXPECT_EQ(menu.LogCount("::ClsPlayMenu::FileGamePlayTotalLoad Error="), 1);
    // Together with the count above, this shows that the failure is reported once and that nothing
    // else is logged.
    EXPECT_EQ(menu.LogLines().size(), 1u);
}

// For the ranking, empty and unreadable files end alike, with every row at score 0 and none marked
// current. They differ in the log only: the unreadable file adds one line, the empty one none.
TEST(MenuStart, EmptyOrUnreadableRankingFileEmptiesTheRows) {
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "unreadable" : "empty");
        MenuHarness menu;
        GameState& gameState = menu.gameState;
        const std::string path = menu.DataPath() + std::string(SaveFiles::RankFile);
        std::filesystem::create_directories(menu.DataPath());
        if (unreadable) {
            std::ofstream(path) << "garbage";
        } else {
            WriteEmptyFile(path);
        }
        // The old rows and the top score of 5 are there to be wiped; with a fresh state the zeros
        // below would prove nothing.
        gameState.GameRankCurr = StoredRanking();
        gameState.G_Top_score = 5;
        menu.StartMenu();

        for (const auto& row : gameState.GameRankCurr) {
            EXPECT_EQ(row.Score, 0);
            EXPECT_FALSE(row.CurrPlay);
        }
        EXPECT_EQ(gameState.G_Top_score, 0);
        EXPECT_EQ(menu.Text("TopScore"), "0");
        EXPECT_EQ(menu.LogCount("::ClsPlayMenu::FileRankLoad="), unreadable ? 1 : 0);
    }
}

// A ranking file may hold any number of rows (a standard formatter writes shorter tables): the
// rows fill the table from the top, the rest of the ten are empty, and the next ranking save
// writes them back with the new game; of more than ten the first ten are kept, with a line.
TEST(MenuStart, RankingFileOfAnyLengthFillsTheTableFromTheTop) {
    // rows is how many rows the file gets. log is the text expected after the method name in the
    // log line; the checks below look at its first character to decide whether a line is expected.
    struct Case {
        std::size_t rows;
        const char* log;
    };
    for (const Case c :
         {Case{0, ""}, Case{3, ""}, Case{10, ""}, Case{12, "the ranking file holds 12 rows; the first 10 are kept"}}) {
        SCOPED_TRACE(c.rows);
        MenuHarness menu;
        GameState& gameState = menu.gameState;
        // Twelve scores in falling order, enough for the longest case. The order matters twice:
        // the menu must find nothing to sort, and the std::upper_bound search below needs a sorted
        // range.
        const double scores[] = {1284350, 990120, 802775, 700000, 600000, 500000,
                                 400000,  300000, 200000, 100000, 90000,  80000};
        std::vector<GameRankInfo> rows;
        for (std::size_t i = 0; i < c.rows; ++i) {
            rows.emplace_back(10 + i, scores[i], 5, false, MenuHarness::At(2025, 1, 2, 3, 4, 5));
        }
        menu.Files().WriteRank(rows);
        menu.StartMenu();

        ASSERT_EQ(gameState.GameRankCurr.size(), 10u);
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(gameState.GameRankCurr[i].Score, i < c.rows ? scores[i] : 0) << i;
        }
        EXPECT_EQ(menu.Text("TopScore"), c.rows ? "1,284,350" : "0");
        EXPECT_EQ(menu.LogLines().size(), *c.log ? 1u : 0u);
        if (*c.log) {
            EXPECT_EQ(menu.LogCount(std::string("::ClsPlayMenu::FileRankLoad=") + c.log), 1);
        }

        // The next ranking save: a game of 850,000 left for the menu joins the stored rows.
        gameState.GamePlayCurr.Score_ = 850000;
        // Puts the game's score into the table and saves it, so the next read shows what is on
        // disk and not what is in memory.
        ClsPlay::GameScoreDataCheck(gameState, false);
        const auto stored = menu.Files().ReadRank().value.value();
        ASSERT_EQ(stored.size(), 10u);
        // Builds the expected table independently of the game code. With 3 rows, 850,000 goes in
        // before 802,775 at index 2, and zeros pad the four scores to ten. With 10 or 12 rows, the
        // first ten plus the new score make eleven, and the resize drops the last, 100,000.
        std::vector<double> expected(scores, scores + std::min<std::size_t>(c.rows, 10));
        // std::greater makes the search work on falling scores: it returns the first score below
        // 850,000, or the end of the list if there is none, as in the case without rows.
        expected.insert(std::upper_bound(expected.begin(), expected.end(), 850000.0, std::greater<>()), 850000.0);
        expected.resize(10, 0.0);
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(stored[i].Score, expected[i]) << i;
        }
    }
}

// Rows whose values the game cannot show are brought into range with one line.
TEST(MenuStart, RankingRowsOutOfRangeAreCorrectedAndKept) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    // Both rows start with a MaxValue_ of 99 and the second is then set to 6, so one row needs
    // correcting and the other must come through unchanged.
    std::vector<GameRankInfo> rows(2, GameRankInfo(4, 900, 99, false, MenuHarness::At(2025, 1, 2, 3, 4, 5)));
    rows[1].MaxValue_ = 6;
    menu.Files().WriteRank(rows);
    menu.StartMenu();
    EXPECT_EQ(gameState.GameRankCurr[0].MaxValue_, 23);
    EXPECT_EQ(gameState.GameRankCurr[0].Score, 900);
    EXPECT_EQ(gameState.GameRankCurr[1].MaxValue_, 6);
    // The log counts rows from 1, so "row 1" is index 0 of the table. The value is brought to the
    // nearest bound, 99 to 23, while the row's score stays 900.
    EXPECT_EQ(menu.LogCount("::ClsPlayMenu::FileRankLoad=row 1: MaxValue_ 99 is outside 0..23, kept as 23"), 1);
    EXPECT_EQ(menu.LogLines().size(), 1u);
}

// A table the game never writes (rows out of order, two marked current): sorted by score with
// one row marked current, the one written last, so that the game in progress never lands above
// a better row.
TEST(MenuStart, ARankingOutOfOrderIsSortedWithOneCurrentRow) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    // Scores 300, 900 and 100, with the first and third rows marked current. The third is both
    // last in the file and latest by date, and it keeps its mark although sorting leaves it with
    // the lowest score.
    const std::vector<GameRankInfo> rows = {{2, 300, 4, true, MenuHarness::At(2025, 1, 1, 0, 0, 0)},
                                            {5, 900, 6, false, MenuHarness::At(2025, 1, 2, 0, 0, 0)},
                                            {1, 100, 3, true, MenuHarness::At(2025, 1, 3, 0, 0, 0)}};
    menu.Files().WriteRank(rows);
    menu.StartMenu();
    EXPECT_EQ(gameState.GameRankCurr[0].Score, 900);
    EXPECT_EQ(gameState.GameRankCurr[1].Score, 300);
    EXPECT_FALSE(gameState.GameRankCurr[1].CurrPlay);
    EXPECT_EQ(gameState.GameRankCurr[2].Score, 100);
    EXPECT_TRUE(gameState.GameRankCurr[2].CurrPlay);
    EXPECT_EQ(menu.Text("TopScore"), "900");
    EXPECT_EQ(menu.LogCount("::ClsPlayMenu::FileRankLoad=rows out of order, sorted by score; 2 rows marked current"),
              1);

    // The game in progress (row 3) goes on to 500 and is left for the menu: it passes the 300 only.
    gameState.GamePlayCurr.Score_ = 500;
    ClsPlay::GameScoreDataCheck(gameState, false);
    const auto stored = menu.Files().ReadRank().value.value();
    EXPECT_EQ(stored[0].Score, 900);
    EXPECT_EQ(stored[1].Score, 500);
    EXPECT_TRUE(stored[1].CurrPlay);
    EXPECT_EQ(stored[2].Score, 300);
    EXPECT_EQ(stored[3].Score, 0);
}

TEST(MenuStock, SetItem99RefreshesTheCountersWithoutSavingTheTotals) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    menu.StartMenu();
    // Both the record and its label are set to 5, so the test sees SetItem99 refresh each of them.
    gameState.GamePlayTotal.ItemUse3_ = 5;
    menu.Find("txtBonus3").GetComponent<Label>()->text = "5";
    ClsPlayMenu::instance->SetItem99();

    EXPECT_EQ(gameState.GamePlayTotal.ItemUse3_, 99);
    EXPECT_EQ(menu.Text("txtBonus3"), "99");
    // The file was never there in this run, so its absence covers the menu's start as well as
    // SetItem99: the raised stock stays in memory.
    EXPECT_FALSE(Files::Exists(menu.DataPath() + std::string(SaveFiles::GamePlayTotalFile)));
}

TEST(MenuLayout, WidthTableAtItsBounds) {
    // An empty optional means that the table gives no scale for that width, which is the case from
    // 1400 upwards.
    struct Case {
        float width;
        std::optional<float> bottomLeft, blocks, popups;
    };
    // The widths come in pairs around each step, and the lower bound belongs to the wider band:
    // 1100 still gives blocks 0.75, 1099 gives 0.7. Blocks and popups differ only from 1100 to
    // 1209, where the popups keep 0.8.
    const Case cases[] = {
        {1440, {}, {}, {}},         {1400, {}, {}, {}},         {1399, 0.45f, 0.8f, 0.8f},  {1210, 0.45f, 0.8f, 0.8f},
        {1209, 0.45f, 0.75f, 0.8f}, {1100, 0.45f, 0.75f, 0.8f}, {1099, 0.45f, 0.7f, 0.7f},  {1080, 0.45f, 0.7f, 0.7f},
        {1000, 0.45f, 0.7f, 0.7f},  {999, 0.45f, 0.65f, 0.65f}, {900, 0.45f, 0.65f, 0.65f}, {899, 0.45f, 0.6f, 0.6f},
        {850, 0.45f, 0.6f, 0.6f},   {849, 0.45f, 0.5f, 0.5f},   {750, 0.45f, 0.5f, 0.5f},   {749, 0.45f, 0.45f, 0.45f},
        {320, 0.45f, 0.45f, 0.45f},
    };
    for (const Case& c : cases) {
        const ClsPlayMenu::WidthScales s = ClsPlayMenu::ScalesForWidth(c.width);
        // The optionals are compared whole, so a missing scale must be missing on both sides; a
        // scale of 1 would not match it.
        EXPECT_EQ(s.bottomLeft, c.bottomLeft) << c.width;
        EXPECT_EQ(s.blocks, c.blocks) << c.width;
        EXPECT_EQ(s.popups, c.popups) << c.width;
    }
}

TEST(MenuLayout, TheMenuScalesItsBlocksAndPopupsForTheScreen) {
    // 1100 lies in the one band where blocks (0.75) and popups (0.8) have different scales, so a
    // mix-up of the two would show here.
    MenuHarness menu({1100, 1956});
    GameState& gameState = menu.gameState;
    menu.StartMenu();
    EXPECT_FLOAT_EQ(menu.Find("ImgBL").Scale(), 0.45f);
    EXPECT_FLOAT_EQ(menu.Find("ImgCenter").Scale(), 0.75f);
    EXPECT_FLOAT_EQ(menu.Find("ImgTM").Scale(), 0.75f);
    EXPECT_FLOAT_EQ(menu.Find("PopUPRanking").Scale(), 0.8f);
    EXPECT_FLOAT_EQ(menu.Find("PopUpCloud").Scale(), 0.8f);
    EXPECT_EQ(gameState.G_ScreenW, 1100);
    EXPECT_EQ(gameState.G_ScreenH, 1956);
}

TEST(MenuPopups, ButtonsOpenAndCloseThePopupsWithTheirSounds) {
    MenuHarness menu;
    menu.StartMenu();
    struct Case {
        const char* button;
        const char* popup;
        const char* close;
    };
    const Case cases[] = {
        {"BtnSetting", "PopUPSetting", "BtnSettingClose"},
        {"BtnRanking", "PopUPRanking", "BtnRankClose"},
        {"BtnShop", "PopUPShop", "BtnShopClose"},
        {"BtnQuitPopup", "PanGameQuitPopUP", "BtnQuitCancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The recorded effects add up over the run. Without clearing them, the previous pass's
        // sounds would still be in the list when it is compared with a single "AClipPop".
        menu.Audio().effects.clear();
        ASSERT_TRUE(menu.Tap(c.button));
        EXPECT_TRUE(menu.Find(c.popup).IsShown());
        EXPECT_EQ(menu.EffectsPlayed(), std::vector<std::string>{"AClipPop"});
        EXPECT_FALSE(menu.Tap("BtnPlayStart")) << "an open popup blocks the menu under it";
        ASSERT_TRUE(menu.Tap(c.close));
        EXPECT_FALSE(menu.Find(c.popup).IsShown());
    }
    EXPECT_TRUE(menu.LogLines().empty());
}

TEST(MenuBackKey, OpensTheQuitConfirmationOnlyWithoutAnotherPopup) {
    MenuHarness menu;
    menu.StartMenu();
    Engine& engine = menu.GetEngine();

    // The first part keeps the key down for three frames over the open settings popup; the
    // confirmation must not appear on top of it. Once that popup is closed, the same key opens the
    // confirmation.
    ASSERT_TRUE(menu.Tap("BtnSetting"));
    engine.SetBackKeyDown(true);
    menu.Harness().StepFrames(3);
    EXPECT_FALSE(menu.Find("PanGameQuitPopUP").IsShown()) << "the settings popup is open";
    engine.SetBackKeyDown(false);
    ClsPlayMenu::instance->PopUpCloseClick();

    engine.SetBackKeyDown(true);
    menu.Harness().StepFrames(5); // held: shown and kept shown
    EXPECT_TRUE(menu.Find("PanGameQuitPopUP").IsShown());
    engine.SetBackKeyDown(false);
    // One frame with the key up lets the menu see the release, so that what follows is a second
    // press and not the first one still held.
    menu.Harness().StepFrames(1);
    engine.SetBackKeyDown(true);
    menu.Harness().StepFrames(1);
    EXPECT_TRUE(menu.Find("PanGameQuitPopUP").IsShown()) << "pressed again it stays";
    EXPECT_TRUE(menu.LogLines().empty());
}

TEST(MenuQuit, TheQuitButtonEndsTheApp) {
    MenuHarness menu;
    menu.StartMenu();
    // Opening the confirmation must not quit yet; only its own button does. The headless
    // environment records the request in a flag, so the test process goes on and can check it.
    ASSERT_TRUE(menu.Tap("BtnQuitPopup"));
    EXPECT_FALSE(menu.Harness().Environment().quitRequested);
    ASSERT_TRUE(menu.Tap("BtnQuit"));
    EXPECT_TRUE(menu.Harness().Environment().quitRequested);
}

TEST(MenuStartButton, LoadsTheFiveColumnBoardAndPlaysTheButtonSound) {
    MenuHarness menu;
    menu.StartMenu();
    // Deliberately other values than the button sets, so that the 5 and 7 below can only come from
    // the tap. The harness registers a marker scene in place of the play scene, so the real play
    // screen has no part in the result.
    ClsData::G_PlayCols = 6;
    ClsData::G_PlayRows = 9;
    ASSERT_TRUE(menu.Tap("BtnPlayStart"));
    EXPECT_EQ(menu.GetEngine().CurrentSceneName(), GameScenes::Play);
    EXPECT_EQ(ClsData::G_PlayCols, 5);
    EXPECT_EQ(ClsData::G_PlayRows, 7);
    EXPECT_EQ(menu.EffectsPlayed(), std::vector<std::string>{"AClipBtn"});
    // The sound player and the refill timers survive into the play scene.
    EXPECT_TRUE(ClsSoundManager::instance);
    EXPECT_NE(menu.GetEngine().FindObject("ClsADMgr"), nullptr);
}

// Follows the settings through three stages: the choices made in the popup, their effect when
// saved, and the files read back from disk. Music must still play after the second stage's tap is
// prepared and stop only with the save button.
TEST(MenuSettings, SaveButtonWritesBothFilesClosesAndAppliesMusicAndLanguage) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    menu.StartMenu();
    ASSERT_TRUE(menu.Tap("BtnSetting"));
    menu.Harness().StepFrames(1); // the popup's first frame
    ASSERT_TRUE(menu.Tap("ToggleLangK"));
    ASSERT_TRUE(menu.Tap("SliderMusic"));
    EXPECT_TRUE(menu.Audio().musicPlaying) << "the music switch alone changes nothing yet";
    // Drops the sounds of the taps so far, leaving the save button's own sound as the only one to
    // compare.
    menu.Audio().effects.clear();
    ASSERT_TRUE(menu.Tap("BtnSaveSetting"));

    EXPECT_EQ(menu.EffectsPlayed(), std::vector<std::string>{"AClipClose"});
    EXPECT_FALSE(menu.Find("PopUPSetting").IsShown());
    EXPECT_FALSE(menu.Audio().musicPlaying);
    ASSERT_EQ(gameState.G_Lang_S.size(), 16u);
    EXPECT_EQ(gameState.G_Lang_S[0], "점수");
    EXPECT_EQ(menu.Find("BtnPlayStart").FindOrThrow("Text").GetComponent<Label>()->text, "게임 시작")
        << "the menu's own captions follow the language";
    auto play = menu.Files().ReadPlaySetting();
    // The outcome is asserted first because the next line dereferences the value, which is there
    // to read only after a successful load.
    ASSERT_EQ(play.outcome, SaveFiles::Outcome::Loaded);
    EXPECT_EQ(play.value->LangSelect, 1);
    auto sound = menu.Files().ReadSoundSetting();
    ASSERT_EQ(sound.outcome, SaveFiles::Outcome::Loaded);
    // The harness starts with music and effects on at volume 100. The one tap on the music slider
    // is stored as both the switch off and volume 0, while the effects switch stays on.
    EXPECT_FALSE(sound.value->BgmEffect);
    EXPECT_EQ(sound.value->BgmVolume, 0);
    EXPECT_TRUE(sound.value->SoundEffect);
}

TEST(MenuSettings, SettingsWritesWorkWithoutAMenuAndLogTheirFailures) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    // No menu scene at all: the play screen calls these while it is shown.
    ClsGameCom::UseDataFolder(gameState, menu.DataPath());
    // No menu has run here to create the data folder, so the test makes it before the first write.
    std::filesystem::create_directories(menu.DataPath());
    gameState.PlaySetting.LangSelect = 1;
    ClsPlayMenu::FilePlaySettingSave(gameState);
    EXPECT_EQ(menu.Files().ReadPlaySetting().value->LangSelect, 1);

    // A folder in the files' place makes both writes fail.
    std::filesystem::remove(menu.DataPath() + std::string(SaveFiles::PlaySettingFile));
    // The extra "/x" makes the folder at the file's path non-empty, so it can neither be opened as
    // a file for writing nor cleared away by a plain remove.
    std::filesystem::create_directories(menu.DataPath() + std::string(SaveFiles::PlaySettingFile) + "/x");
    std::filesystem::create_directories(menu.DataPath() + std::string(SaveFiles::SoundSettingFile) + "/x");
    ClsPlayMenu::FilePlaySettingSave(gameState);
    ClsPlayMenu::FileSoundSettingSave(gameState);
    EXPECT_EQ(menu.LogCount("::ClsPlayMenu::FilePlaySettingSave="), 1);
    // FileSoundSettingSave reports its failure under the name FileGamePlayDataSave, so that is the
    // text to search the log for.
    EXPECT_EQ(menu.LogCount("::ClsPlayMenu::FileGamePlayDataSave="), 1);
}

} // namespace
