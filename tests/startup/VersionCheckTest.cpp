// The version check: the comparison table, and the logo scene against a local server that
// publishes the newest version (both popups, both languages, both buttons, faults that must
// show nothing and block nothing), and the popup that survives the logo scene.

#include "app/GameScenes.h"
#include "online/OnlineSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Label.h"
#include "platform/net/LoopbackHttpServer.h"
#include "platform/time/LocalDateTime.h"
#include "startup/ClsLogo.h"
#include "startup/GoogleVersion.h"
#include "startup/VersionQuery.h"
#include "state/GameState.h"
#include "state/LogMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// CompareVersions takes the app's version first and the published one second, and leaves its
// answer in the state: kind 0 for nothing to offer, 1 for an optional upgrade, 2 for a required
// one.
TEST(VersionCompare, KindsOfUpgrade) {
    GameState gameState;
    struct Case {
        const char* app;
        const char* remote;
        int kind;
    };
    // The first number decides before the second is read: "2.x.0" against "1.0.0" is kind 2
    // although x is no number, while "1.x.0" ties on the first and gives 0. A first number that
    // isn't higher still lets the second count, so "1.5.0" against "2.0.0" gives 1 because 5
    // exceeds 0, and "-2.5.0" does the same. The third number alone never raises a kind. Fewer
    // than three parts on either side gives 0, as does a number too large to read, but a fourth
    // part is accepted.
    const Case cases[] = {
        {"1.0.3", "1.0.3", 0},   {"1.0.3", "1.1.0", 1},           {"1.9.0", "2.0.0", 2},
        {"1.0.3", "1.0.4", 0},   {"2.0.0", "1.5.0", 1},           {"1.0.3", "1.1", 0},
        {"", "1.2.3", 0},        {" 1.0.3 ", "1.0.3", 0},         {"1.0.3", " 1.0.3", 0},
        {"1.0.3", "1.x.0", 0},   {"a.0.0", "2.0.0", 0},           {"1.0.0", "2.x.0", 2},
        {"1.0.0", "1.2.3.4", 1}, {"1.0.0", "99999999999.0.0", 0}, {"1.0", "2.0.0", 0},
        {"1.0.0", "-2.5.0", 1},
    };
    for (const Case& c : cases) {
        // The cases share one state, so both fields are cleared first; otherwise a comparison that
        // writes nothing would be judged by the previous row's result.
        gameState.VerKind = 0;
        gameState.VerFlag = false;
        ClsLogo::CompareVersions(gameState, c.app, c.remote);
        EXPECT_EQ(gameState.VerKind, c.kind) << c.app << " vs " << c.remote;
        // The flag must agree with the kind in both directions: raised for 1 and 2, left down for
        // 0.
        EXPECT_EQ(gameState.VerFlag.load(), c.kind != 0) << c.app << " vs " << c.remote;
    }
}

// The first argument is the kind and the second the language, 0 for English and 1 for Korean.
// Kinds without a popup, here 0 and 3, give a null pointer, so a caller has to check before using
// the text.
TEST(VersionCompare, MessagesHaveNoBlankAfterTheFirstStop) {
    EXPECT_STREQ(ClsLogo::VersionMessage(1, 0), "There is a new version.Do you want to upgrade?");
    EXPECT_STREQ(ClsLogo::VersionMessage(2, 0), "There is a new version.Please upgrade.");
    EXPECT_STREQ(ClsLogo::VersionMessage(1, 1), "새로운 버전이 있습니다.업그레이드 하시겠습니까?");
    EXPECT_STREQ(ClsLogo::VersionMessage(2, 1), "새로운 버전이 있습니다.업그레이드 하십시오.");
    EXPECT_EQ(ClsLogo::VersionMessage(0, 0), nullptr);
    EXPECT_EQ(ClsLogo::VersionMessage(3, 1), nullptr);
}

// The logo scene of a run whose database is the local server.
class VersionSceneTest : public ::testing::Test {
protected:
    // The run's game state; a case that starts a run again replaces it in place, so that
    // `gameState` reaches the new one. Declared first: it outlives the engine.
    std::optional<GameState> state_{std::in_place};
    GameState& gameState = *state_;
    std::unique_ptr<HeadlessHarness> harness;
    LoopbackHttpServer server;
    // Taken when the fixture is built, before Start installs anything; it is both the base for
    // each run's settings and what TearDown puts back.
    OnlineSettings saved = OnlineSettings::Current();

    // The query is abandoned first because its worker may still write to the game state, and the
    // harness goes before the settings it ran with are replaced. The faults case also calls this
    // after each pass, so it has to stand being run twice in a row.
    void TearDown() override {
        VersionQuery::Abandon();
        VersionQuery::SetOptions({});
        harness.reset();
        OnlineSettings::Install(saved);
        LogMgr::Reset();
    }

    // A default argument can't name the member `server`, so the text "use server" stands in for
    // its address, which is looked up here. An empty address is passed on as it is and means a run
    // without a database.
    void Start(const std::string& language = "en", const std::string& databaseUrl = "use server") {
        OnlineSettings options = saved;
        options.databaseUrl = databaseUrl == "use server" ? server.Address() : databaseUrl;
        options.storeUrl = "https://store.example/zoodrop";
        // Settings and the app version have to be in place before the logo scene starts, since the
        // scene works from them.
        OnlineSettings::Install(options);
        harness = std::make_unique<HeadlessHarness>(Vec2{1440, 2560}, language);
        harness->Environment().version = "1.0.3";
        Engine& engine = harness->GetEngine();
        GameScenes::RegisterAll(engine, gameState);
        // The bare scene is registered under the menu's name after RegisterAll; its marker object
        // is what InMenu looks for.
        engine.RegisterScene(GameScenes::Menu, [](SceneObject& root) { root.AddChild("MenuMarker"); });
        engine.StartScene(GameScenes::Logo);
        harness->StepFrames(1);
    }
    // An object under a switched-off parent counts as not shown, even if it is active itself.
    bool Shown(const std::string& name) { return harness->Find(name).IsActiveInHierarchy(); }
    std::string Text(const std::string& name) { return harness->Find(name).GetComponent<Label>()->text; }
    bool InMenu() { return harness->GetEngine().FindObject("MenuMarker") != nullptr; }
    // Runs frames while the query may still be answering (real time passes for the worker).
    void StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
        // Game time moves with the frames, but the worker needs real time, hence the steady clock
        // and the short sleep per frame. Running out of time isn't reported here, so callers check
        // the condition again afterwards.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            harness->StepFrames(1);
            std::this_thread::sleep_for(2ms);
        }
    }
    void StartTheGame() {
        // A failed ASSERT only leaves this helper, not the calling test, so callers still check
        // InMenu themselves.
        ASSERT_TRUE(harness->TapObject("PanStart"));
        harness->StepFrames(3);
    }
    std::string LogText() {
        // A log file that was never created can't be opened and reads as empty text, the same as
        // an empty log.
        std::ifstream in(harness->DataDirectory() / "Data" / "ErrorLog.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(VersionSceneTest, OptionalUpgradeBlocksTheStartUntilThePopupIsClosed) {
    // The reply is a JSON string, so the quotes belong to the body.
    server.SetReply(200, "\"1.1.0\"");
    Start();
    // The query waits for about two seconds of game time: nothing may be sent at 1.9, and the next
    // 0.2 seconds pass the gate.
    harness->StepSeconds(1.9);
    EXPECT_TRUE(server.RequestLines().empty()) << "no query before the gate opens";
    harness->StepSeconds(0.2);
    StepUntil([&] { return Shown("PanVersion"); });
    ASSERT_TRUE(Shown("PanVersion"));
    EXPECT_EQ(server.RequestLines().at(0), "GET /TFVersion.json HTTP/1.1");
    EXPECT_EQ(Text("VersionDesc"), "There is a new version.Do you want to upgrade?");
    EXPECT_EQ(gameState.VerKind, 1);
    EXPECT_TRUE(gameState.VerFlag);
    EXPECT_EQ(ClsLogo::instance->AppVersion_, "1.0.3");

    // Calling the handler directly tests the guard itself, whether or not the popup would catch a
    // tap on the start panel.
    ClsLogo::instance->GameStartClick();
    harness->StepFrames(3);
    EXPECT_FALSE(InMenu()) << "the start waits for the popup";

    // Closing the popup clears both the flag and the kind, which is what lets the later start
    // through.
    ASSERT_TRUE(harness->TapObject("btnVersionCancel"));
    EXPECT_FALSE(Shown("PanVersion"));
    EXPECT_FALSE(gameState.VerFlag);
    EXPECT_EQ(gameState.VerKind, 0);
    // A flag left standing would get its chance to open the popup again during these frames.
    harness->StepFrames(5);
    EXPECT_FALSE(Shown("PanVersion")) << "not shown again";
    ClsLogo::instance->GameStartClick();
    harness->StepFrames(3);
    EXPECT_TRUE(InMenu());
}

TEST_F(VersionSceneTest, RequiredUpgradeInKoreanOpensTheStorePageAndQuits) {
    // The first number rises from 1 to 2, which makes the upgrade required.
    server.SetReply(200, "\"2.0.0\"");
    Start("ko");
    harness->StepSeconds(2.1);
    StepUntil([&] { return Shown("PanVersion"); });
    ASSERT_TRUE(Shown("PanVersion"));
    EXPECT_EQ(Text("VersionDesc"), "새로운 버전이 있습니다.업그레이드 하십시오.");
    EXPECT_EQ(harness->Find("btnVersionUpgrade").FindOrThrow("Text").GetComponent<Label>()->text, "업데이트");
    EXPECT_TRUE(Shown("btnVersionCancel")) << "the close button stays for a required upgrade";
    ASSERT_TRUE(harness->TapObject("btnVersionUpgrade"));
    // Exactly one page may be opened, the store address that Start installed. The headless
    // environment only records the page and the quit, so the test can go on to read them.
    EXPECT_EQ(harness->Environment().openedUrls, std::vector<std::string>({"https://store.example/zoodrop"}));
    EXPECT_TRUE(harness->Environment().quitRequested);
}

TEST_F(VersionSceneTest, FaultsShowNothingLogNothingAndLeaveTheStartOpen) {
    struct Case {
        const char* name;
        std::function<void(LoopbackHttpServer&)> script;
    };
    // The 404 carries a valid, higher version on purpose: it would raise the popup if the body
    // were read without looking at the status. The last row is no fault but an equal version,
    // which must be just as quiet.
    const Case cases[] = {
        {"not_found", [](LoopbackHttpServer& s) { s.SetReply(404, "\"9.0.0\""); }},
        {"server_error", [](LoopbackHttpServer& s) { s.SetReply(500, "oops"); }},
        {"not_json", [](LoopbackHttpServer& s) { s.SetReply(200, "<html>"); }},
        {"no_value", [](LoopbackHttpServer& s) { s.SetReply(200, "null"); }},
        {"large_body", [](LoopbackHttpServer& s) { s.SetLargeBody(std::size_t{10} * 1024 * 1024); }},
        {"same_version", [](LoopbackHttpServer& s) { s.SetReply(200, "\"1.0.3\""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Safe only because the previous pass ended with TearDown, so no engine or worker still
        // uses the state being replaced.
        state_.emplace();
        c.script(server);
        // The server lives through all the passes and keeps its request lines, so this pass's
        // request is recognised by the count growing.
        const std::size_t asked = server.RequestLines().size();
        Start();
        harness->StepSeconds(2.1);
        // Both conditions are needed: IsRunning is also false before the query has begun, and
        // would end the wait too early.
        StepUntil([&] { return server.RequestLines().size() > asked && !VersionQuery::IsRunning(); });
        EXPECT_FALSE(VersionQuery::IsRunning());
        harness->StepFrames(2);
        EXPECT_FALSE(Shown("PanVersion"));
        EXPECT_EQ(gameState.VerKind, 0);
        // Read before TearDown, because the path to the log comes from the harness.
        EXPECT_EQ(LogText(), "");
        StartTheGame();
        EXPECT_TRUE(InMenu());
        TearDown();
    }
}

TEST_F(VersionSceneTest, ASilentServerNeverHoldsUpTheFrameLoopAndIsAbandonedAtOnce) {
    server.SetNeverAnswer();
    RealtimeDatabase::Options options;
    // Far longer than the test's own limits, so the query can't end by timing out and hide a wait.
    options.timeout = 60s;
    VersionQuery::SetOptions(options);
    Start();
    const auto start = std::chrono::steady_clock::now();
    harness->StepSeconds(2.1);
    StepUntil([&] { return !server.RequestLines().empty(); });
    ASSERT_TRUE(VersionQuery::IsRunning());
    StartTheGame();
    EXPECT_TRUE(InMenu());
    // More than two seconds of game time were stepped in less than two of real time, which a frame
    // loop waiting on the server couldn't manage.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the frames ran without waiting";
    const auto quit = std::chrono::steady_clock::now();
    VersionQuery::Abandon();
    // Abandon has to return without sitting out the 60 second timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - quit, 200ms);
    EXPECT_EQ(gameState.VerKind, 0);
}

TEST_F(VersionSceneTest, NoDatabaseAddressMeansNoCheck) {
    // With no address no real query can interfere, so the test can play the late answer itself.
    Start("en", "");
    harness->StepSeconds(2.1);
    EXPECT_FALSE(VersionQuery::IsRunning());
    EXPECT_EQ(ClsLogo::instance->AppVersion_, "1.0.3") << "the version text is still taken";
    StartTheGame();
    EXPECT_TRUE(InMenu());
}

TEST_F(VersionSceneTest, AnAnswerAfterTheLogoSceneShowsTheSurvivingPopup) {
    Start("en", "");
    harness->StepSeconds(2.1);
    StartTheGame();
    ASSERT_TRUE(InMenu());
    ASSERT_TRUE(GoogleVersion::instance);
    EXPECT_FALSE(Shown("PanGoogleVersion"));
    // What a late answer's comparison writes from the worker thread.
    std::thread([this] { ClsLogo::CompareVersions(gameState, "1.0.3", "2.0.0"); }).join();
    // The thread was joined, so its writes are complete and a single frame must be enough to show
    // the popup. The first number went from 1 to 2, hence the required-upgrade text.
    harness->StepFrames(1);
    ASSERT_TRUE(Shown("PanGoogleVersion"));
    EXPECT_EQ(Text("GoogleVersionDesc"), "There is a new version.Please upgrade.");
    ASSERT_TRUE(harness->TapObject("btnGoogleVersionCancel"));
    EXPECT_FALSE(Shown("PanGoogleVersion"));
    EXPECT_EQ(gameState.VerKind, 0);
    EXPECT_FALSE(gameState.VerFlag);
    // A second scene change keeps the one popup.
    harness->GetEngine().LoadScene(GameScenes::Menu);
    harness->StepFrames(2);
    EXPECT_TRUE(GoogleVersion::instance);
}

} // namespace
