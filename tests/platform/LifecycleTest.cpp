// Component lifecycle, the single-instance rule and scene switches with survivors.

#include "platform/engine/Component.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks in which order and frame the engine calls a component's hooks, what a hidden parent holds
// back, how the single-instance claim ends, and what a scene switch leaves alive. A test registers
// lambdas that build scene trees, starts one, steps frames through the harness and compares the
// events that the Probes wrote with a full expected list. That list and the handle in Single are
// static and outlast a test, so SetUp empties both before the scene is built.
std::vector<std::string> g_events;

class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void OnCreate() override { Record("create"); }
    void Start() override { Record("start"); }
    void Update() override {
        // Only the first update is written. Otherwise a test that steps two frames would also see
        // "a:update@2" and its exact list comparison would fail.
        if (!updated_) {
            Record("update");
        }
        updated_ = true;
    }
    void OnPause() override { Record("pause"); }
    void OnResume() override { Record("resume"); }
    void OnQuit() override { Record("quit"); }

private:
    void Record(const std::string& what) {
        // The frame count is read at the moment of the call, so one entry proves both order and
        // frame: "a:start@1" means tag a, hook start, frame 1.
        g_events.push_back(tag_ + ":" + what + "@" + std::to_string(GetEngine().FrameCount()));
    }
    std::string tag_;
    bool updated_ = false;
};

class Single : public Component {
public:
    // Shared by all Singles, so a second one finds the claim of the first.
    static inline Handle<Single> instance;
    bool claimed = false;
    void OnCreate() override { claimed = ClaimInstance(instance); }
};

struct LifecycleTest : ::testing::Test {
    // gtest builds a new fixture for each test, so each has its own engine whose frame count
    // begins at 0.
    HeadlessHarness harness;
    void SetUp() override {
        g_events.clear();
        Single::instance.Reset();
    }
    Engine& engine() { return harness.GetEngine(); }
};

TEST_F(LifecycleTest, CreationInTreeOrderThenStartInTheNextFrameBeforeUpdates) {
    // The builder adds A, its child A1, then B. Hooks are expected in this depth-first order, with
    // a parent ahead of its children and a whole branch ahead of the next sibling.
    engine().RegisterScene("S", [](SceneObject& root) {
        SceneObject& a = root.AddChild("A");
        a.AddComponent<Probe>("a");
        a.AddChild("A1").AddComponent<Probe>("a1");
        root.AddChild("B").AddComponent<Probe>("b");
    });
    engine().StartScene("S");
    // Creation has finished when StartScene returns, before any frame is stepped, hence frame 0.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:create@0", "a1:create@0", "b:create@0"}));
    g_events.clear();
    harness.StepFrames(2);
    // All starts come before the first update, even across branches. The second frame leaves no
    // entry because a Probe writes only its first update.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:start@1", "a1:start@1", "b:start@1", "a:update@1", "a1:update@1",
                                                  "b:update@1"}));
}

TEST_F(LifecycleTest, AComponentInAHiddenPanelIsCreatedOnlyWhenThePanelIsShown) {
    engine().RegisterScene("S", [](SceneObject& root) {
        SceneObject& panel = root.AddChild("Panel");
        // Hidden before Inner is added, so the component never has a shown parent while the scene
        // is being built.
        panel.SetShown(false);
        panel.AddChild("Inner").AddComponent<Probe>("inner");
    });
    engine().StartScene("S");
    harness.StepFrames(3);
    EXPECT_TRUE(g_events.empty());
    harness.Find("Panel").SetShown(true);
    // Showing the panel creates the component inside the SetShown call. Three frames have passed,
    // so the entry reads @3, and its Start follows in frame 4.
    EXPECT_EQ(g_events, (std::vector<std::string>{"inner:create@3"}));
    harness.StepFrames(1);
    EXPECT_EQ(g_events.at(1), "inner:start@4");
    harness.Find("Panel").SetShown(false);
    harness.Find("Panel").SetShown(true);
    // The three entries are create@3, start@4 and update@4. Hiding and showing once more adds
    // none.
    EXPECT_EQ(g_events.size(), 3u) << "hiding does not destroy, showing again creates nothing new";
}

TEST_F(LifecycleTest, InstantiatedTemplatesAreCreatedAfterTheyAreBuilt) {
    engine().RegisterScene("S", [](SceneObject&) {});
    engine().StartScene("S");
    std::string seenName;
    engine().Instantiate(
        [&seenName](SceneObject& o) {
            o.AddComponent<Probe>("t");
            seenName = o.Name();
        },
        engine().SceneRoot(), "FromTemplate");
    EXPECT_EQ(seenName, "FromTemplate");
    // Creation is complete when Instantiate returns, with no frame stepped in between.
    EXPECT_EQ(g_events, (std::vector<std::string>{"t:create@0"}));
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachEveryLiveComponent) {
    engine().RegisterScene("S", [](SceneObject& root) {
        root.AddChild("A").AddComponent<Probe>("a");
        SceneObject& hidden = root.AddChild("H");
        hidden.AddComponent<Probe>("h");
    });
    engine().StartScene("S");
    harness.Find("H").SetShown(false); // created, then hidden: still live
    g_events.clear();
    engine().NotifyPause();
    engine().NotifyResume();
    engine().NotifyQuit();
    // The notifications act at once, so the frame stays 0. Each one goes through the whole tree
    // before the next begins, and the hidden H is reached as well.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"a:pause@0", "h:pause@0", "a:resume@0", "h:resume@0", "a:quit@0", "h:quit@0"}));
}

TEST_F(LifecycleTest, ASecondInstanceDestroysItsOwnObject) {
    engine().RegisterScene("S", [](SceneObject& root) {
        root.AddChild("First").AddComponent<Single>();
        root.AddChild("Second").AddComponent<Single>();
    });
    engine().StartScene("S");
    // First comes earlier in tree order, so it makes the claim, and the failed claim of Second
    // does not disturb the handle.
    EXPECT_TRUE(Single::instance.Is(harness.Find("First").GetComponent<Single>()));
    EXPECT_EQ(engine().FindObject("Second"), nullptr) << "destroyed objects are not found";
    EXPECT_EQ(engine().SceneRoot().Children().size(), 2u) << "memory goes at the end of the frame";
    harness.StepFrames(1);
    EXPECT_EQ(engine().SceneRoot().Children().size(), 1u);
}

TEST_F(LifecycleTest, AnEmptyHandleThrowsInsteadOfDangling) {
    engine().RegisterScene("S", [](SceneObject& root) { root.AddChild("First").AddComponent<Single>(); });
    engine().RegisterScene("T", [](SceneObject&) {});
    engine().StartScene("S");
    engine().LoadScene("T");
    harness.StepFrames(1);
    // The handle empties because its component went with scene S; nothing here resets it.
    EXPECT_FALSE(Single::instance);
    EXPECT_THROW((void)Single::instance->claimed, EmptyHandleError);
}

TEST_F(LifecycleTest, SceneSwitchAtFrameEndKeepsSurvivorsOnly) {
    engine().RegisterScene("S", [](SceneObject& root) {
        root.AddChild("Keeper").AddComponent<Probe>("keeper");
        root.AddChild("Local").AddComponent<Probe>("local");
    });
    engine().RegisterScene("T", [](SceneObject& root) { root.AddChild("New").AddComponent<Probe>("new"); });
    std::vector<std::string> switches;
    // Set before StartScene, so that the first scene is reported too and the list begins with "S".
    engine().SetSceneObserver([&switches](const std::string& name) { switches.push_back(name); });
    engine().StartScene("S");
    harness.Find("Keeper").KeepAcrossScenes();
    Handle<SceneObject> local = harness.Find("Local").Ref();
    // LoadScene only asks for the switch, unlike StartScene, which has built its scene when it
    // returns. The step below carries it out.
    engine().LoadScene("T");
    EXPECT_TRUE(local) << "the switch waits for the end of the frame";
    harness.StepFrames(1);
    EXPECT_FALSE(local);
    EXPECT_NE(engine().FindObject("Keeper"), nullptr);
    EXPECT_NE(engine().FindObject("New"), nullptr);
    EXPECT_EQ(engine().CurrentSceneName(), "T");
    EXPECT_EQ(switches, (std::vector<std::string>{"S", "T"}));
    engine().LoadScene("S");
    harness.StepFrames(1);
    EXPECT_NE(engine().FindObject("Keeper"), nullptr) << "a survivor survives every later switch";
}

} // namespace
