// The lists the engine keeps between frames (every live component, every shown widget) until a
// tree's shape changes: after any change, however deep, what is drawn and updated is what a walk
// of the trees as they stand finds, in the same order.

#include "platform/engine/DrawList.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Panel.h"
#include "platform/engine/Widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts its updates in a log shared by all of them.
class Counter : public Component {
public:
    explicit Counter(std::vector<std::string>& log) : log_(log) {}
    void Update() override { log_.push_back(Owner().Name()); }

private:
    std::vector<std::string>& log_;
};

// Hides (or shows) another object from its update.
class Switcher : public Component {
public:
    SceneObject* target = nullptr;
    bool show = false;
    void Update() override {
        if (target != nullptr) {
            target->SetShown(show);
            target = nullptr;
        }
    }
};

Color Tone(int i) { return {static_cast<std::uint8_t>(i), 0, 0, 255}; }

SceneObject& Add(SceneObject& parent, const std::string& name, int tone, std::vector<std::string>& log) {
    SceneObject& o = parent.AddChild(name);
    o.AddComponent<Panel>().color = Tone(tone);
    o.AddComponent<Counter>(log);
    return o;
}

// What a fresh walk of the trees draws: shown live objects, depth first, components in order.
void WalkAndDraw(SceneObject& o, Canvas& canvas) {
    if (!o.IsShown() || !o.IsAlive()) {
        return;
    }
    for (const auto& c : o.Components()) {
        if (const auto* widget = dynamic_cast<const Widget*>(c.get())) {
            widget->Draw(canvas);
        }
    }
    for (const auto& child : o.Children()) {
        WalkAndDraw(*child, canvas);
    }
}

struct SceneListsTest : ::testing::Test {
    HeadlessHarness harness;
    Engine& engine = harness.GetEngine();
    MeasuringCanvas measure{{1440, 2560}};
    std::vector<std::string> updated;

    void SetUp() override {
        engine.RegisterScene("S", [this](SceneObject& root) {
            SceneObject& a = Add(root, "A", 1, updated);
            SceneObject& b = Add(a, "B", 2, updated);
            Add(b, "C", 3, updated);
            Add(root, "Side", 4, updated);
        });
        engine.RegisterScene("T", [this](SceneObject& root) { Add(root, "New", 9, updated); });
        engine.StartScene("S");
        harness.StepFrames(2);
    }

    // The engine's drawing and a fresh walk's agree; returns the colours drawn, in order.
    std::vector<int> Drawn() {
        DrawList kept(measure);
        engine.Draw(kept);
        DrawList walked(measure);
        WalkAndDraw(engine.SceneRoot(), walked);
        WalkAndDraw(engine.SurvivorRoot(), walked);
        EXPECT_TRUE(kept == walked);
        std::vector<int> tones;
        for (const DrawList::Command& c : kept.Commands()) {
            tones.push_back(c.color.r);
        }
        return tones;
    }
    std::vector<std::string> UpdatedInOneFrame() {
        updated.clear();
        harness.StepFrames(1);
        return updated;
    }
};

TEST_F(SceneListsTest, EveryShapeChangeShowsInTheNextDrawingAndUpdates) {
    using Names = std::vector<std::string>;
    ASSERT_EQ(Drawn(), (std::vector<int>{1, 2, 3, 4}));
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<int> drawn;
        Names updated;
    };
    const Step steps[] = {
        {"a child added deep",
         [&] {
             engine.Instantiate(
                 [&](SceneObject& o) {
                     o.AddComponent<Panel>().color = Tone(5);
                     o.AddComponent<Counter>(updated);
                 },
                 harness.Find("C"), "D");
         },
         {1, 2, 3, 5, 4},
         {"A", "B", "C", "D", "Side"}},
        {"a middle object hidden", [&] { harness.Find("B").SetShown(false); }, {1, 4}, {"A", "Side"}},
        {"and shown again", [&] { harness.Find("B").SetShown(true); }, {1, 2, 3, 5, 4}, {"A", "B", "C", "D", "Side"}},
        {"a component added to a drawn object",
         [&] { harness.Find("Side").AddComponent<Panel>().color = Tone(6); },
         {1, 2, 3, 5, 4, 6},
         {"A", "B", "C", "D", "Side"}},
        {"a subtree destroyed", [&] { harness.Find("C").Destroy(); }, {1, 2, 4, 6}, {"A", "B", "Side"}},
        {"a survivor kept across a scene switch",
         [&] {
             harness.Find("Side").KeepAcrossScenes();
             engine.LoadScene("T");
             harness.StepFrames(1);
         },
         {9, 4, 6},
         {"New", "Side"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Drawn(), step.drawn) << step.what;
        EXPECT_EQ(UpdatedInOneFrame(), step.updated) << step.what;
        EXPECT_EQ(Drawn(), step.drawn) << step.what;
    }
}

// An update that hides or shows an object later in the list counts at once: the hidden one is
// not updated in that frame any more, the shown one is (as a walk during the frame would find).
TEST_F(SceneListsTest, AnObjectHiddenOrShownByAnEarlierUpdateCountsAtOnce) {
    auto& switcher = harness.Find("A").AddComponent<Switcher>();
    harness.StepFrames(1);
    switcher.target = &harness.Find("Side");
    EXPECT_EQ(UpdatedInOneFrame(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(UpdatedInOneFrame(), (std::vector<std::string>{"A", "B", "C"}));
    switcher.target = &harness.Find("Side");
    switcher.show = true;
    EXPECT_EQ(UpdatedInOneFrame(), (std::vector<std::string>{"A", "B", "C", "Side"}));
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
