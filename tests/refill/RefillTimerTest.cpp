// The refill panels and their cool-down timers: a grant and its countdown, a refused tap, the
// game-clock tick, the wall-clock corrections after the background and after a restart (also
// with the clock set back, bounded by the cool-down, and with a short save time), the saves at pause and quit, and
// fallbacks for bad timer files and a missing panel.

#include "platform/engine/Image.h"
#include "refill/ClsAD.h"
#include "refill/ClsADMgr.h"
#include "screens/MenuHarness.h"
#include "state/GameState.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

float Rest(const GameState& gameState, int kind) {
    return gameState.ADInfo.at(static_cast<std::size_t>(kind)).timeRest_;
}

class RefillTimers : public ::testing::Test {
protected:
    MenuHarness menu;
    GameState& gameState = menu.gameState;

    // A failed ASSERT returns from this helper only; the calling test goes on.
    void OpenShop() { ASSERT_TRUE(menu.Tap("BtnShop")); }
    // Panel "TADItem<i>" shows kind i + 1.
    std::string Countdown(int kind) { return Panel(kind).FindOrThrow("txttimeRest_").GetComponent<Label>()->text; }
    // The fill is the share of the cool-down still left: 0 when ready, 1 at the full 900 s.
    float Bar(int kind) { return Panel(kind).FindOrThrow("ImgRestTime").GetComponent<Image>()->fillAmount; }
    // Kind 0 must not be passed: it would look up "TADItem-1".
    SceneObject& Panel(int kind) { return menu.Find("TADItem" + std::to_string(kind - 1)); }
    bool TapPanel(int kind) { return menu.Tap("TADItem" + std::to_string(kind - 1)); }

    // Quits the app with `restOfKind2` seconds left on kind 2, then starts it again `later` s on.
    void QuitAndRestartAfter(float restOfKind2, double later) {
        menu.StartMenu();
        gameState.ADInfo.at(2).timeRest_ = restOfKind2;
        menu.GetEngine().NotifyQuit();
        menu.Restart();
        menu.AdvanceWall(later);
        menu.StartMenu();
    }
};

TEST_F(RefillTimers, FreshInstallHasFourReadyPanelsWithTheirTexts) {
    menu.StartMenu();
    EXPECT_EQ(Rest(gameState, 0), 900);
    for (int kind = 1; kind <= 4; ++kind) {
        EXPECT_EQ(Rest(gameState, kind), 0);
        EXPECT_EQ(gameState.ADInfo.at(static_cast<std::size_t>(kind)).timeStd_, 900);
    }
    OpenShop();
    for (int kind = 1; kind <= 4; ++kind) {
        EXPECT_EQ(Countdown(kind), "");
        EXPECT_EQ(Bar(kind), 0);
    }
    EXPECT_EQ(Panel(1).FindOrThrow("txtTitle_").GetComponent<Label>()->text, "Next Animal Change");
    EXPECT_EQ(Panel(4).FindOrThrow("txtDesc_").GetComponent<Label>()->text, "Adjacency Cells Animals with Exchange ");
    EXPECT_TRUE(menu.LogLines().empty());
}

TEST_F(RefillTimers, GrantAddsOneItemSavesTheStockAndStartsTheCountdown) {
    menu.StartMenu();
    OpenShop();
    menu.Audio().effects.clear();
    ASSERT_TRUE(TapPanel(2));

    EXPECT_EQ(menu.EffectsPlayed(), std::vector<std::string>{"AClipBtn"});
    EXPECT_EQ(gameState.GamePlayTotal.ItemUse2_, 100);
    EXPECT_EQ(menu.Text("txtBonus2"), "100");
    EXPECT_EQ(menu.Files().ReadGamePlayTotal().value->ItemUse2_, 100) << "the stock is saved at the grant";
    EXPECT_EQ(menu.Files().ReadADInfo().outcome, SaveFiles::Outcome::Missing) << "the timers are not";
    EXPECT_EQ(Rest(gameState, 2), 900);

    menu.Harness().StepSeconds(1.0);
    EXPECT_EQ(Countdown(2), "14M 59S");
    EXPECT_NEAR(Bar(2), 899.0f / 900, 0.002);
    menu.Harness().StepSeconds(1.0);
    EXPECT_EQ(Countdown(2), "14M 58S");
    EXPECT_EQ(Countdown(1), "");
}

TEST_F(RefillTimers, TapOnACoolingPanelIsRefused) {
    menu.StartMenu();
    OpenShop();
    ASSERT_TRUE(TapPanel(3));
    const float rest = Rest(gameState, 3);
    menu.Audio().effects.clear();
    ASSERT_TRUE(TapPanel(3));
    EXPECT_EQ(menu.EffectsPlayed(), std::vector<std::string>{"AClipLose"});
    EXPECT_EQ(gameState.GamePlayTotal.ItemUse3_, 100);
    EXPECT_EQ(Rest(gameState, 3), rest);
}

TEST_F(RefillTimers, TheTickRunsOnTheGameClockInEveryScene) {
    menu.StartMenu();
    gameState.ADInfo.at(1).timeRest_ = 100;
    ASSERT_TRUE(menu.Tap("BtnPlayStart"));
    menu.Harness().StepSeconds(30);
    EXPECT_NEAR(Rest(gameState, 1), 70, 0.6);
    EXPECT_NEAR(Rest(gameState, 0), 900 - 30, 0.6) << "row 0 runs down with the others";
}

TEST_F(RefillTimers, TenMinutesInTheBackgroundShortenEveryRunningCoolDown) {
    menu.StartMenu();
    gameState.ADInfo.at(1).timeRest_ = 700;
    gameState.ADInfo.at(4).timeRest_ = 900;
    menu.GetEngine().NotifyPause();
    menu.AdvanceWall(600);
    menu.GetEngine().NotifyResume();
    menu.Harness().StepSeconds(1); // the game clock adds only the frames after the return

    EXPECT_NEAR(Rest(gameState, 1), 100 - 1, 0.6);
    EXPECT_NEAR(Rest(gameState, 4), 300 - 1, 0.6);
    EXPECT_EQ(Rest(gameState, 2), 0);
    EXPECT_NEAR(Rest(gameState, 0), 900 - 1, 0.6) << "the wall-clock correction skips row 0";

    menu.GetEngine().NotifyPause();
    menu.AdvanceWall(900);
    menu.GetEngine().NotifyResume();
    EXPECT_EQ(Rest(gameState, 4), 0) << "after 15 minutes everything is ready";
}

TEST_F(RefillTimers, PauseAndQuitSaveTheTimersWithTheirTime) {
    menu.StartMenu();
    gameState.ADInfo.at(3).timeRest_ = 450;
    menu.GetEngine().NotifyPause();
    auto saved = menu.Files().ReadADInfo();
    ASSERT_EQ(saved.outcome, SaveFiles::Outcome::Loaded);
    EXPECT_EQ(saved.value->at(0).SDate, "20260314120000");
    EXPECT_EQ(saved.value->at(3).timeRest_, 450);

    menu.AdvanceWall(65);
    menu.GetEngine().NotifyQuit();
    EXPECT_EQ(menu.Files().ReadADInfo().value->at(0).SDate, "20260314120105");
}

// Times are stored as local wall-clock text: a clock set back (by hand, a daylight-saving change,
// a flight west) adds its seconds to every panel, ready ones too, but never beyond a cool-down.
constexpr double OneHour = 3600;
// Both set-backs are far longer than the 900 s cool-down, so either one drives every panel to the
// limit.
constexpr double OneDay = 24 * OneHour;

TEST_F(RefillTimers, RestartSubtractsTheTimeTheAppWasClosed) {
    struct Case {
        double later;
        float kind2;     // 300 s left at the quit
        float readyKind; // kind 1, ready at the quit
    };
    const Case cases[] = {
        {100, 200, 0}, {20 * 60, 0, 0}, {-50, 350, 50}, {-OneHour, 900, 900}, {-OneDay, 900, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later);
        QuitAndRestartAfter(300, c.later);
        EXPECT_NEAR(Rest(gameState, 2), c.kind2, 0.01);
        EXPECT_NEAR(Rest(gameState, 1), c.readyKind, 0.01);
        EXPECT_EQ(Rest(gameState, 0), 900) << "row 0 is not corrected";
        menu.Restart();
    }
}

TEST_F(RefillTimers, AClockSetBackInTheBackgroundNeverExceedsTheCoolDown) {
    for (const double back : {OneHour, OneDay}) {
        SCOPED_TRACE(back);
        menu.StartMenu();
        gameState.ADInfo.at(3).timeRest_ = 450;
        menu.GetEngine().NotifyPause();
        menu.AdvanceWall(-back);
        menu.GetEngine().NotifyResume();
        for (int kind = 1; kind <= 4; ++kind) {
            EXPECT_EQ(Rest(gameState, kind), 900) << "kind " << kind;
        }
        OpenShop();
        EXPECT_EQ(Countdown(3), "15M 0S");
        EXPECT_EQ(Bar(3), 1);
        menu.Restart();
    }
}

TEST_F(RefillTimers, ShortSaveTimeReadiesKindsOneToThreeOnly) {
    std::vector<ADInfoStru> rows(5);
    for (int i = 0; i < 5; ++i) {
        rows[static_cast<std::size_t>(i)] = {i, 100, 100.0f * static_cast<float>(i), std::nullopt};
    }
    rows[0].SDate = "2026031412"; // 10 digits
    menu.Files().WriteADInfo(rows);
    menu.StartMenu();
    EXPECT_EQ(Rest(gameState, 1), 0);
    EXPECT_EQ(Rest(gameState, 2), 0);
    EXPECT_EQ(Rest(gameState, 3), 0);
    EXPECT_EQ(Rest(gameState, 4), 400);
    EXPECT_EQ(gameState.ADInfo.at(4).timeStd_, 900) << "stored lengths are replaced";
}

// A cool-down the game never stores (1e30 s: that panel would never refill) is kept within its
// length at the load, with one line, also on the branch that keeps the last row's stored time.
TEST_F(RefillTimers, AStoredCoolDownPastItsLengthIsBoundedWithALine) {
    std::vector<ADInfoStru> rows(5);
    for (int i = 0; i < 5; ++i) {
        rows[static_cast<std::size_t>(i)] = {i, 900, 0, std::nullopt};
    }
    rows[4].timeRest_ = 1e30F;
    rows[0].SDate = "2026031412"; // 10 digits: row 4 keeps its stored time
    menu.Files().WriteADInfo(rows);
    menu.StartMenu();
    EXPECT_EQ(Rest(gameState, 4), 900);
    EXPECT_EQ(menu.LogCount("::ClsADMgr::FileADInfoLoad=row 4: timeRest_ "), 1);
    EXPECT_EQ(menu.LogLines().size(), 1u);
}

TEST_F(RefillTimers, BadTimerFilesGiveFreshTimersAndOneLogLine) {
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const std::string path = menu.DataPath() + std::string(SaveFiles::ADInfoFile);
    const Case cases[] = {
        {"another record",
         [this] {
             menu.Files().WritePlaySetting({});
             std::filesystem::rename(menu.DataPath() + std::string(SaveFiles::PlaySettingFile),
                                     menu.DataPath() + std::string(SaveFiles::ADInfoFile));
         }},
        {"garbage", [path] { std::ofstream(path) << "garbage"; }},
        {"three rows", [this] { menu.Files().WriteADInfo(std::vector<ADInfoStru>(3)); }},
        {"a broken save time",
         [this] {
             std::vector<ADInfoStru> rows(5);
             rows[0].SDate = "2026-03-14T12:00";
             rows[1].timeRest_ = 500;
             menu.Files().WriteADInfo(rows);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(menu.DataPath());
        c.write();
        menu.StartMenu();
        EXPECT_EQ(gameState.ADInfo.size(), 5u);
        EXPECT_EQ(Rest(gameState, 0), 900);
        EXPECT_EQ(Rest(gameState, 1), 0);
        EXPECT_EQ(menu.LogCount("::ClsADMgr::FileADInfoLoad="), 1);
        std::filesystem::remove(menu.DataPath() + "/ErrorLog.log");
        menu.Restart();
    }
}

TEST_F(RefillTimers, MissingPanelEndsTheSearchWithOneLogLine) {
    menu.StartMenu();
    ClsADMgr& manager = *ClsADMgr::instance;
    // This is the panel of kind 3, which belongs to slot 2 of the list.
    menu.Find("TADItem2").SetName("Renamed");
    // The menu start has already filled the slots; they are emptied so that only the new search
    // can fill them.
    for (auto& entry : manager.LstADScript) {
        entry.Reset();
    }
    manager.FindAdScript();
    EXPECT_TRUE(manager.LstADScript[0]);
    EXPECT_TRUE(manager.LstADScript[1]);
    EXPECT_FALSE(manager.LstADScript[2]);
    // The fourth panel exists, but the search stops at the missing third and does not reach it.
    EXPECT_FALSE(manager.LstADScript[3]);
    EXPECT_EQ(menu.LogCount("::ClsADMgr::FindAdScript="), 1);
}

TEST_F(RefillTimers, OnlyTheFirstManagerLivesOnAndKeepsTicking) {
    menu.StartMenu();
    const ClsADMgr* first = ClsADMgr::instance.TryGet();
    gameState.ADInfo.at(2).timeRest_ = 100;
    ASSERT_TRUE(menu.Tap("BtnPlayStart"));
    menu.StartMenu(); // the new menu's copy destroys itself
    EXPECT_EQ(ClsADMgr::instance.TryGet(), first);
    menu.Harness().StepSeconds(10);
    EXPECT_NEAR(Rest(gameState, 2), 90, 0.6) << "one tick source, not two";
    OpenShop();
    EXPECT_EQ(Countdown(2), "1M 30S") << "the manager found the new menu's panels";
}

} // namespace

namespace {

// A pause or quit that arrives after the menu scene is built but before its first frame finds
// a manager that has not loaded its timers yet: it must not write them over the stored ones.
TEST(RefillTimersBeforeLoad, PauseOrQuitBeforeTheFirstFrameKeepTheStoredTimers) {
    struct Case {
        const char* what;
        void (*notify)(Engine&);
    };
    const Case cases[] = {
        {"pause and resume",
         [](Engine& e) {
             e.NotifyPause();
             e.NotifyResume();
         }},
        {"quit", [](Engine& e) { e.NotifyQuit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuHarness menu;
        GameState& gameState = menu.gameState;
        std::vector<ADInfoStru> rows(5);
        for (int i = 0; i < 5; ++i) {
            rows[static_cast<std::size_t>(i)] = {i, 900, 0, std::nullopt};
        }
        rows[0].SDate = "20260314120000";
        rows[2].timeRest_ = 300;
        menu.Files().WriteADInfo(rows);

        menu.GetEngine().StartScene(GameScenes::Menu); // built, first frame not yet run
        c.notify(menu.GetEngine());
        EXPECT_EQ(menu.Files().ReadADInfo().value->at(2).timeRest_, 300) << "the file is untouched";

        menu.Harness().StepFrames(1);
        EXPECT_EQ(Rest(gameState, 2), 300) << "the first frame loads the stored cool-down";
        EXPECT_TRUE(menu.LogLines().empty());
    }
}

} // namespace
