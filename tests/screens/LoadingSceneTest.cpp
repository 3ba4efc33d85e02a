// The scene loader and the back-key watchers.

#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Image.h"
#include "screens/ClsEsc.h"
#include "screens/ClsEscPlay.h"
#include "screens/LoadingSceneManager.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/LogMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The start of the debug line that the loading sequence writes as it advances. Despite the
// wording, the tests count these lines as progress and not as failures.
constexpr const char* ProgressLine = "LoadingSceneManager::LoadScene error=";

struct LoadingSceneTest : ::testing::Test {
    GameState gameState; // declared first: it outlives the engine
    HeadlessHarness harness;

    void SetUp() override {
        LogMgr::Reset();
        ClsGameCom::UseDataFolder(gameState, harness.DataDirectory().string());
        Engine& engine = harness.GetEngine();
        // The scene holds a loader wired to an empty bar, so a test can read the progress from the
        // fill amount.
        engine.RegisterScene("Start", [](SceneObject& root) {
            LoadingSceneManager& loader = root.AddChild("Loader").AddComponent<LoadingSceneManager>();
            Image& bar = root.AddChild("Bar").AddComponent<Image>();
            bar.fill = Image::Fill::LeftToRight;
            bar.fillAmount = 0;
            loader.progressBar = bar.Self<Image>();
        });
        engine.RegisterScene("Next", [](SceneObject& root) { root.AddChild("NextContent"); });
        engine.StartScene("Start");
        harness.StepFrames(1);
    }
    void TearDown() override { LogMgr::Reset(); }

    // Usable only while the Start scene is running: once the scene has changed, the instance is
    // empty and must not be dereferenced.
    LoadingSceneManager& Loader() { return *LoadingSceneManager::instance; }
    int ProgressLines() {
        const auto& lines = harness.Environment().debugLines;
        // A search from the end that may begin only at position 0 is a test for the prefix.
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [](const std::string& line) { return line.rfind(ProgressLine, 0) == 0; }));
    }
};

TEST_F(LoadingSceneTest, LoadSceneSwitchesAtTheEndOfTheFrameAndTheProgressEndsWithTheScene) {
    Loader().LoadScene("Next");
    EXPECT_EQ(Loader().nextScene, "Next");
    // The request alone changes nothing yet; the old scene stays current until the frame has run.
    EXPECT_EQ(harness.GetEngine().CurrentSceneName(), "Start");
    harness.StepFrames(1);
    EXPECT_EQ(harness.GetEngine().CurrentSceneName(), "Next");
    EXPECT_FALSE(LoadingSceneManager::instance);
    // Extra frames in which a sequence that outlived its scene would have a chance to write a
    // progress line.
    harness.StepFrames(5);
    EXPECT_EQ(ProgressLines(), 0); // the background load never began
    EXPECT_EQ(harness.GetEngine().CurrentSceneName(), "Next");
}

TEST_F(LoadingSceneTest, TheProgressSequenceFillsTheBarAndActivatesTheSceneAtAFullBar) {
    // LoadScene would set this name. The sequence is started directly here, so the test has to
    // supply it.
    Loader().nextScene = "Next";
    Loader().StartSequence(Loader().IELoadSceneProgress());
    std::vector<float> fills;
    int frames = 0;
    // The scene is checked before Loader() is used in the body, because the loader goes away with
    // the Start scene. The limit of 200 ends the loop if the switch never comes.
    while (harness.GetEngine().CurrentSceneName() == "Start" && frames < 200) {
        // Read before the step, so the last value recorded is the one just before the switch. That
        // is why it is expected below 1 although the bar fills completely.
        fills.push_back(Loader().progressBar->fillAmount);
        harness.StepFrames(1);
        ++frames;
    }
    EXPECT_EQ(harness.GetEngine().CurrentSceneName(), "Next");
    ASSERT_GE(fills.size(), 3U);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_LT(fills.back(), 1.0f);
    EXPECT_GT(fills.back(), 0.5f);
    // One frame to begin the load, then at most one second of blending towards the full bar
    // (the timer grows, so the blend reaches exactly 1 sooner).
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 62);
    // One line for each frame but one: a load that takes 40 frames writes 39 lines.
    EXPECT_EQ(ProgressLines(), frames - 1);
    EXPECT_EQ(harness.GetEngine().FindObject("NextContent") != nullptr, true);
    // Level 3 never reaches the error log.
    EXPECT_FALSE(std::filesystem::exists(harness.DataDirectory() / "ErrorLog.log"));
}

TEST_F(LoadingSceneTest, ASecondLoaderDestroysItself) {
    // Created while the first loader is alive. No frame is stepped before the checks, so the
    // second must give way during its own creation and leave the instance pointing at the first.
    SceneObject& second = harness.GetEngine().Instantiate([](SceneObject& o) { o.AddComponent<LoadingSceneManager>(); },
                                                          harness.GetEngine().SceneRoot(), "Second");
    EXPECT_FALSE(second.IsAlive());
    EXPECT_TRUE(LoadingSceneManager::instance.Is(harness.Find("Loader").GetComponent<LoadingSceneManager>()));
}

// --- back key ---

template <class Watcher> struct BackKeyTest : ::testing::Test {
    GameState gameState; // declared first: it outlives the engine
    HeadlessHarness harness;
    // Set by the scene builder and owned by the scene, so it is valid only after SetUp has started
    // that scene.
    Watcher* watcher = nullptr;
    int calls = 0;
    std::vector<bool> flagDuringCall;

    void SetUp() override {
        LogMgr::Reset();
        ClsGameCom::UseDataFolder(gameState, harness.DataDirectory().string());
        harness.GetEngine().RegisterScene(
            "S", [this](SceneObject& root) { watcher = &root.AddChild("Esc").AddComponent<Watcher>(); });
        harness.GetEngine().StartScene("S");
        harness.StepFrames(1);
    }
    void TearDown() override { LogMgr::Reset(); }
    void CountCalls() {
        watcher->onBack = [this] {
            ++calls;
            // Records whether the flag was up while the handler ran, which is the state that
            // blocks the nested call below.
            flagDuringCall.push_back(watcher->ESCFlag);
            // If the nested call were let through, it would call this handler again without end.
            watcher->Update(); // re-entry is refused while the handler runs
        };
    }
};

using Watchers = ::testing::Types<ClsEsc, ClsEscPlay>;
// Every test below runs once for each of the two watcher classes, so both must keep the same
// behaviour. Members need this-> because the base class depends on the type parameter.
TYPED_TEST_SUITE(BackKeyTest, Watchers);

TYPED_TEST(BackKeyTest, AHeldKeyCallsTheHandlerOncePerFrame) {
    this->CountCalls();
    this->harness.StepFrames(3);
    EXPECT_EQ(this->calls, 0);
    this->harness.GetEngine().SetBackKeyDown(true);
    this->harness.StepFrames(4);
    // Four frames with the key down give four calls: the watcher reacts to the key's state and not
    // to the moment it is pressed.
    EXPECT_EQ(this->calls, 4);
    EXPECT_EQ(this->flagDuringCall, std::vector<bool>(4, true));
    EXPECT_FALSE(this->watcher->ESCFlag);
    this->harness.GetEngine().SetBackKeyDown(false);
    this->harness.StepFrames(3);
    EXPECT_EQ(this->calls, 4);
}

TYPED_TEST(BackKeyTest, ARaisedFlagSkipsTheHandler) {
    this->CountCalls();
    // Raised from outside, with no handler running. The watcher does not lower it by itself, so
    // the second frame is skipped as well.
    this->watcher->ESCFlag = true;
    this->harness.GetEngine().SetBackKeyDown(true);
    this->harness.StepFrames(2);
    EXPECT_EQ(this->calls, 0);
}

TYPED_TEST(BackKeyTest, AFailingHandlerIsLoggedAndTheKeyKeepsWorking) {
    this->watcher->onBack = [this] {
        ++this->calls;
        throw std::runtime_error("popup gone");
    };
    this->harness.GetEngine().SetBackKeyDown(true);
    this->harness.StepFrames(2);
    // The second call proves that the flag was lowered although the handler threw. Had it stayed
    // up, the next frame would have been skipped.
    EXPECT_EQ(this->calls, 2);
    EXPECT_FALSE(this->watcher->ESCFlag);
    const auto& debug = this->harness.Environment().debugLines;
    ASSERT_EQ(debug.size(), 2U);
    // Searched for anywhere in the line, so the check does not depend on the text before it, which
    // may differ between the two classes.
    EXPECT_NE(debug[0].find("::Update Error=popup gone"), std::string::npos) << debug[0];
}

TYPED_TEST(BackKeyTest, WithoutAHandlerTheBackKeyDoesNothing) {
    this->harness.GetEngine().SetBackKeyDown(true);
    this->harness.StepFrames(3);
    // An empty log shows that the absent handler was not treated as a failure.
    EXPECT_TRUE(this->harness.Environment().debugLines.empty());
    EXPECT_FALSE(this->watcher->ESCFlag);
}

} // namespace
