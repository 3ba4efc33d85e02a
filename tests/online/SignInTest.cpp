// Sign-in and the online leaderboard on the real menu scene with a scripted client: the ranking
// button's calls, the report sent once, the leaderboard button, the sign-in texts, and the
// manager's life across scenes.

#include "app/OnlineWiring.h"
#include "online/LocalGameServices.h"
#include "online/OnlineMenu.h"
#include "screens/ClsPlayMenu.h"
#include "screens/LocalLeaderboardScreen.h"
#include "state/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using Step = ScriptedGameServices::Step;

// The signed-in state, failures and delays are scripted on online.services, then the menu is
// driven and the recorded calls are compared with the texts in gameState. GoogleTest builds a new
// fixture for each test, so no call or score carries over. gameState refers into online and
// therefore has to be declared after it.
struct SignInTest : ::testing::Test {
    OnlineMenu online;
    GameState& gameState = online.gameState;
    // Four frames leave room for two answers in a row: the sign-in refresh and the score report
    // that follows it.
    void OpenRanking() {
        online.Click().BtnRankingClick();
        online.Step(4);
    }
};

TEST_F(SignInTest, ClientIsPreparedOnceForTheWholeRun) {
    online.Start();
    // Loading the menu again creates a second manager, which must not prepare the client again.
    // The whole call list is compared below, so even one repeated "configure" would fail the test.
    online.menu.GetEngine().LoadScene("GameMenu");
    online.Step(3);
    EXPECT_EQ(online.services->calls,
              std::vector<std::string>({"configure saved=1", "initialize debug=1", "activate"}));
    EXPECT_TRUE(online.services->active);
    ASSERT_TRUE(GameGoogleManager::instance);
    EXPECT_TRUE(GameGoogleManager::instance->Owner().KeepsAcrossScenes());
    // The reloaded menu's own copy gave way to the first one.
    int managers = 0;
    // Both trees are counted because an object kept across scenes hangs under the survivor root,
    // while a surplus copy would appear under the scene root. IsAlive leaves out a copy that is
    // destroyed but still in the tree.
    online.menu.GetEngine().SceneRoot().Visit(
        [&](SceneObject& o) { managers += o.Name() == "GameGoogleManager" && o.IsAlive() ? 1 : 0; });
    online.menu.GetEngine().SurvivorRoot().Visit(
        [&](SceneObject& o) { managers += o.Name() == "GameGoogleManager" && o.IsAlive() ? 1 : 0; });
    EXPECT_EQ(managers, 1);
}

TEST_F(SignInTest, RankingButtonReportsTheBestScoreOnceWhenSignedIn) {
    online.services->signedIn = true;
    online.Start();
    gameState.G_Top_score = 1200;
    OpenRanking();
    EXPECT_EQ(online.CallsStartingWith("authenticate"), 1) << "a signed-in player is refreshed";
    // The best score of 1200 differs from the 0 on record, so a report is due. Its success stores
    // 1200 in G_leaderboard_score, which is what makes the second opening below silent.
    EXPECT_EQ(online.CallsStartingWith("report 1200 zoodrop_top_score"), 1);
    EXPECT_EQ(gameState.G_leaderboard_score, 1200);
    EXPECT_NE(gameState.G_msg.find(" ReportScore Success"), std::string::npos);
    EXPECT_EQ(gameState.G_UserID, "Tester");
    EXPECT_EQ(online.menu.Text("userid"), "id=Tester");

    OpenRanking();
    EXPECT_EQ(online.CallsStartingWith("report"), 1) << "the same score is not reported twice";
    EXPECT_EQ(gameState.G_leaderboard_score, 1200);
}

// Opening the ranking must not bring up a sign-in by itself; that is left to the leaderboard
// button. The score stays unreported, with G_leaderboard_score at 0, so it is still due later.
TEST_F(SignInTest, RankingButtonSignedOutStartsNoSignInAndSendsNoReport) {
    online.Start();
    gameState.G_Top_score = 1200;
    OpenRanking();
    EXPECT_EQ(online.CallsStartingWith("authenticate"), 0);
    EXPECT_EQ(online.CallsStartingWith("report"), 0);
    EXPECT_EQ(gameState.G_leaderboard_score, 0);
}

TEST_F(SignInTest, AFailedReportOnlyMarksTheTraceAndTheNextOpeningTriesAgain) {
    online.services->signedIn = true;
    // Only the first report fails; the second opening gets through.
    online.services->FailAt(Step::ReportScore, 1);
    online.Start();
    gameState.G_Top_score = 700;
    OpenRanking();
    EXPECT_NE(gameState.G_msg.find(" ReportScore Fail"), std::string::npos);
    // The record must not move on a failure. If it became 700 here, the next opening would take
    // the score as reported and never send it.
    EXPECT_EQ(gameState.G_leaderboard_score, 0);
    OpenRanking();
    // The count covers both openings: the failed report and the successful one.
    EXPECT_EQ(online.CallsStartingWith("report 700"), 2);
    EXPECT_EQ(gameState.G_leaderboard_score, 700);
}

TEST_F(SignInTest, SignInFailureShowsTheClientsTextAfterThePrefix) {
    online.services->signedIn = true; // the check passes, the refresh fails
    online.services->signInSucceeds = false;
    online.services->signInError = "network down";
    online.Start();
    online.menu.Find("ClsPlayMenu").GetComponent<ClsPlayMenu>()->googleLogin();
    online.Step(3);
    // The error goes into the same field as the player's name, so the user card shows it after
    // "id=" with no display of its own.
    EXPECT_EQ(gameState.G_UserID, "googleLogin Fail =network down");
    EXPECT_EQ(online.menu.Text("userid"), "id=googleLogin Fail =network down");
    // Signing out replaces the old error text as well and ends the client's session.
    GameGoogleManager::instance->SignOut();
    EXPECT_EQ(gameState.G_UserID, "Not UserID");
    EXPECT_FALSE(online.services->signedIn);
}

TEST_F(SignInTest, LeaderboardScoreIsThePlayersOwnEntryOrZero) {
    online.services->signedIn = true;
    online.Start();
    using Entry = GameServicesClient::ScoreEntry;
    // The player's own entry stands second, so taking the first or the highest score would give
    // 9000 instead of 1500.
    online.services->scores = {Entry{"someone", "Someone", 9000, "9,000", 1},
                               Entry{"player-1", "Tester", 1500, "1,500", 2}};
    GameGoogleManager::instance->LoadLeaderBoardScore();
    EXPECT_EQ(gameState.G_leaderboard_score, 0) << "kept until the answer arrives";
    online.Step(2);
    EXPECT_EQ(gameState.G_leaderboard_score, 1500);
    online.services->scores = {Entry{"someone", "Someone", 9000, "9,000", 1}};
    // The player is missing from this answer: the 1500 from before must fall to 0, not linger as
    // if it were still on the board.
    GameGoogleManager::instance->LoadLeaderBoardScore();
    online.Step(2);
    EXPECT_EQ(gameState.G_leaderboard_score, 0);
}

TEST_F(SignInTest, LeaderboardButtonSignsInFirstAndShowsOnlyOnSuccess) {
    online.Start();
    gameState.G_Top_score = 1200;
    online.services->signInSucceeds = false;
    // The popup is shown directly, not through BtnRankingClick, so the calls counted below come
    // from the leaderboard button alone.
    online.menu.Find("PopUPRanking").SetShown(true);
    ASSERT_TRUE(online.menu.Tap("BtnLeaderBoard"));
    online.Step(3);
    EXPECT_EQ(online.CallsStartingWith("authenticate simple"), 1);
    EXPECT_EQ(online.services->leaderboardShown, 0);
    // The trace holds the 0 on record, the best score of 1200 and the signed-in state at the tap.
    // No "Show Start" follows, as the failed sign-in ends the attempt.
    EXPECT_EQ(gameState.G_msg, ":: Score=0,1200, authenticated=False");
    EXPECT_EQ(online.menu.EffectsPlayed().back(), "AClipPop");

    online.services->signInSucceeds = true;
    ASSERT_TRUE(online.menu.Tap("BtnLeaderBoard"));
    online.Step(3);
    EXPECT_EQ(online.services->leaderboardShown, 1);
    ASSERT_TRUE(online.menu.Tap("BtnLeaderBoard"));
    // No frame is stepped between the tap and this check, so a signed-in player's board must open
    // within the tap itself.
    EXPECT_EQ(online.services->leaderboardShown, 2) << "signed in: shown at once";
    EXPECT_NE(gameState.G_msg.find(", authenticated=TrueShow Start"), std::string::npos);
}

// Every visit to the leaderboard adds to the services' trace: it keeps its newest part only,
// and the menu's trace line stays inside the user card.
TEST_F(SignInTest, TheServicesTraceKeepsItsNewestPartOnly) {
    online.services->signedIn = true;
    online.Start();
    gameState.G_Top_score = 3402;
    online.menu.Find("PopUPRanking").SetShown(true);
    // One visit adds ":: Score=0,3402, authenticated=TrueShow Start", 45 characters, so forty
    // visits would reach about 1,800 if nothing were cut.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(online.menu.Tap("BtnLeaderBoard"));
        online.Step(1);
    }
    EXPECT_LE(gameState.G_msg.size(), GameGoogleManager::MsgKept);
    // The lower bound shows that the trace is trimmed and not emptied. Its margin of 60 is more
    // than one visit's 45 characters, so cutting at whole visits would pass too.
    EXPECT_GE(gameState.G_msg.size(), GameGoogleManager::MsgKept - 60);
    EXPECT_TRUE(gameState.G_msg.ends_with(":: Score=0,3402, authenticated=TrueShow Start")) << gameState.G_msg;
}

// Right after a game the leaderboard must hold its score: the board is shown only once the
// report sent by the ranking popup (or by the leaderboard button's own sign-in) has its answer.
TEST_F(SignInTest, TheLeaderboardWaitsForTheReportThatIsOnItsWay) {
    online.services->signedIn = true;
    // Each answer is held back four frames, which keeps the report open while the button is
    // tapped.
    online.services->delayFrames = 4;
    online.Start();
    gameState.G_Top_score = 1200;
    // Called directly because OpenRanking would step four frames and let answers in before the
    // tap.
    online.Click().BtnRankingClick();
    online.menu.Find("PopUPRanking").SetShown(true);
    ASSERT_TRUE(online.menu.Tap("BtnLeaderBoard"));
    EXPECT_EQ(online.services->leaderboardShown, 0) << "the report is not answered yet";
    // The refresh and the report take about four frames each; twelve cover both with some to
    // spare.
    online.Step(12);
    EXPECT_EQ(online.services->leaderboardShown, 1);
    EXPECT_EQ(gameState.G_leaderboard_score, 1200);
    // The calls are recorded in order, so their positions show which came first. If the report
    // were missing, find would return the end of the list, which is not before anything, and the
    // comparison would fail.
    const auto report =
        std::find(online.services->calls.begin(), online.services->calls.end(), "report 1200 zoodrop_top_score");
    const auto show = std::find(online.services->calls.begin(), online.services->calls.end(), "show leaderboard");
    EXPECT_LT(report, show);
}

TEST(LeaderboardAfterAGame, ASignInByTheLeaderboardButtonReportsFirstSoTheScoreIsOnTheBoard) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    LocalGameServices::Settings settings;
    settings.cloudDirectory = menu.Harness().DataDirectory().string() + "/Cloud";
    settings.playerName = "You";
    settings.deviceName = "test";
    settings.leaderboardId = "zoodrop_top_score";
    settings.showLeaderboard = OnlineWiring::LeaderboardScreen();
    // The client has to be in place before StartMenu, because the menu prepares it while starting.
    GameServicesClient::Install(menu.GetEngine(), std::make_shared<LocalGameServices>(settings));
    menu.StartMenu();
    menu.Harness().StepFrames(3);
    // Set after the first frames, so nothing done at the start can replace them. As 1296 and 0
    // differ, a report is due as soon as the player is signed in.
    gameState.G_Top_score = 1296;
    gameState.G_leaderboard_score = 0;
    menu.Find("ClsPlayMenu").GetComponent<ClsMenuClick>()->BtnRankingClick(); // signed out: no report
    menu.Harness().StepFrames(3);
    // This one tap starts the whole chain: sign in, report 1296, wait for the answer, then show
    // the board. Showing it straight after the sign-in would give an empty list.
    ASSERT_TRUE(menu.Tap("BtnLeaderBoard"));
    menu.Harness().StepFrames(6);
    SceneObject& screen = menu.Find(LocalLeaderboardScreen::ObjectName);
    EXPECT_EQ(screen.Find("Empty"), nullptr) << "not \"No scores yet\" after a game";
    EXPECT_EQ(screen.FindOrThrow("Row1").FindOrThrow("Score").GetComponent<Label>()->text, "1,296");
    GameServicesClient::Uninstall();
}

// The folder-as-cloud client draws its own leaderboard screen: in the game's language, not the
// device's (the harness's device speaks English).
TEST(LeaderboardLanguage, TheLeaderboardScreenSpeaksTheGamesLanguage) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    LocalGameServices::Settings settings;
    settings.cloudDirectory = menu.Harness().DataDirectory().string() + "/Cloud";
    settings.playerName = "You";
    settings.deviceName = "test";
    settings.leaderboardId = "lb";
    settings.showLeaderboard = OnlineWiring::LeaderboardScreen();
    GameServicesClient::Install(menu.GetEngine(), std::make_shared<LocalGameServices>(settings));
    menu.StartMenu();
    menu.Harness().StepFrames(3);
    // Korean, English and Korean again within one run: a screen that kept the language of its
    // first opening would fail the second row, and one that changed only once would fail the
    // third.
    const struct {
        int langSelect;
        const char* title;
        const char* close;
    } cases[] = {{1, "리더보드", "닫기"}, {0, "Leaderboard", "Close"}, {1, "리더보드", "닫기"}};
    for (const auto& c : cases) {
        // Changed in memory only, with no file written and no scene reloaded, so the screen must
        // read the setting when it opens.
        gameState.PlaySetting.LangSelect = c.langSelect;
        menu.Find("PopUPRanking").SetShown(true);
        ASSERT_TRUE(menu.Tap("BtnLeaderBoard"));
        menu.Harness().StepFrames(3);
        SceneObject& screen = menu.Find(LocalLeaderboardScreen::ObjectName);
        EXPECT_EQ(screen.FindOrThrow("Title").GetComponent<Label>()->text, c.title) << c.langSelect;
        EXPECT_EQ(screen.FindOrThrow("BtnClose").FindOrThrow("Text").GetComponent<Label>()->text, c.close);
        // The old screen has to be gone before the next pass, or Find could return it with the
        // previous language's texts. The frame after closing lets the removal take effect.
        LocalLeaderboardScreen::Close(menu.GetEngine());
        menu.Harness().StepFrames(1);
    }
    GameServicesClient::Uninstall();
}

// Halves round to the even neighbour: 2.5 gives 2 but 3.5 gives 4. A double holds -2^63 exactly
// and that is the smallest 64-bit integer, so it converts, while +2^63 is one more than the
// largest and throws, as does NaN.
TEST(GameGoogleManagerForms, ScoreConversionAndNumberTexts) {
    EXPECT_EQ(GameGoogleManager::ScoreToReport(1200), 1200);
    EXPECT_EQ(GameGoogleManager::ScoreToReport(2.5), 2);
    EXPECT_EQ(GameGoogleManager::ScoreToReport(3.5), 4);
    EXPECT_EQ(GameGoogleManager::ScoreToReport(-2.5), -2);
    EXPECT_EQ(GameGoogleManager::ScoreToReport(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(GameGoogleManager::ScoreToReport(9223372036854775808.0), std::overflow_error);
    EXPECT_THROW(GameGoogleManager::ScoreToReport(std::nan("")), std::overflow_error);
    EXPECT_EQ(GameGoogleManager::GeneralNumber(1200), "1200");
    EXPECT_EQ(GameGoogleManager::GeneralNumber(1234.5), "1234.5");
    EXPECT_EQ(GameGoogleManager::GeneralNumber(0.1), "0.1");
    // The general format keeps whole numbers up to 15 digits and small fractions down to
    // 0.0001 plain; beyond them it turns scientific with a signed two-digit exponent.
    const std::pair<double, const char*> general[] = {
        {0, "0"},
        {-0.0, "0"},
        {1000000, "1000000"},
        {-20000000, "-20000000"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1234567890123456, "1234567890123456"},
        {12345678901234567890.0, "1.2345678901234567E+19"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1e100, "1E+100"},
    };
    // Size alone does not choose the form: 1e15 turns scientific, yet 1234567890123456, of the
    // same magnitude, stays plain because it needs all 16 of its digits. Negative zero loses its
    // sign.
    for (const auto& [value, text] : general) {
        EXPECT_EQ(GameGoogleManager::GeneralNumber(value), text) << value;
    }
    // Grouping commas are dropped, so "1,500" reads as 1500. Empty text and trailing words throw,
    // so a broken score is not mistaken for 0 or 12.
    EXPECT_EQ(GameGoogleManager::ParseScore("1,500"), 1500);
    EXPECT_EQ(GameGoogleManager::ParseScore("42"), 42);
    EXPECT_THROW(GameGoogleManager::ParseScore(""), std::invalid_argument);
    EXPECT_THROW(GameGoogleManager::ParseScore("12 points"), std::invalid_argument);
}

} // namespace
