// The cloud popup on the real menu scene with a scripted client: save and load of the twelve
// entries, sign-in first, failures at a chosen entry, and payloads from outside.

#include "online/CloudPayload.h"
#include "online/OnlineMenu.h"
#include "platform/io/FileWriteQueue.h"
#include "platform/io/Files.h"
#include "platform/time/LocalDateTime.h"
#include "refill/ClsADMgr.h"
#include "screens/ClsPlayMenu.h"
#include "state/GameState.h"
#include "state/StoredRecordBounds.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>

namespace {

using Step = ScriptedGameServices::Step;

// English settings: a test that sets LangSelect to 1 beforehand starts in Korean, so it can see a
// load bring the other language.
PlaySettingStru StoredSettings() { return {false, false, true, false, true, 0, 2}; }

// Totals with recognisable numbers, so a test can tell a loaded record from a default one.
// ItemUse2_ and ItemUse3_ are left at their defaults.
GamePlayInfoS StoredTotals() {
    GamePlayInfoS totals;
    totals.Score_ = 4321;
    totals.RescueTot_ = 77;
    totals.MaxValue_ = 12;
    totals.NextValue1_ = -1;
    totals.NextValue2_ = -1;
    totals.ItemUse1_ = 3;
    // The length matters: 23 entries load, while a payload with 22 makes the whole load fail, as
    // the malformed payload test shows.
    totals.PlayRescueCount_ = std::vector<double>(23, 2.0);
    return totals;
}

// Ten rows in falling order. Row i has 10 - i rescues, a score of 10000 - 1000 * i and the level
// 12 - i, so row 3 is 7, 7000 and 9, and the last row is 1, 1000 and 3. Only the first row is
// marked as the current play. Every row has its own date, which lets the load test show that dates
// do not travel through the cloud.
std::vector<GameRankInfo> StoredRanking() {
    std::vector<GameRankInfo> rows;
    rows.reserve(10);
    for (int i = 0; i < 10; ++i) {
        rows.emplace_back(10 - i, 10000 - 1000 * i, 12 - i, i == 0, MenuHarness::At(2026, 1, 1 + i, 8, 0, 0));
    }
    return rows;
}

// Every save file of a data folder and its bytes (not the error log).
std::map<std::string, std::vector<std::uint8_t>> FolderBytes(const std::string& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // A failed load may add a line to the error log, so the log has to stay out of a before
        // and after comparison of the folder.
        if (entry.is_regular_file() && entry.path().filename().string().rfind("ErrorLog", 0) != 0) {
            files[entry.path().filename().string()] = Files::ReadAll(entry.path().string(), 1u << 20);
        }
    }
    return files;
}

// Each test gets its own menu and scripted services. The usual order is local files, start, then
// Save or Load. The reference gameState must stay declared after online, because it is bound to a
// member of it.
struct CloudSaveTest : ::testing::Test {
    OnlineMenu online;
    GameState& gameState = online.gameState;

    // Leaving out the settings or the totals file also leaves its entry out of a cloud save. The
    // ranking file is written in either case.
    void WriteLocalFiles(bool settings = true, bool totals = true) {
        if (settings) {
            online.menu.Files().WritePlaySetting(StoredSettings());
        }
        if (totals) {
            online.menu.Files().WriteGamePlayTotal(StoredTotals());
        }
        online.menu.Files().WriteRank(StoredRanking());
    }
    // Signs in before the start, so the first OK in the popup runs the operation and does not ask
    // for a sign-in. The settings are also put in memory, not only on the disk.
    void StartSignedIn() {
        online.services->signedIn = true;
        gameState.PlaySetting = StoredSettings();
        online.Start();
    }
    // Goes through the popup as a player would and lets the operation finish. A failed ASSERT in
    // here leaves only this helper, not the calling test, so callers check the outcome themselves.
    void Save() {
        online.Click().SaveToCloudPopupShow();
        ASSERT_TRUE(online.menu.Tap("BtnCloudOK"));
        online.Settle();
    }
    void Load() {
        online.Click().LoadFromCloudPopupShow();
        ASSERT_TRUE(online.menu.Tap("BtnCloudOK"));
        online.Settle();
    }
    std::string Caption(const std::string& button) {
        return online.menu.Find(button).FindOrThrow("Text").GetComponent<Label>()->text;
    }
    // Saved games as a save of StoredSettings, StoredTotals and StoredRanking leaves them.
    void FillCloud() {
        online.services->StoreText(CloudSave::EntryNames[0], CloudPayload::Write(StoredSettings()));
        online.services->StoreText(CloudSave::EntryNames[1], CloudPayload::Write(StoredTotals()));
        const auto rows = StoredRanking();
        for (std::size_t i = 0; i < 10; ++i) {
            online.services->StoreText(CloudSave::EntryNames[2 + i], CloudPayload::Write(rows[i]));
        }
    }
};

// Runs a whole round trip in one test: save, leave the popup, wipe the data folder, start anew and
// load. The checks between the steps depend on the state the earlier ones left.
TEST_F(CloudSaveTest, SaveThenLoadOnAFreshInstallRestoresSettingsTotalsAndRanking) {
    WriteLocalFiles();
    StartSignedIn();
    online.Click().SaveToCloudPopupShow();
    EXPECT_EQ(online.Title(), "Cloud Save");
    EXPECT_TRUE(online.Shown("BtnCloudOK"));
    // There is no Settle after this tap, so the next checks see the popup while the operation is
    // still under way.
    ASSERT_TRUE(online.menu.Tap("BtnCloudOK"));
    // Running: its texts, the loading indicator and no buttons; a second start is turned away.
    EXPECT_EQ(online.Title(), "Cloud Saving");
    EXPECT_EQ(online.Message(), "Saving Data to the cloud.");
    EXPECT_TRUE(online.Shown("CloudLoading"));
    EXPECT_FALSE(online.Shown("BtnCloudOK"));
    // The OK button is hidden while saving, so the second start is made by a direct call. The
    // count of 12 opens further down proves that it did not open the entries again.
    online.Cloud().CloudStart();
    online.Settle();

    EXPECT_EQ(online.Opened().size(), 12u);
    EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Succeeded);
    // A finished save has the same title as a finished load; only the message tells them apart.
    EXPECT_EQ(online.Title(), "Load Cloud OK");
    EXPECT_EQ(online.Message(), "Saved the cloud data.");
    EXPECT_FALSE(online.Shown("CloudLoading"));
    EXPECT_TRUE(online.Shown("CloudLoadMsg"));
    EXPECT_TRUE(online.Shown("BtnCloudOK"));
    EXPECT_TRUE(online.Shown("BtnCloudClose"));
    // The payload of a row has no date member, which is why the loaded rows below have the default
    // WDate.
    EXPECT_EQ(online.services->StoredText(CloudSave::EntryNames[2]),
              R"({"RescueCnt":10.0,"Score":10000.0,"MaxValue_":12,"CurrPlay":true})");
    // The totals in memory carry the menu's stock of 99.
    EXPECT_NE(online.services->StoredText(CloudSave::EntryNames[1]).find(R"("ItemUse1_":99)"), std::string::npos);
    const auto& meta = online.services->savedGames.at(CloudSave::EntryNames[0]);
    EXPECT_EQ(meta.description, "Saved game at 2026-03-14 12:00:00");
    // The scripted clock stands at noon, and 12 hours are 43,200,000 milliseconds.
    EXPECT_EQ(meta.playedTime.count(), 12 * 3600 * 1000) << "the time of day";
    EXPECT_EQ(online.CallsStartingWith("open"), 12) << "the second start did nothing";

    // OK after the outcome only hides the popup; Close resets the flags without a reload.
    ASSERT_TRUE(online.menu.Tap("BtnCloudOK"));
    EXPECT_FALSE(online.Shown("PopUpCloud"));
    EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Succeeded);
    online.Click().CloudPopupHide();
    online.Step(2);
    EXPECT_EQ(gameState.G_CloudFlag, CloudOperation::None);
    EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Idle);
    EXPECT_TRUE(online.scenesLoaded.empty()) << "no reload after a save";

    // A new install: no local data, a new run of the app.
    online.Restart();
    // The folder must be gone before Start, or the menu would read the old files and the load
    // would have nothing to prove.
    std::filesystem::remove_all(online.menu.DataPath());
    online.Start();
    // A score of 0 shows that no local ranking survived, so whatever is found after the load came
    // from the cloud.
    EXPECT_EQ(gameState.GameRankCurr[0].Score, 0);
    Load();
    EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Succeeded);
    EXPECT_EQ(online.Title(), "Load Cloud OK");
    EXPECT_EQ(online.Message(), "Loaded the cloud's data.");
    PlaySettingStru expectedSettings = StoredSettings();
    EXPECT_EQ(gameState.PlaySetting, expectedSettings);
    EXPECT_EQ(gameState.GamePlayTotal.Score_, 4321);
    EXPECT_EQ(gameState.GamePlayTotal.PlayRescueCount_, std::vector<double>(23, 2.0));
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(gameState.GameRankCurr[i].Score, StoredRanking()[i].Score);
        EXPECT_EQ(gameState.GameRankCurr[i].WDate, DateTime{}) << "the earliest date";
    }
    // The local files are written from memory.
    EXPECT_EQ(online.menu.Files().ReadPlaySetting().value, expectedSettings);
    const auto totalsFile = online.menu.Files().ReadGamePlayTotal().value;
    const auto rankFile = online.menu.Files().ReadRank().value;
    ASSERT_TRUE(totalsFile.has_value());
    ASSERT_TRUE(rankFile.has_value());
    EXPECT_EQ(totalsFile->Score_, 4321);
    // Row 3 has the score 10000 - 3 * 1000 = 7000; its date was dropped on the way through the
    // cloud.
    EXPECT_EQ(rankFile->at(3).Score, 7000);
    EXPECT_EQ(rankFile->at(3).WDate.ticks, 0);

    // OK only hides; Close reloads the menu, which shows the loaded data.
    ASSERT_TRUE(online.menu.Tap("BtnCloudOK"));
    EXPECT_TRUE(online.scenesLoaded.empty());
    // OK has just hidden the popup, so it is shown again by hand to reach its Close button while
    // the flags still hold the finished load.
    online.Cloud().PopUpCloud->SetShown(true);
    ASSERT_TRUE(online.menu.Tap("BtnCloudClose"));
    online.Step(2);
    EXPECT_EQ(online.scenesLoaded, std::vector<std::string>({"GameMenu"}));
    EXPECT_EQ(online.menu.Text("TopScore"), "10,000");
    EXPECT_EQ(gameState.G_CloudFlag, CloudOperation::None);
    EXPECT_TRUE(online.menu.LogLines().empty());
}

// Cloud records hold any 32-bit count: a stock at the limits is brought to what the game can use
// (one line per record), so a refill afterwards neither overflows nor writes a wrapped stock.
TEST_F(CloudSaveTest, ItemStockAtTheLimitsIsBoundedAndARefillStaysThere) {
    WriteLocalFiles();
    StartSignedIn();
    // Fills the cloud with good records first and then replaces two of them, so that the load can
    // reach its end and only the limits are under test.
    FillCloud();
    GamePlayInfoS totals = StoredTotals();
    totals.ItemUse1_ = std::numeric_limits<std::int32_t>::max();
    totals.ItemUse2_ = std::numeric_limits<std::int32_t>::min();
    online.services->StoreText(CloudSave::EntryNames[1], CloudPayload::Write(totals));
    GameRankInfo row = StoredRanking()[0];
    // A negative count in a ranking row is raised to 0, while the other members of the row, such
    // as its score, are kept.
    row.RescueCnt = -5;
    online.services->StoreText(CloudSave::EntryNames[2], CloudPayload::Write(row));
    Load();
    EXPECT_EQ(online.Title(), "Load Cloud OK");
    const std::int32_t limit = StoredRecordBounds::ItemStockLimit;
    EXPECT_EQ(gameState.GamePlayTotal.ItemUse1_, limit);
    EXPECT_EQ(gameState.GamePlayTotal.ItemUse2_, 0);
    EXPECT_EQ(gameState.GamePlayTotal.ItemUse3_, 0);
    EXPECT_EQ(gameState.GameRankCurr[0].RescueCnt, 0);
    EXPECT_EQ(gameState.GameRankCurr[0].Score, StoredRanking()[0].Score);
    // Both stocks out of range are reported together in one line for the totals record, so the
    // count is 1 and not 2.
    EXPECT_EQ(online.menu.LogCount("::CloudSave::OnSavedGameDataRead Error=ItemUse1_ 2147483647 is outside 0..9999, "
                                   "kept as 9999; ItemUse2_ -2147483648 is outside 0..9999, kept as 0"),
              1);
    EXPECT_EQ(online.menu.LogCount("::CloudSave::OnSavedGameDataRead Error=RescueCnt"), 1);

    // At the limit of 9999 the refill leaves the stock where it is, in memory and in the file. The
    // second item was raised to 0 by the load, so its refill shows the normal step from 0 to 1.
    ClsADMgr::instance->BtnBonus1Click(); // a refill tap at the limit
    EXPECT_EQ(gameState.GamePlayTotal.ItemUse1_, limit);
    EXPECT_EQ(online.menu.Files().ReadGamePlayTotal().value->ItemUse1_, limit);
    ClsADMgr::instance->BtnBonus2Click();
    EXPECT_EQ(online.menu.Files().ReadGamePlayTotal().value->ItemUse2_, 1);
}

// The names under which players' clouds already hold their saves: a change would lose them.
TEST(CloudSaveEntries, NamesAreTheLocalFilesNamesWithTheRankingRowNumbered) {
    const std::array<std::string, 12> expected = {
        "LcP5GkPse7db8mSgKct7h.icfg",    "Iop4RswS7XcBzq8Bmkd9Mgf.icfg",  "RgSz5lPeRhu8Lkv3ouNx5S01.icfg",
        "RgSz5lPeRhu8Lkv3ouNx5S02.icfg", "RgSz5lPeRhu8Lkv3ouNx5S03.icfg", "RgSz5lPeRhu8Lkv3ouNx5S04.icfg",
        "RgSz5lPeRhu8Lkv3ouNx5S05.icfg", "RgSz5lPeRhu8Lkv3ouNx5S06.icfg", "RgSz5lPeRhu8Lkv3ouNx5S07.icfg",
        "RgSz5lPeRhu8Lkv3ouNx5S08.icfg", "RgSz5lPeRhu8Lkv3ouNx5S09.icfg", "RgSz5lPeRhu8Lkv3ouNx5S10.icfg"};
    EXPECT_EQ(CloudSave::EntryNames, expected);
}

// Each missing local file takes one entry away from the save: 12 with both, 11 without settings,
// 10 without settings and totals. The test writes no ranking file, yet the ten row entries are
// opened in each case.
TEST(CloudSaveEntries, SettingsAndTotalsTakePartOnlyWithTheirLocalFiles) {
    struct Case {
        bool settings;
        bool totals;
        std::size_t opened;
        std::string first;
    };
    const Case cases[] = {{true, true, 12, CloudSave::EntryNames[0]},
                          {false, true, 11, CloudSave::EntryNames[1]},
                          {false, false, 10, CloudSave::EntryNames[2]}};
    for (const Case& c : cases) {
        // Every case needs its own menu, since files and opened entries of an earlier case would
        // spoil the counts.
        OnlineMenu run;
        GameState& gameState = run.gameState;
        if (c.settings) {
            run.menu.Files().WritePlaySetting(StoredSettings());
        }
        if (c.totals) {
            run.menu.Files().WriteGamePlayTotal(StoredTotals());
        }
        run.services->signedIn = true;
        run.Start();
        run.Click().SaveToCloudPopupShow();
        ASSERT_TRUE(run.menu.Tap("BtnCloudOK"));
        run.Settle();
        EXPECT_EQ(run.Opened().size(), c.opened);
        // The first opened name shows which entry was left out; the count alone would not.
        EXPECT_EQ(run.Opened().front(), c.first);
        EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Succeeded);
    }
}

// A cloud save looks for the local files on the disk: a settings save still queued on the writer
// thread is written first, so its entry is sent.
TEST_F(CloudSaveTest, ASaveFirstWritesTheQueuedFiles) {
    // The settings file is left out on purpose, so it can reach the disk only through the queued
    // save below.
    WriteLocalFiles(false, true);
    StartSignedIn();
    FileWriteQueue::Game().SetMode(FileWriteQueue::Mode::Background);
    // Holding the writer keeps the queued settings in the queue; without it the background thread
    // could write them before the check that the file does not exist yet.
    FileWriteQueue::Game().HoldForTests();
    ClsPlayMenu::FilePlaySettingSave(gameState);
    ASSERT_FALSE(Files::Exists(online.menu.Files().PathOf(SaveFiles::PlaySettingFile)));
    Save();
    // The queue is reached through a static call and not through the fixture, so its mode is put
    // back before the test ends.
    FileWriteQueue::Game().SetMode(FileWriteQueue::Mode::Inline);
    // Without the flush the save would find no settings file and open 11 entries, beginning with
    // the totals.
    EXPECT_EQ(online.Opened().size(), 12u);
    EXPECT_EQ(online.Opened().front(), CloudSave::EntryNames[0]);
    EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Succeeded);
}

// The popup stays open during the whole load. Its captions are compared before and after, so they
// must change without the popup being opened again or the menu being reloaded.
TEST_F(CloudSaveTest, ALoadThatSwitchesTheLanguageRecaptionsThePopupButtonsAtOnce) {
    StartSignedIn();
    gameState.PlaySetting.LangSelect = 1;
    // Lets the menu run a step with the changed language before the popup is opened.
    online.Step();
    FillCloud(); // English settings
    online.Click().LoadFromCloudPopupShow();
    EXPECT_EQ(Caption("BtnCloudOK"), "확인");
    EXPECT_EQ(Caption("BtnCloudClose"), "닫기");
    ASSERT_TRUE(online.menu.Tap("BtnCloudOK"));
    online.Settle();
    ASSERT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Succeeded);
    EXPECT_EQ(online.Message(), "Loaded the cloud's data.");
    EXPECT_EQ(Caption("BtnCloudOK"), "OK");
    EXPECT_EQ(Caption("BtnCloudClose"), "Close");
}

// A finished load shows what it brought at once, also when the popup is left with OK (which does
// not start the menu again): the best score, and the loaded language in the ranking rows' captions.
TEST_F(CloudSaveTest, AFinishedLoadShowsTheBestScoreAndTheLoadedLanguageAtOnce) {
    StartSignedIn();
    gameState.PlaySetting.LangSelect = 1;
    // Saving the settings brings the ranking captions to Korean. The check below makes sure of
    // that, or finding English after the load would prove nothing.
    online.Click().BtnSaveSetting();
    online.Step();
    // There is no local ranking yet, so the best score starts at 0 and can change only through the
    // load.
    ASSERT_EQ(online.menu.Text("TopScore"), "0");
    auto rowText = [this](const char* label) {
        return online.menu.Find("RankItemParent").FindOrThrow("1").FindOrThrow(label).GetComponent<Label>()->text;
    };
    ASSERT_EQ(rowText("txtScore"), "점수");
    FillCloud(); // English settings, a best score of 10,000
    Load();
    ASSERT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Succeeded);
    ASSERT_TRUE(online.menu.Tap("BtnCloudOK"));
    online.Step();
    // No scene was loaded, so the texts checked below were refreshed by the load itself and not by
    // a new start of the menu.
    EXPECT_TRUE(online.scenesLoaded.empty());
    EXPECT_EQ(online.menu.Text("TopScore"), "10,000");
    EXPECT_EQ(rowText("txtScore"), "Score");
    EXPECT_EQ(rowText("txtResque"), "Rescued");
    EXPECT_EQ(online.menu.Text("BestCaption"), "BEST SCORE");
    EXPECT_TRUE(online.menu.LogLines().empty());
}

// The first OK only signs in: one authenticate call and no entry opened. The confirmation stays on
// screen, and the player has to press OK a second time before anything is loaded.
TEST_F(CloudSaveTest, WithoutSignInOkStartsASignInAndTheSecondOkRuns) {
    WriteLocalFiles();
    online.Start();
    gameState.PlaySetting.LangSelect = 1;
    online.Click().LoadFromCloudPopupShow();
    EXPECT_EQ(online.Title(), "Cloud Load");
    // The two sentences of the Korean message are separated by exactly 19 spaces, and the
    // comparison includes them.
    EXPECT_EQ(online.Message(), std::string("클라우드의 게임 자료를 로드하시겠습니까?") + std::string(19, ' ') +
                                    "로드하면 현재 게임 자료가 클라우드의 자료로 변경됩니다.");
    ASSERT_TRUE(online.menu.Tap("BtnCloudOK"));
    online.Step(3);
    EXPECT_EQ(online.CallsStartingWith("authenticate"), 1);
    EXPECT_TRUE(online.Opened().empty());
    EXPECT_EQ(online.Title(), "Cloud Load") << "the confirmation stays";
    EXPECT_TRUE(online.Shown("BtnCloudOK"));
    EXPECT_TRUE(online.Shown("BtnCloudClose"));
    // Cloudflag must be false after the sign-in, with no operation running, so that the second OK
    // can start one.
    EXPECT_FALSE(online.Cloud().Cloudflag);
    EXPECT_EQ(gameState.G_UserID, "Tester");

    FillCloud();
    ASSERT_TRUE(online.menu.Tap("BtnCloudOK"));
    online.Settle();
    EXPECT_EQ(online.Opened().size(), 12u);
    EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Succeeded);
}

TEST_F(CloudSaveTest, FailedWriteAtEntryFiveKeepsEntriesOneToFourAndEndsWithTheError) {
    WriteLocalFiles();
    StartSignedIn();
    // The step count starts at 1, so the fifth commit belongs to EntryNames[4], the third ranking
    // row. Entries are written one after another, and what was committed before the failure is not
    // taken back.
    online.services->FailAt(Step::Commit, 5);
    Save();
    EXPECT_EQ(online.Opened().size(), 5u) << "the rest is not attempted";
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(online.services->savedGames.count(CloudSave::EntryNames[i])) << i;
    }
    EXPECT_FALSE(online.services->savedGames.count(CloudSave::EntryNames[4]));
    EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Failed);
    // A failed save uses the title of a failed load as well; the message names the saving.
    EXPECT_EQ(online.Title(), "Load Cloud Error");
    EXPECT_EQ(online.Message(), "An error saving the Data in the cloud.");
    EXPECT_TRUE(online.menu.LogLines().empty()) << "a failed status is an outcome, not a failure";
}

TEST_F(CloudSaveTest, TheOutcomeMarkOfAnEarlierOperationIsGoneFromTheNextConfirmation) {
    // The mark and the loading indicator share one spot of the popup.
    WriteLocalFiles();
    StartSignedIn();
    // A failed save leaves the mark on the popup, which is the state the loop below has to start
    // from.
    online.services->FailAt(Step::Commit, 2);
    Save();
    ASSERT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Failed);
    EXPECT_TRUE(online.Shown("CloudLoadMsg"));
    online.Click().CloudPopupHide();
    online.Step(2);
    // Both confirmations are tried in turn. The mark must be gone at the confirmation and while
    // running, and back at the end. Whether the operation succeeded is not checked here, only that
    // its mark is shown.
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "load");
        if (save) {
            online.Click().SaveToCloudPopupShow();
        } else {
            online.Click().LoadFromCloudPopupShow();
        }
        EXPECT_TRUE(online.Shown("BtnCloudOK"));
        EXPECT_FALSE(online.Shown("CloudLoadMsg")) << "the confirmation shows no outcome";
        ASSERT_TRUE(online.menu.Tap("BtnCloudOK"));
        EXPECT_TRUE(online.Shown("CloudLoading"));
        EXPECT_FALSE(online.Shown("CloudLoadMsg")) << "running shows only the loading indicator";
        online.Settle();
        EXPECT_TRUE(online.Shown("CloudLoadMsg"));
        // Closing and stepping clears the flags of this round, so the next round opens a
        // confirmation and not the last outcome.
        online.Click().CloudPopupHide();
        online.Step(2);
    }
}

// A load checks every entry before it changes anything: whatever step of whichever entry fails,
// the settings, totals and ranking stay as they were, in memory and in the files, the popup says
// the load failed (in the language the player had), and Close does not reload the menu.
TEST(CloudSaveLoads, AFailedLoadChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(ScriptedGameServices&)> fault;
        int logLines; // the failure's own line, if any
    };
    // Three cases fail in the service and leave no log line; three bring a payload that cannot be
    // used and leave one. FailAt and ThrowAt count from 1, while EntryNames counts from 0: index 5
    // is the fourth ranking row, 2 + 3, and index 11 the last.
    const Case cases[] = {
        {"read answered with an error at entry 7", [](auto& s) { s.FailAt(Step::Read, 7); }, 0},
        {"open answered with an error at entry 3", [](auto& s) { s.FailAt(Step::Open, 3); }, 0},
        {"open request refused at entry 12", [](auto& s) { s.ThrowAt(Step::Open, 12); }, 0},
        {"damaged fourth ranking row",
         [](auto& s) { s.StoreText(CloudSave::EntryNames[5], R"({"RescueCnt":4,"Score":)"); }, 1},
        {"last ranking row not an object", [](auto& s) { s.StoreText(CloudSave::EntryNames[11], "[]"); }, 1},
        {"totals with a short rescue array",
         [](auto& s) { s.StoreText(CloudSave::EntryNames[1], R"({"PlayRescueCount_":[1]})"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineMenu run;
        GameState& gameState = run.gameState;
        // The local data differs from the cloud in language, score and ranking, so that even a
        // partly applied load would show up in the comparisons.
        PlaySettingStru korean = StoredSettings();
        korean.LangSelect = 1;
        run.menu.Files().WritePlaySetting(korean);
        GamePlayInfoS localTotals = StoredTotals();
        localTotals.Score_ = 55;
        run.menu.Files().WriteGamePlayTotal(localTotals);
        std::vector<GameRankInfo> localRanking(10, GameRankInfo(3, 30, 2, false, MenuHarness::At(2026, 2, 1, 9, 0, 0)));
        run.menu.Files().WriteRank(localRanking);
        run.services->signedIn = true;
        gameState.PlaySetting = korean;
        run.Start();
        // Taken after Start, because the start itself changes the state, such as the item stock,
        // and that must not be mistaken for an effect of the load.
        const auto settingsBefore = gameState.PlaySetting;
        const auto totalsBefore = gameState.GamePlayTotal;
        const auto rankingBefore = gameState.GameRankCurr;
        const auto filesBefore = FolderBytes(run.menu.DataPath());
        // A whole cloud of another player's data, English, with one fault.
        run.services->StoreText(CloudSave::EntryNames[0], CloudPayload::Write(StoredSettings()));
        run.services->StoreText(CloudSave::EntryNames[1], CloudPayload::Write(StoredTotals()));
        for (std::size_t i = 0; i < 10; ++i) {
            run.services->StoreText(CloudSave::EntryNames[2 + i], CloudPayload::Write(StoredRanking()[i]));
        }
        // The fault goes in last; filling the cloud afterwards would replace a damaged payload
        // with a good one.
        c.fault(*run.services);
        const std::size_t logBefore = run.menu.LogLines().size();

        run.Click().LoadFromCloudPopupShow();
        ASSERT_TRUE(run.menu.Tap("BtnCloudOK"));
        run.Settle();
        EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Failed);
        EXPECT_EQ(run.Title(), "Load Cloud Error");
        // In every case the English settings are entry 0 and come before the entry at fault. The
        // Korean message therefore shows that settings already read were not applied.
        EXPECT_EQ(run.Message(), "클라우드의 자료를 로드하던중 오류가 발생했습니다.") << "the player's language";
        EXPECT_EQ(gameState.PlaySetting, settingsBefore);
        EXPECT_EQ(gameState.GamePlayTotal, totalsBefore);
        EXPECT_EQ(gameState.GameRankCurr, rankingBefore);
        EXPECT_EQ(FolderBytes(run.menu.DataPath()), filesBefore) << "no file written";
        EXPECT_EQ(run.menu.LogLines().size() - logBefore, static_cast<std::size_t>(c.logLines));
        EXPECT_FALSE(run.Cloud().Cloudflag);
        run.Click().CloudPopupHide();
        run.Step(2);
        EXPECT_TRUE(run.scenesLoaded.empty()) << "no reload after a failed load";
    }
}

// The third request to open an entry is refused outright instead of being answered with an error.
// It still counts among the opened ones, so the list has 3 names, and the save ends as failed like
// any other.
TEST_F(CloudSaveTest, ARefusedOpenRequestEndsTheOperationWithoutALogLine) {
    WriteLocalFiles();
    StartSignedIn();
    online.services->ThrowAt(Step::Open, 3);
    Save();
    EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Failed);
    EXPECT_EQ(online.Opened().size(), 3u);
    EXPECT_TRUE(online.menu.LogLines().empty());
    EXPECT_FALSE(online.Cloud().Cloudflag);
}

// One entry of a good cloud is replaced in each case. A payload that lacks members still loads,
// but a wrong type, a wrong array length, a level out of range or a value that is not an object
// fails the load with one log line.
TEST(CloudSavePayloads, MalformedPayloadsEndInTheErrorOrAUsableRecordAndTheMenuCarriesOn) {
    struct Case {
        const char* name;
        std::size_t entry; // index into EntryNames
        std::string payload;
        bool loads;
    };
    // Builds an array of 50,001 numbers, the first 0 and then 50,000 times 1, to try a length far
    // above the 23 entries that are accepted.
    std::string huge = R"({"PlayRescueCount_":[0)";
    for (int i = 0; i < 50000; ++i) {
        huge += ",1";
    }
    huge += "]}";
    const Case cases[] = {
        {"wrong_type", 0, R"({"FirstGame":"yes"})", false},
        {"missing_members", 1, R"({"Score_":12})", true},
        {"rescue_22", 1, R"({"PlayRescueCount_":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]})", false},
        {"huge_array", 1, huge, false},
        {"level_99", 5, R"({"Score":5,"MaxValue_":99})", false},
        {"never_saved", 7, "", true},
        {"not_an_object", 11, "[]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineMenu run;
        GameState& gameState = run.gameState;
        run.services->signedIn = true;
        run.Start();
        run.services->StoreText(CloudSave::EntryNames[0], CloudPayload::Write(StoredSettings()));
        run.services->StoreText(CloudSave::EntryNames[1], CloudPayload::Write(StoredTotals()));
        for (std::size_t i = 0; i < 10; ++i) {
            run.services->StoreText(CloudSave::EntryNames[2 + i], CloudPayload::Write(StoredRanking()[i]));
        }
        // Replaces the good payload stored just above, so exactly one entry is unusual.
        run.services->StoreText(CloudSave::EntryNames[c.entry], c.payload);
        run.Click().LoadFromCloudPopupShow();
        ASSERT_TRUE(run.menu.Tap("BtnCloudOK"));
        run.Settle();
        EXPECT_EQ(gameState.G_CloudFlagSub, c.loads ? CloudOutcome::Succeeded : CloudOutcome::Failed);
        EXPECT_EQ(run.menu.LogCount("CloudSave::OnSavedGameDataRead Error="), c.loads ? 0 : 1);
        // Whether the load failed or succeeded, the totals in memory must keep an array of 23
        // entries. This includes the case whose payload has only a score and no array at all.
        ASSERT_TRUE(gameState.GamePlayTotal.PlayRescueCount_.has_value());
        EXPECT_EQ(gameState.GamePlayTotal.PlayRescueCount_->size(), 23u);
        // The menu comes back with what was loaded and its ranking opens.
        run.Click().CloudPopupHide();
        run.Step(3);
        run.Click().BtnRankingClick();
        run.Step(3);
        EXPECT_TRUE(run.Shown("PopUPRanking"));
        // Counts the error lines of the whole run, so a menu that stumbles over the loaded record
        // after the reload, or when the ranking opens, fails the test.
        EXPECT_EQ(run.menu.LogCount("Error="), c.loads ? 0 : 1) << "no failure after the load's own";
    }
}

} // namespace
