// The logo scene: its timeline and start gate, the settings loads with their fallbacks, the
// width tables, and start-up with a data directory that cannot be written.

#include "startup/ClsLogo.h"

#include "app/GameScenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Panel.h"
#include "platform/engine/RecordingAudio.h"
#include "platform/engine/WidgetBounds.h"
#include "platform/io/Files.h"
#include "platform/time/LocalDateTime.h"
#include "screens/LoadingSceneManager.h"
#include "startup/LogoScene.h"
#include "state/GameState.h"
#include "state/LogMgr.h"
#include "state/NrbfRecords.h"
#include "state/SaveFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Keeps the tests free of the other scenes' content: "GameMenu" and "GamePlay" are empty here.
void RegisterScenes(Engine& engine, GameState& gameState) {
    // RegisterAll comes first, so that the empty builders are the later registration for their two
    // names.
    GameScenes::RegisterAll(engine, gameState);
    engine.RegisterScene(GameScenes::Menu, [](SceneObject&) {});
    engine.RegisterScene(GameScenes::Play, [](SceneObject&) {});
}

// A file that is missing reads as an empty string, so a check for an empty log holds whether the
// log was never created or has nothing in it.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// getline drops the line ends: one terminated line gives one entry, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Times are counted from the scene's first frame, as the logo's timeline is.
class LogoSceneTest : public ::testing::Test {
protected:
    GameState gameState; // declared first: it outlives the engine

    explicit LogoSceneTest(Vec2 screen = {1440, 2560}, std::string language = "en")
        : harness_(std::make_unique<HeadlessHarness>(screen, std::move(language))) {}

    void SetUp() override {
        // The log and the clock are shared by the whole test program, so they are set before each
        // test and put back after it. The constant time is what lets tests compare the start of a
        // log line, "2024-03-07 09:00:00".
        LogMgr::Reset();
        LocalDateTime::SetClock([] { return LocalDateTime::FromFields({2024, 3, 7, 9, 0, 0}); });
    }
    void TearDown() override {
        LocalDateTime::SetClock({});
        LogMgr::Reset();
    }

    HeadlessHarness& harness() { return *harness_; }
    Engine& engine() { return harness_->GetEngine(); }
    std::string DataPath() const { return (harness_->DataDirectory() / "Data").string(); }
    std::string LogText() const { return ReadText(DataPath() + "/ErrorLog.log"); }
    // Usable only while the logo scene lives; the instance is empty after the switch to the menu.
    ClsLogo& Logo() { return *ClsLogo::instance; }
    bool Shown(const std::string& name) { return harness().Find(name).IsShown(); }

    // Builds the scene without running a frame. A test can still remove or change objects before
    // ClsLogo::Start sees them.
    void StartLogoScene() {
        RegisterScenes(engine(), gameState);
        engine().StartScene(GameScenes::Logo);
    }
    // The first frame runs ClsLogo::Start.
    void RunFirstFrame() {
        harness().StepFrames(1);
        // Read after the frame has run, so SinceFirstFrame is 0 at the end of the first frame.
        firstFrame_ = engine().Time();
    }
    double SinceFirstFrame() const { return harness_->GetEngine().Time() - firstFrame_; }
    // Steps until just past `seconds` after the first frame (one frame beyond, against rounding).
    void StepPast(double seconds) {
        // With frames of 1/60 s, StepPast(1.0) ends on frame 61: frame 60 is at 1.0 s, which is
        // still below 1.0 s plus half a frame.
        while (SinceFirstFrame() < seconds + HeadlessHarness::FrameSeconds / 2) {
            harness().StepFrames(1);
        }
    }
    // Steps to the last frame before `seconds`.
    void StepBefore(double seconds) {
        // With frames of 1/60 s, StepBefore(1.0) ends on frame 59. It does nothing when that time
        // has already been reached.
        while (SinceFirstFrame() + HeadlessHarness::FrameSeconds < seconds - HeadlessHarness::FrameSeconds / 2) {
            harness().StepFrames(1);
        }
    }
    // Usually called before the scene starts, when the folder may not exist yet. No separator is
    // put between folder and name, so the name has to bring its own leading slash.
    void WriteDataFile(std::string_view name, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(DataPath());
        std::ofstream out(DataPath() + std::string(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::unique_ptr<HeadlessHarness> harness_;
    double firstFrame_ = 0;
};

TEST_F(LogoSceneTest, CreationSetsFrameRateDataDirectoryAndHidesTheLoadingIndicator) {
    // A replacement cut off by a crash in an earlier run left its temporary file behind.
    const std::string leftOver = std::string(SaveFiles::PlaySettingFile) + ".tmp-99999999-0";
    // Has to exist before the scene is built, as the check below finds it gone without a single
    // frame having run.
    WriteDataFile(leftOver, {0, 1});
    StartLogoScene();
    EXPECT_FALSE(std::filesystem::exists(DataPath() + leftOver));
    // No frame has run yet, so everything checked here is done when the scene is created and not
    // in ClsLogo::Start.
    EXPECT_EQ(harness().Environment().targetFrameRate, 60);
    EXPECT_EQ(gameState.G_RootPAthpersistentDataPath, DataPath());
    EXPECT_TRUE(std::filesystem::is_directory(DataPath()));
    EXPECT_FALSE(Shown("ImgLoading"));
    ASSERT_TRUE(ClsLogo::instance);
    EXPECT_TRUE(LogMgr::instance);
    EXPECT_TRUE(LoadingSceneManager::instance);
    EXPECT_TRUE(LoadingSceneManager::instance->progressBar);
}

TEST_F(LogoSceneTest, LogoForOneSecondThenTheStartPanelWithABlinkingPrompt) {
    StartLogoScene();
    RunFirstFrame();
    EXPECT_TRUE(Shown("PanLogo"));
    EXPECT_FALSE(Shown("PanStart"));
    EXPECT_FALSE(Shown("PanVersion"));
    EXPECT_EQ(gameState.G_ScreenW, 1440);
    EXPECT_EQ(gameState.G_ScreenH, 2560);

    StepBefore(1.0);
    EXPECT_TRUE(Shown("PanLogo"));
    EXPECT_FALSE(Shown("PanStart"));
    StepPast(1.0);
    EXPECT_FALSE(Shown("PanLogo"));
    EXPECT_TRUE(Shown("PanStart"));

    // The prompt hides at 1.0 s, then toggles every 0.4 s for as long as the scene lives.
    std::vector<double> changes;
    bool shown = Shown("txtStartClick");
    // The prompt is hidden at the moment its panel appears. The loop only sees changes from here
    // on, so this first one is entered by hand.
    EXPECT_FALSE(shown);
    changes.push_back(1.0);
    while (SinceFirstFrame() < 3.5) {
        harness().StepFrames(1);
        if (Shown("txtStartClick") != shown) {
            shown = !shown;
            changes.push_back(SinceFirstFrame());
        }
    }
    // One change every 0.4 s from 1.0 s on; the next would come at 3.8 s, after the loop has ended
    // at 3.5 s.
    const std::vector<double> expected = {1.0, 1.4, 1.8, 2.2, 2.6, 3.0, 3.4};
    ASSERT_EQ(changes.size(), expected.size());
    // Begins at 1 because entry 0 was not measured. A change is seen at the end of a frame, hence
    // the tolerance of one and a half frames.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        EXPECT_NEAR(changes[i], expected[i], 1.5 * HeadlessHarness::FrameSeconds) << i;
    }
    EXPECT_EQ(engine().CurrentSceneName(), GameScenes::Logo);
}

TEST_F(LogoSceneTest, TheStartGateOpensTwoSecondsAfterTheFirstFrame) {
    StartLogoScene();
    RunFirstFrame();
    StepPast(1.5);
    // The start panel is shown from 1.0 s, so the tap does hit it, but the gate stays closed until
    // 2.0 s.
    ASSERT_TRUE(harness().TapObject("PanStart"));
    harness().StepFrames(2);
    EXPECT_FALSE(Shown("ImgLoading")); // not even the loading indicator
    EXPECT_EQ(engine().CurrentSceneName(), GameScenes::Logo);

    StepBefore(2.0);
    // VerFlag is true while the gate is closed and becomes false when it opens.
    EXPECT_TRUE(gameState.VerFlag);
    StepPast(2.0);
    EXPECT_FALSE(gameState.VerFlag);

    std::vector<std::string> switches;
    // Set only now, so that the list holds just the switch caused by the tap below.
    engine().SetSceneObserver([&switches](const std::string& name) { switches.push_back(name); });
    ASSERT_TRUE(harness().TapObject("PanStart"));
    // No further frames are stepped: TapObject itself runs far enough for the switch to take
    // place.
    EXPECT_EQ(switches, std::vector<std::string>{"GameMenu"});
    EXPECT_EQ(engine().CurrentSceneName(), GameScenes::Menu);
    EXPECT_FALSE(ClsLogo::instance); // the logo scene is gone with its loader
    EXPECT_EQ(LogText(), "");
}

// The browser's page shows the logo as a picture from its first paint while the game loads: that
// time counts towards the logo's second and the start gate's two seconds, neither of which then
// ends before the first frame; a value that is no time counts as none.
struct ShownBeforeCase {
    const char* name;
    // Seconds the picture had been on screen when the first frame ran.
    double shownBefore;
    double logoEnds; // after the first frame; 0: the first frame shows the start panel
    // Also counted from the first frame; 0: the gate has no time left to wait.
    double gateOpens;
};

class LogoShownBeforeTest : public LogoSceneTest, public ::testing::WithParamInterface<ShownBeforeCase> {};

TEST_P(LogoShownBeforeTest, CountsTowardsTheLogoAndTheStartGate) {
    const ShownBeforeCase c = GetParam();
    // Has to be in place before the first frame, from which the timeline is counted.
    harness().Environment().firstScreenShownSeconds = c.shownBefore;
    StartLogoScene();
    RunFirstFrame();
    // With 0 the start panel is there from the first frame, so there is no earlier moment at which
    // to look for the logo.
    if (c.logoEnds > 0) {
        EXPECT_TRUE(Shown("PanLogo"));
        StepBefore(c.logoEnds);
        EXPECT_TRUE(Shown("PanLogo"));
        EXPECT_FALSE(Shown("PanStart"));
        StepPast(c.logoEnds);
    }
    EXPECT_FALSE(Shown("PanLogo"));
    EXPECT_TRUE(Shown("PanStart"));
    if (c.gateOpens > 0) {
        StepBefore(c.gateOpens);
        EXPECT_TRUE(gameState.VerFlag);
    }
    // Steps one frame even for 0, since StepPast goes on until half a frame beyond the time given.
    StepPast(c.gateOpens);
    EXPECT_FALSE(gameState.VerFlag);
    ASSERT_TRUE(harness().TapObject("PanStart"));
    EXPECT_EQ(engine().CurrentSceneName(), GameScenes::Menu);
}

INSTANTIATE_TEST_SUITE_P(
    Times, LogoShownBeforeTest,
    ::testing::Values(ShownBeforeCase{"Partly", 0.4, 0.6, 1.6}, ShownBeforeCase{"PastTheLogo", 1.5, 0, 0.5},
                      ShownBeforeCase{"PastTheGate", 2.5, 0, 0}, ShownBeforeCase{"Negative", -1, 1.0, 2.0},
                      ShownBeforeCase{"NotANumber", std::nan(""), 1.0, 2.0}),
    [](const ::testing::TestParamInfo<ShownBeforeCase>& shown) { return std::string(shown.param.name); });

TEST_F(LogoSceneTest, AnAcceptedStartShowsTheLoadingIndicatorBeforeTheSwitch) {
    StartLogoScene();
    RunFirstFrame();
    StepPast(2.0);
    // Called directly, because a tap through the harness also runs the switch, and the state in
    // between could not be seen.
    Logo().GameStartClick();
    EXPECT_TRUE(Shown("ImgLoading"));
    EXPECT_EQ(LoadingSceneManager::instance->nextScene, "GameMenu");
    EXPECT_EQ(engine().CurrentSceneName(), GameScenes::Logo); // the switch comes at the frame's end
    harness().StepFrames(1);
    EXPECT_EQ(engine().CurrentSceneName(), GameScenes::Menu);
}

TEST_F(LogoSceneTest, AStartWithoutTheSceneLoaderIsLoggedAndStaysInTheLogoScene) {
    StartLogoScene();
    RunFirstFrame();
    StepPast(2.0);
    // Removed only after the gate has opened, so that the missing loader is what stops the start
    // and not the gate.
    harness().Find("LoadingSceneManager").Destroy();
    ASSERT_TRUE(harness().TapObject("PanStart"));
    harness().StepFrames(2);
    EXPECT_EQ(engine().CurrentSceneName(), GameScenes::Logo);
    const auto lines = Lines(LogText());
    ASSERT_EQ(lines.size(), 1U);
    // rfind with position 0 can match only at the very beginning, so this tests for a prefix. The
    // same form is used in the tests below.
    EXPECT_EQ(lines[0].rfind("2024-03-07 09:00:00::ClsLogo::GameStartClick Error=", 0), 0U) << lines[0];
}

TEST_F(LogoSceneTest, AFailingFirstFrameStepIsLoggedAndTheLaterStepsDoNotRun) {
    StartLogoScene();
    // Removed after the scene was built but before the first frame, so the failure falls in
    // ClsLogo::Start and not in the creation steps.
    harness().Find("PanVersion").Destroy(); // step 3 fails
    RunFirstFrame();
    const auto lines = Lines(LogText());
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("::ClsLogo::Start Error="), std::string::npos) << lines[0];
    EXPECT_EQ(gameState.G_ScreenW, 1440); // what ran before the failure stays
    // Well past both the logo's second and the gate's two, so neither is merely late.
    StepPast(2.5);
    EXPECT_TRUE(gameState.VerFlag); // the gate's Sequence never started
    EXPECT_TRUE(Shown("PanLogo"));
    EXPECT_EQ(gameState.SoundSetting, SoundSettingStru{}); // no settings were read
}

TEST_F(LogoSceneTest, ASecondLogoControllerDestroysItsObjectButStillRunsItsCreationSteps) {
    RegisterScenes(engine(), gameState);
    engine().RegisterScene("TwoLogos", [this](SceneObject& root) {
        // The normal scene is built first, so its own controller is the one that holds
        // ClsLogo::instance when the second arrives.
        LogoScene::Build(root, gameState);
        SceneObject& extra = root.AddChild("ExtraLogo");
        ClsLogo& second = extra.AddComponent<ClsLogo>(gameState);
        // The second controller gets a loading image of its own. That image hangs from the root
        // and not from ExtraLogo, so it is still there after the controller's object is destroyed,
        // and its being hidden shows that the creation steps ran.
        second.ImgLoading = root.AddChild("ExtraLoading").AddComponent<Image>().Self<Image>();
    });
    engine().StartScene("TwoLogos");
    EXPECT_EQ(engine().FindObject("ExtraLogo"), nullptr); // destroyed
    // The instance still points to the first controller; the second did not take it over.
    EXPECT_TRUE(ClsLogo::instance.Is(harness().Find("ClsLogo").GetComponent<ClsLogo>()));
    EXPECT_FALSE(Shown("ExtraLoading"));
}

// --- settings loads ---

class LogoSettingsTest : public LogoSceneTest {
protected:
    // On a Korean device the default language is 1, which sets it apart from the 0 that LangSelect
    // is reset to.
    LogoSettingsTest() : LogoSceneTest({1440, 2560}, "ko") {}
    void StartAndRunFirstFrame() {
        StartLogoScene();
        RunFirstFrame();
    }
    // The settings a start without a stored file ends with; lang is 1 for a Korean device and 0
    // for others.
    static PlaySettingStru DefaultPlay(int lang) {
        PlaySettingStru p;
        p.FirstGame = true;
        p.JoyPos = 1;
        p.LangSelect = lang;
        return p;
    }
    static SoundSettingStru DefaultSound() { return {true, true, 100, 100, 2}; }
};

TEST_F(LogoSettingsTest, AFirstStartOnAKoreanDeviceTakesTheDefaults) {
    StartAndRunFirstFrame();
    EXPECT_EQ(gameState.PlaySetting, DefaultPlay(1));
    EXPECT_EQ(gameState.SoundSetting, DefaultSound());
    EXPECT_EQ(LogText(), "");
    // LangSelect 1 gives the prompt in Korean.
    EXPECT_EQ(Logo().txtStartClick->text, "화면을 터치하세요");
}

TEST_F(LogoSettingsTest, DeviceLanguageChoosesTheFirstLanguage) {
    // Letter case is ignored and a region may follow, but the language part has to be exactly
    // "ko": "ko-KR" gives 1, while "kok", a different language, gives 0 like an empty string.
    const struct {
        const char* language;
        int langSelect;
    } cases[] = {{"ko", 1}, {"KO", 1}, {"ko-KR", 1}, {"en", 0}, {"ja", 0}, {"", 0}, {"kok", 0}};
    StartAndRunFirstFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        harness().Environment().SetLanguage(c.language);
        // A value that no case expects, so a call that left LangSelect untouched would fail the
        // check.
        gameState.PlaySetting.LangSelect = -5;
        Logo().InitPlaySetting();
        EXPECT_EQ(gameState.PlaySetting.LangSelect, c.langSelect);
    }
}

TEST_F(LogoSettingsTest, ZeroLengthFilesGiveTheDefaultsWithoutALogLine) {
    // An empty file counts as nothing stored, whereas a record cut short is a failure and is
    // logged.
    WriteDataFile(SaveFiles::PlaySettingFile, {});
    WriteDataFile(SaveFiles::SoundSettingFile, {});
    StartAndRunFirstFrame();
    EXPECT_EQ(gameState.PlaySetting, DefaultPlay(1));
    EXPECT_EQ(gameState.SoundSetting, DefaultSound());
    EXPECT_EQ(LogText(), "");
}

TEST_F(LogoSettingsTest, StoredSettingsReplaceTheRecordsWhole) {
    const PlaySettingStru play{false, true, true, false, true, 2, 7};
    // Differs from the defaults in four of its five values; 45.5 also checks that a fraction
    // survives the encoding.
    const SoundSettingStru sound{false, true, 30, 45.5f, 5};
    const NrbfRecords records;
    WriteDataFile(SaveFiles::PlaySettingFile, records.EncodePlaySetting(play));
    WriteDataFile(SaveFiles::SoundSettingFile, records.EncodeSoundSetting(sound));
    StartAndRunFirstFrame();
    EXPECT_EQ(gameState.PlaySetting, play);
    EXPECT_EQ(gameState.SoundSetting, sound);
    EXPECT_EQ(Logo().txtStartClick->text, "Touch to Start"); // LangSelect 2 is English
    EXPECT_EQ(LogText(), "");
}

TEST_F(LogoSettingsTest, ARecordOfTheWrongTypeGivesTheDefaultsAndOneLogLine) {
    const NrbfRecords records;
    // Each file holds a complete record of the other type, so it is the type that is refused and
    // not damaged bytes.
    WriteDataFile(SaveFiles::PlaySettingFile, records.EncodeSoundSetting({false, false, 1, 2, 3}));
    WriteDataFile(SaveFiles::SoundSettingFile, records.EncodePlaySetting({false, true, true, true, true, 0, 9}));
    StartAndRunFirstFrame();
    EXPECT_EQ(gameState.PlaySetting, DefaultPlay(1));
    EXPECT_EQ(gameState.SoundSetting, DefaultSound());
    const auto lines = Lines(LogText());
    // One line per file, in the order of loading: the play settings first, then the sound
    // settings.
    ASSERT_EQ(lines.size(), 2U) << LogText();
    EXPECT_EQ(lines[0].rfind("2024-03-07 09:00:00::ClsLogo::FilePlaySettingLoad=", 0), 0U) << lines[0];
    EXPECT_EQ(lines[1].rfind("2024-03-07 09:00:00::ClsLogo::FileSoundSettingLoad=", 0), 0U) << lines[1];
    // Something has to follow the equals sign, so that the line tells what went wrong.
    EXPECT_GT(lines[0].size(), std::string("2024-03-07 09:00:00::ClsLogo::FilePlaySettingLoad=").size());
}

TEST_F(LogoSettingsTest, ACutShortFileIsAFailure) {
    const NrbfRecords records;
    auto bytes = records.EncodePlaySetting({false, false, false, false, false, 0, 3});
    // Half of a valid record is more than nothing, so this must not be taken for an empty file.
    bytes.resize(bytes.size() / 2);
    WriteDataFile(SaveFiles::PlaySettingFile, bytes);
    StartAndRunFirstFrame();
    EXPECT_EQ(gameState.PlaySetting, DefaultPlay(1));
    const auto lines = Lines(LogText());
    // Only the play settings are logged; the sound file does not exist, and a missing file is no
    // failure.
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("::ClsLogo::FilePlaySettingLoad="), std::string::npos);
}

// --- width tables ---

TEST(ClsLogoTables, ScaleByWidthLowerBoundsBelongToTheirRow) {
    // No value means that no row applies. A row includes its lower bound: 1200 still gives 0.9 and
    // 1199.9 gives 0.8. From 1400 up there is no scale, and below 800 it stays at 0.6 down to a
    // width of 0.
    const struct {
        float width;
        std::optional<float> scale;
    } cases[] = {{2160, std::nullopt}, {1440, std::nullopt}, {1400, std::nullopt}, {1399.9f, 0.9f}, {1200, 0.9f},
                 {1199.9f, 0.8f},      {1080, 0.8f},         {1000, 0.8f},         {999, 0.7f},     {900, 0.7f},
                 {899, 0.65f},         {800, 0.65f},         {799, 0.6f},          {720, 0.6f},     {0, 0.6f}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClsLogo::ScaleForWidth(c.width), c.scale) << c.width;
    }
}

TEST(ClsLogoTables, ScaleByRatioLowerBoundsBelongToTheirRow) {
    // The scale falls as the ratio grows, and again the bound belongs to the row it opens: 2.05
    // gives 0.7 and 2.06 gives 0.6. Below 1.5 no row applies.
    const struct {
        float ratio;
        std::optional<float> scale;
    } cases[] = {{1.0f, std::nullopt}, {1.49f, std::nullopt}, {1.5f, 0.9f},  {1.69f, 0.9f},
                 {1.7f, 0.8f},         {1.79f, 0.8f},         {1.8f, 0.7f},  {2.05f, 0.7f},
                 {2.06f, 0.6f},        {2.11f, 0.6f},         {2.12f, 0.5f}, {3.0f, 0.5f}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClsLogo::ScaleForRatio(c.ratio), c.scale) << c.ratio;
    }
}

class NarrowLogoSceneTest : public LogoSceneTest {
protected:
    // A width of 1080 lies in the row from 1000 up to 1200, which gives the 0.8 expected below.
    NarrowLogoSceneTest() : LogoSceneTest({1080, 1920}, "en") {}
};

TEST_F(NarrowLogoSceneTest, TheFirstFrameScalesTheArtworkAndTheVersionPopupByWidth) {
    StartLogoScene();
    // Still unscaled: building the scene leaves the artwork alone, and the first frame scales it.
    EXPECT_EQ(harness().Find("ImgStart").Scale(), 1);
    RunFirstFrame();
    EXPECT_EQ(gameState.G_ScreenW, 1080);
    EXPECT_EQ(gameState.G_ScreenH, 1920);
    EXPECT_FLOAT_EQ(harness().Find("ImgStart").Scale(), 0.8f);
    EXPECT_FLOAT_EQ(harness().Find("PanVersion").Scale(), 0.8f);
    // 2.2 lies in the last ratio row, from 2.12 up, which gives 0.5.
    Logo().ScreenSet(2.2f); // the ratio rule scales the artwork alone
    EXPECT_FLOAT_EQ(harness().Find("ImgStart").Scale(), 0.5f);
    EXPECT_FLOAT_EQ(harness().Find("PanVersion").Scale(), 0.8f);
    // 1.2 is below the first ratio row, so the scale stays at 0.5 and is not set back to 1.
    Logo().ScreenSet(1.2f);
    EXPECT_FLOAT_EQ(harness().Find("ImgStart").Scale(), 0.5f);
}

// The start artwork and the version popup at the widths the game is laid out for: the art
// keeps every picture and text inside the screen, and the popup's backdrop covers all of it.
class LogoLayoutTest : public LogoSceneTest, public ::testing::WithParamInterface<Vec2> {
protected:
    // GetParam is a static member of the parameter interface, so it can be called here before that
    // base is constructed.
    LogoLayoutTest() : LogoSceneTest(GetParam(), "en") {}
};

TEST_P(LogoLayoutTest, TheStartArtStaysOnScreenAndThePopupBackdropCoversIt) {
    const Vec2 size = GetParam();
    StartLogoScene();
    RunFirstFrame();
    SceneObject& art = harness().Find("ImgStart");
    const int checked = WidgetBounds::ExpectInside(art, size, [&art](const SceneObject& o) { return &o == &art; });
    // Keeps the test from passing with next to nothing checked, for instance if the art had lost
    // its children.
    EXPECT_GT(checked, 40);
    const Rect backdrop = harness().Find("PanVersion").GetComponent<Panel>()->WorldRect();
    // Half a unit is allowed for rounding.
    EXPECT_GE(backdrop.size.x, size.x - 0.5f);
    EXPECT_GE(backdrop.size.y, size.y - 0.5f);
}

// The sizes share one shape, 9 to 16, with the last one rounded (1300 * 16 / 9 is about 2311.1),
// but fall into different width rows: 1440 has no scale, 1300 has 0.9, 1080 has 0.8 and 720 has
// 0.6.
INSTANTIATE_TEST_SUITE_P(Widths, LogoLayoutTest,
                         ::testing::Values(Vec2{1440, 2560}, Vec2{1080, 1920}, Vec2{720, 1280}, Vec2{1300, 2311}),
                         [](const ::testing::TestParamInfo<Vec2>& width) {
                             return "width_" + std::to_string(static_cast<int>(width.param.x));
                         });

// --- an environment that fails ---

// The app's environment with a data directory and language that can be made to fail.
class FaultyEnvironment : public HeadlessEnvironment {
public:
    using HeadlessEnvironment::HeadlessEnvironment;
    // The flag is read at each call, so a test can set it after the environment has been built.
    std::string PreferredLanguage() const override {
        if (languageFails) {
            throw std::runtime_error("no locale service");
        }
        return HeadlessEnvironment::PreferredLanguage();
    }
    bool languageFails = false;
};

// Stands in for the harness where a test needs a FaultyEnvironment. The engine is built from the
// environment and the audio, so it is declared after them and destroyed before them. It starts out
// empty, which leaves the test time to set up the environment first.
struct OwnEngine {
    explicit OwnEngine(const std::string& dataDirectory) : environment(dataDirectory, "ko") {}
    void StepSeconds(double seconds) {
        // Rounded and not cut off, so a product just under a whole number does not lose a frame:
        // 2.2 s gives 132 frames.
        const long frames = std::lround(seconds * 60);
        for (long i = 0; i < frames; ++i) {
            engine->RunFrame(HeadlessHarness::FrameSeconds);
        }
    }
    FaultyEnvironment environment;
    RecordingAudio audio;
    std::unique_ptr<Engine> engine;
};

class LogoFaultTest : public ::testing::Test {
protected:
    GameState gameState; // outlives each test's engine
    void SetUp() override {
        LogMgr::Reset();
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        scratch_ = std::filesystem::temp_directory_path() / ("zoodrop-logo-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch_);
    }
    void TearDown() override {
        LogMgr::Reset();
        std::filesystem::remove_all(scratch_);
    }
    std::filesystem::path scratch_;
};

TEST_F(LogoFaultTest, AnUnwritableDataDirectoryStillStartsTheGame) {
    const auto blocker = scratch_ / "file";
    { std::ofstream(blocker) << "not a folder"; }
    OwnEngine own((blocker / "user").string()); // no folder can be made below a file, even as root
    own.engine = std::make_unique<Engine>(own.audio, own.environment, Vec2{1440, 2560});
    RegisterScenes(*own.engine, gameState);
    own.engine->StartScene(GameScenes::Logo);
    // Past the gate's two seconds, so the timeline has to have run to its end in spite of the
    // failures.
    own.StepSeconds(2.2);

    PlaySettingStru expected;
    expected.FirstGame = true;
    expected.JoyPos = 1;
    expected.LangSelect = 1;
    EXPECT_EQ(gameState.PlaySetting, expected);
    EXPECT_FALSE(gameState.VerFlag);
    // With no data folder the log file cannot be written either, so the messages are looked for in
    // the environment's debug lines.
    const auto& debug = own.environment.debugLines;
    ASSERT_FALSE(debug.empty());
    EXPECT_NE(debug[0].find("ClsLogo::OnCreate Error="), std::string::npos) << debug[0];
    bool logFailureReported = false;
    for (const std::string& line : debug) {
        // The failure to write the log is reported there too; one such line among the others is
        // enough.
        logFailureReported |= line.rfind("LogMgr::ShowLog Error=", 0) == 0;
    }
    EXPECT_TRUE(logFailureReported);

    SceneObject* start = own.engine->FindObject("PanStart");
    ASSERT_NE(start, nullptr);
    // The tap is only queued here; the next frame handles it and also makes the switch to the
    // menu.
    own.engine->QueueTap(start->WorldPosition());
    own.engine->RunFrame(HeadlessHarness::FrameSeconds);
    EXPECT_EQ(own.engine->CurrentSceneName(), GameScenes::Menu);
    own.engine.reset();
}

TEST_F(LogoFaultTest, AFailingLanguageQueryKeepsLangSelectAndIsLogged) {
    OwnEngine own(scratch_.string());
    // Set before the scene starts, so that the language query in the first frame already fails.
    own.environment.languageFails = true;
    own.engine = std::make_unique<Engine>(own.audio, own.environment, Vec2{1440, 2560});
    RegisterScenes(*own.engine, gameState);
    own.engine->StartScene(GameScenes::Logo);
    own.engine->RunFrame(HeadlessHarness::FrameSeconds);
    EXPECT_EQ(gameState.PlaySetting.LangSelect, 0); // the first frame's reset value
    EXPECT_EQ(gameState.PlaySetting.JoyPos, 1);     // the steps before the query ran
    // This data directory can be written, so the error is in the log file, and the line carries
    // the exception's own text.
    const auto lines = Lines(ReadText((scratch_ / "Data" / "ErrorLog.log").string()));
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("::ClsLogo::InitPlaySetting=no locale service"), std::string::npos) << lines[0];
    own.engine.reset();
}

} // namespace
