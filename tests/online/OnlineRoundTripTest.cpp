// The player's whole round on the real menu with the folder-as-cloud client: sign in through the
// cloud popup, report the best score and open the leaderboard screen, save to the cloud, lose
// the local data, load it back in a new run.

#include "app/OnlineWiring.h"
#include "online/CloudSave.h"
#include "online/GameGoogleManager.h"
#include "online/LocalGameServices.h"
#include "platform/net/GameServicesClient.h"
#include "screens/ClsMenuClick.h"
#include "screens/LocalLeaderboardScreen.h"
#include "screens/MenuHarness.h"
#include "state/GameState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

std::shared_ptr<LocalGameServices> InstallCloud(MenuHarness& menu) {
    LocalGameServices::Settings settings;
    settings.cloudDirectory = LocalGameServices::DefaultCloudDirectory(menu.Harness().DataDirectory().string());
    settings.playerName = "Mina";
    settings.deviceName = "desk";
    settings.leaderboardId = "zoodrop_top_score";
    settings.showLeaderboard = OnlineWiring::LeaderboardScreen();
    auto client = std::make_shared<LocalGameServices>(settings);
    GameServicesClient::Install(menu.GetEngine(), client);
    return client;
}

ClsMenuClick& Click(MenuHarness& menu) { return *menu.Find("ClsPlayMenu").GetComponent<ClsMenuClick>(); }

TEST(OnlineRoundTrip, SignInReportSaveLoseTheDataAndLoadItBack) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    std::vector<GameRankInfo> rows(10, GameRankInfo(0, 0, 0, false, MenuHarness::At(2026, 1, 1, 0, 0, 0)));
    rows[0] = GameRankInfo(31, 15230, 13, false, MenuHarness::At(2026, 3, 1, 10, 0, 0));
    rows[1] = GameRankInfo(12, 2100, 9, false, MenuHarness::At(2026, 3, 2, 10, 0, 0));
    menu.Files().WriteRank(rows);
    gameState.PlaySetting = {false, false, false, false, true, 1, 1};
    menu.Files().WritePlaySetting(gameState.PlaySetting);
    InstallCloud(menu);
    menu.StartMenu();
    menu.Harness().StepFrames(2);

    // Save while signed out: OK signs in, the second OK saves.
    Click(menu).SaveToCloudPopupShow();
    ASSERT_TRUE(menu.Tap("BtnCloudOK"));
    menu.Harness().StepFrames(3);
    EXPECT_EQ(gameState.G_UserID, "Mina");
    EXPECT_EQ(menu.Text("userid"), "id=Mina");
    ASSERT_TRUE(menu.Tap("BtnCloudOK"));
    menu.Harness().StepFrames(60);
    EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Succeeded);
    EXPECT_EQ(menu.Text("txtTitle"), "Load Cloud OK");
    Click(menu).CloudPopupHide();
    menu.Harness().StepFrames(2);

    // The ranking button reports the best score; the leaderboard screen lists it.
    Click(menu).BtnRankingClick();
    menu.Harness().StepFrames(4);
    EXPECT_EQ(gameState.G_leaderboard_score, 15230);
    ASSERT_TRUE(menu.Tap("BtnLeaderBoard"));
    SceneObject& screen = menu.Find(LocalLeaderboardScreen::ObjectName);
    EXPECT_EQ(screen.FindOrThrow("Row1").FindOrThrow("Score").GetComponent<Label>()->text, "15,230");
    EXPECT_NE(screen.FindOrThrow("Row1").Find("Mine"), nullptr);

    // A new run after the local data folder was deleted: the cloud folder beside it remains.
    menu.Restart();
    std::filesystem::remove_all(menu.DataPath());
    InstallCloud(menu);
    menu.StartMenu();
    menu.Harness().StepFrames(2);
    EXPECT_EQ(menu.Text("TopScore"), "0");
    Click(menu).LoadFromCloudPopupShow();
    ASSERT_TRUE(menu.Tap("BtnCloudOK")); // signs in
    menu.Harness().StepFrames(3);
    ASSERT_TRUE(menu.Tap("BtnCloudOK"));
    menu.Harness().StepFrames(60);
    EXPECT_EQ(gameState.G_CloudFlagSub, CloudOutcome::Succeeded);
    ASSERT_TRUE(menu.Tap("BtnCloudClose"));
    menu.Harness().StepFrames(3);
    EXPECT_EQ(menu.Text("TopScore"), "15,230") << "the reloaded menu shows the loaded ranking";
    EXPECT_EQ(gameState.PlaySetting.LangSelect, 1);
    EXPECT_TRUE(gameState.PlaySetting.IsUseTurningFource);
    const auto rankFile = menu.Files().ReadRank().value;
    ASSERT_TRUE(rankFile.has_value());
    EXPECT_EQ(rankFile->at(1).Score, 2100);
    EXPECT_TRUE(menu.LogLines().empty());
    GameServicesClient::Uninstall();
}

} // namespace
