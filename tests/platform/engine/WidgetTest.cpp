// Tap routing, exclusive toggles, switch sliders, text wrapping and fitting, and fill amounts.

#include "platform/engine/Button.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/MeasuringCanvas.h"
#include "platform/engine/Panel.h"
#include "platform/engine/Slider.h"
#include "platform/engine/TextLayout.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ToggleGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TapTest : ::testing::Test {
    HeadlessHarness harness;
    std::vector<std::string> clicks;

    Button& AddButton(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size = {200, 100}) {
        SceneObject& o = parent.AddChild(name);
        o.SetLocalPosition(at);
        Button& b = o.AddComponent<Button>();
        b.size = size;
        b.onClick = [this, name] { clicks.push_back(name); };
        return b;
    }
};

TEST_F(TapTest, TheTopmostShownWidgetTakesTheTap) {
    harness.GetEngine().RegisterScene("S", [this](SceneObject& root) {
        AddButton(root, "Under", {0, 0});
        AddButton(root, "Over", {50, 0});
        AddButton(root, "Hidden", {0, 0}).Owner().SetShown(false);
    });
    harness.GetEngine().StartScene("S");
    harness.TapPoint({0, 0});     // both visible ones lie here: the later one is on top
    harness.TapPoint({-90, 0});   // only Under
    harness.TapPoint({500, 500}); // nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
}

// A tap shows the pressed shade at once, for PressedSeconds, and the handler has already run:
// the look never holds the tap back. A press from code (Click) draws nothing.
TEST_F(TapTest, ATapShowsThePressedShadeBrieflyAndRunsTheHandlerAtOnce) {
    struct Recorder : MeasuringCanvas {
        using MeasuringCanvas::MeasuringCanvas;
        std::vector<float> radii;
        void FillRect(const Rect&, Color, float cornerRadius) override { radii.push_back(cornerRadius); }
    } canvas({1440, 2560});
    Button* pill = nullptr;
    Button* card = nullptr;
    harness.GetEngine().RegisterScene("S", [&](SceneObject& root) {
        pill = &AddButton(root, "Pill", {0, 0});
        card = &AddButton(root, "Card", {0, 600});
        card->pressedCornerRadius = 20;
    });
    harness.GetEngine().StartScene("S");
    harness.StepFrames(1);
    auto shadesDrawn = [&] {
        canvas.radii.clear();
        harness.Draw(canvas);
        return canvas.radii;
    };
    EXPECT_TRUE(shadesDrawn().empty());
    ASSERT_TRUE(harness.TapObject("Pill"));
    EXPECT_EQ(clicks, std::vector<std::string>{"Pill"});
    EXPECT_TRUE(pill->IsPressedLookShown());
    EXPECT_EQ(shadesDrawn(), std::vector<float>{50}) << "half the smaller side";
    harness.StepSeconds(Button::PressedSeconds / 2);
    ASSERT_TRUE(harness.TapObject("Card"));
    EXPECT_EQ(shadesDrawn(), (std::vector<float>{50, 20}));
    harness.StepSeconds(Button::PressedSeconds / 2 + 0.02);
    EXPECT_EQ(shadesDrawn(), std::vector<float>{20});
    harness.StepSeconds(Button::PressedSeconds);
    EXPECT_TRUE(shadesDrawn().empty());
    card->Click();
    EXPECT_TRUE(shadesDrawn().empty());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Pill", "Card", "Card"}));
}

TEST_F(TapTest, ABlockingPanelSwallowsTapsToWhatLiesUnderIt) {
    harness.GetEngine().RegisterScene("S", [this](SceneObject& root) {
        AddButton(root, "Board", {0, 0});
        SceneObject& popup = root.AddChild("Popup");
        Panel& dim = popup.AddComponent<Panel>();
        dim.size = {1440, 2560};
        dim.blocksTaps = true;
        AddButton(popup, "Close", {0, 500});
    });
    harness.GetEngine().StartScene("S");
    EXPECT_FALSE(harness.TapObject("Board"));
    EXPECT_TRUE(harness.TapObject("Close"));
    harness.Find("Popup").SetShown(false);
    EXPECT_TRUE(harness.TapObject("Board"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Close", "Board"}));
}

TEST_F(TapTest, ScaledParentsScaleTheTapArea) {
    harness.GetEngine().RegisterScene("S", [this](SceneObject& root) {
        SceneObject& layer = root.AddChild("Layer");
        layer.SetLocalPosition({100, 100});
        layer.SetScale(0.5f);
        AddButton(layer, "Half", {200, 0}, {600, 400}); // world centre (200, 100), 300 x 200
    });
    harness.GetEngine().StartScene("S");
    harness.TapPoint({345, 190});
    harness.TapPoint({360, 100});
    harness.TapPoint({200, 210});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Half"}));
}

// Small art still takes a finger: a control's hit area is at least 192 x 192 on the 1440-wide
// screen (44 CSS px on a 360-wide phone), ahead of the veil under it but never ahead of another
// control's art; between two grown areas the nearer control wins. On a narrower screen the
// area is the same share of its width.
TEST(HitAreaTest, SmallControlsTakeTapsAroundTheirArtWithoutStealingANeighboursArt) {
    struct Case {
        Vec2 screen;
        Vec2 tap;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{1440, 2560}, {0, 0}, "Dot"},     // its art
        {{1440, 2560}, {0, 90}, "Dot"},    // above the 60 x 60 art, inside 192 x 192
        {{1440, 2560}, {-90, 90}, "Dot"},  // the grown area's corner
        {{1440, 2560}, {0, 100}, "Veil"},  // beyond it: the backdrop
        {{1440, 2560}, {56, 0}, "Dot"},    // between the two dots, nearer the first
        {{1440, 2560}, {66, 0}, "Next"},   // nearer the second
        {{1440, 2560}, {0, -93}, "Wide"},  // the wide button's art, inside Dot's grown area too
        {{1440, 2560}, {0, -230}, "Wide"}, // the wide button is only 100 tall: grown to 192
        {{1440, 2560}, {0, -240}, "Veil"}, {{720, 1280}, {0, 45}, "Dot"}, // a screen half as wide: a 96 x 96 area
        {{720, 1280}, {0, 50}, "Veil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + ": " + std::to_string(c.tap.x) + "," + std::to_string(c.tap.y));
        HeadlessHarness harness(c.screen);
        std::vector<std::string> clicks;
        harness.GetEngine().RegisterScene("S", [&clicks](SceneObject& root) {
            auto add = [&](const std::string& name, Vec2 at, Vec2 size) {
                SceneObject& o = root.AddChild(name);
                o.SetLocalPosition(at);
                Button& b = o.AddComponent<Button>();
                b.size = size;
                b.onClick = [&clicks, name] { clicks.push_back(name); };
            };
            SceneObject& veil = root.AddChild("VeilObject");
            Panel& panel = veil.AddComponent<Panel>();
            panel.size = {1440, 2560};
            panel.blocksTaps = true;
            add("Wide", {0, -140}, {600, 100}); // art from y -190 to -90, Dot's grown area from -96
            add("Dot", {0, 0}, {60, 60});
            add("Next", {120, 0}, {60, 60});
        });
        harness.GetEngine().StartScene("S");
        Widget* hit = harness.GetEngine().WidgetAt(c.tap);
        ASSERT_NE(hit, nullptr);
        const std::string name = hit->Owner().Name() == "VeilObject" ? "Veil" : hit->Owner().Name();
        EXPECT_EQ(name, c.expected);
        if (name != "Veil") {
            harness.TapPoint(c.tap);
            EXPECT_EQ(clicks, std::vector<std::string>{c.expected});
        }
    }
}

TEST(ToggleTest, AGroupKeepsExactlyOneOn) {
    HeadlessHarness harness;
    Toggle* korean = nullptr;
    Toggle* english = nullptr;
    std::vector<std::string> changes;
    harness.GetEngine().RegisterScene("S", [&](SceneObject& root) {
        auto group = std::make_shared<ToggleGroup>();
        korean = &root.AddChild("K").AddComponent<Toggle>();
        english = &root.AddChild("E").AddComponent<Toggle>();
        english->Owner().SetLocalPosition({300, 0});
        for (Toggle* t : {korean, english}) {
            t->SetGroup(group);
            t->onValueChanged = [&changes, t, korean](bool on) {
                changes.push_back(std::string(t == korean ? "K" : "E") + (on ? "1" : "0"));
            };
        }
    });
    harness.GetEngine().StartScene("S");
    korean->SetIsOn(true);
    harness.TapObject("E");
    harness.TapObject("E"); // already on: stays on
    EXPECT_FALSE(korean->IsOn());
    EXPECT_TRUE(english->IsOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"K1", "K0", "E1"}));
}

TEST(SliderTest, AZeroOneSliderIsASwitch) {
    HeadlessHarness harness;
    Slider* slider = nullptr;
    std::vector<float> values;
    harness.GetEngine().RegisterScene("S", [&](SceneObject& root) {
        slider = &root.AddChild("Switch").AddComponent<Slider>();
        slider->wholeNumbers = true;
        slider->onValueChanged = [&values](float v) { values.push_back(v); };
    });
    harness.GetEngine().StartScene("S");
    slider->SetValueWithoutNotify(1);
    harness.TapObject("Switch");
    harness.TapObject("Switch");
    slider->SetValue(7); // clamped to the range
    EXPECT_EQ(values, (std::vector<float>{0, 1}));
    EXPECT_EQ(slider->Value(), 1);
}

float Monospace(std::string_view s) { return static_cast<float>(TextLayout::CodePoints(s).size()); }

TEST(TextLayoutTest, WrapsAtBlanksStartsALineAtLongBlankRunsAndBreaksLongWords) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"one two three", 7, {"one two", "three"}}, // the blank at the break is dropped
        {"a\nb", 10, {"a", "b"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"x          y", 50, {"x", "y"}}, // a run of blanks starts the next sentence's line
        {"Save?                When you save, it changes.", 12, {"Save?", "When you", "save, it", "changes."}},
        {"a  b", 50, {"a  b"}},     // two blanks are kept as typed
        {"end   ", 50, {"end   "}}, // a run at the very end starts no empty line
        {"동물 구조 대작전", 5, {"동물 구조", "대작전"}},
        {"", 5, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextLayout::Wrap(c.text, c.width, Monospace), c.lines) << c.text;
    }
}

TEST(ImageTest, FillAmountRevealsFromTheLeft) {
    HeadlessHarness harness;
    struct Recorder : MeasuringCanvas {
        using MeasuringCanvas::MeasuringCanvas;
        std::vector<Rect> rects;
        void FillRect(const Rect& rect, Color, float) override { rects.push_back(rect); }
    } canvas({1440, 2560});
    harness.GetEngine().RegisterScene("S", [](SceneObject& root) {
        Image& bar = root.AddChild("Bar").AddComponent<Image>();
        bar.size = {400, 40};
        bar.fill = Image::Fill::LeftToRight;
        bar.fillAmount = 0.25f;
    });
    harness.GetEngine().StartScene("S");
    harness.Draw(canvas);
    ASSERT_EQ(canvas.rects.size(), 1u);
    EXPECT_FLOAT_EQ(canvas.rects[0].Left(), -200);
    EXPECT_FLOAT_EQ(canvas.rects[0].size.x, 100);
}

// A label that must stay inside its card: a line that fits is left as it is, a longer one is
// drawn smaller, and one that would need type smaller than allowed is cut with dots. (The
// measuring canvas gives every code point half the font size.)
TEST(LabelTest, AFittedLineStaysInsideTheLabel) {
    struct Recorder : MeasuringCanvas {
        using MeasuringCanvas::MeasuringCanvas;
        std::vector<std::pair<std::string, float>> drawn;
        void DrawText(std::string_view utf8, Vec2, float size, Color) override { drawn.emplace_back(utf8, size); }
    };
    struct Case {
        std::string text;
        std::string line;
        float size;
    };
    auto times = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += piece;
        }
        return out;
    };
    const Case cases[] = {
        {"id=abc", "id=abc", 40},                                         // 120 wide: as it is
        {times("x", 15), times("x", 15), 32},                             // 300 at 40: smaller type
        {times("x", 40), times("x", 17) + "...", 24},                     // too long even at 24: cut
        {"msg=" + times("가", 30), "msg=" + times("가", 13) + "...", 24}, // cut between characters
    };
    for (const Case& c : cases) {
        HeadlessHarness harness;
        Recorder canvas({1440, 2560});
        harness.GetEngine().RegisterScene("S", [&c](SceneObject& root) {
            Label& label = root.AddChild("L").AddComponent<Label>();
            label.size = {240, 60};
            label.fontSize = 40;
            label.fitWidth = true;
            label.text = c.text;
        });
        harness.GetEngine().StartScene("S");
        harness.Draw(canvas);
        ASSERT_EQ(canvas.drawn.size(), 1u) << c.text;
        const auto& [line, size] = canvas.drawn[0];
        EXPECT_LE(canvas.MeasureText(line, size), 240.0f) << c.text;
        EXPECT_EQ(line, c.line);
        EXPECT_FLOAT_EQ(size, c.size) << c.text;
    }
}

// A label lays its lines out again exactly when something they depend on changed: each change
// below draws what a new label with the same settings draws, on the same canvas.
TEST(LabelTest, KeptLinesFollowEveryChangeTheyDependOn) {
    struct Recorder : MeasuringCanvas {
        explicit Recorder(float widthPerSize = 0.5f) : MeasuringCanvas({1440, 2560}), perSize(widthPerSize) {}
        float perSize;
        std::vector<std::pair<std::string, float>> drawn;
        float MeasureText(std::string_view utf8, float size) const override {
            return static_cast<float>(TextLayout::CodePoints(utf8).size()) * size * perSize;
        }
        void DrawText(std::string_view utf8, Vec2, float size, Color) override { drawn.emplace_back(utf8, size); }
    };
    HeadlessHarness harness;
    Label* label = nullptr;
    harness.GetEngine().RegisterScene(
        "S", [&](SceneObject& root) { label = &root.AddChild("Parent").AddChild("Kept").AddComponent<Label>(); });
    harness.GetEngine().StartScene("S");
    label->size = {400, 300};
    label->fontSize = 40;
    label->wordWrap = true;
    label->text = "one two three four";
    Recorder canvas;
    Recorder wider(0.8f); // another canvas, with other measures
    auto drawnBy = [](const Label& l, Recorder& on) {
        on.drawn.clear();
        l.Draw(on);
        return on.drawn;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool onWider = false;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"the text", [&] { label->text = "five six seven eight nine"; }},
        {"the font size", [&] { label->fontSize = 56; }},
        {"the width",
         [&] {
             label->size = {700, 300};
         }},
        {"the parent's scale", [&] { label->Owner().Parent()->SetScale(0.5f); }},
        {"no wrapping", [&] { label->wordWrap = false; }},
        {"fitted to its width", [&] { label->fitWidth = true; }},
        {"a smaller smallest fit", [&] { label->smallestFit = 0.2f; }},
        {"a canvas with other measures", [] {}, true},
        {"back on the first canvas", [] {}},
    };
    drawnBy(*label, canvas);
    for (const Change& change : changes) {
        change.apply();
        SceneObject& fresh = harness.GetEngine().Instantiate(
            [&](SceneObject& o) {
                Label& l = o.AddComponent<Label>();
                l.size = label->size;
                l.fontSize = label->fontSize;
                l.wordWrap = label->wordWrap;
                l.fitWidth = label->fitWidth;
                l.smallestFit = label->smallestFit;
                l.text = label->text;
            },
            *label->Owner().Parent(), "Fresh");
        Recorder& on = change.onWider ? wider : canvas;
        const auto kept = drawnBy(*label, on);
        EXPECT_FALSE(kept.empty()) << change.what;
        EXPECT_EQ(kept, drawnBy(*fresh.GetComponent<Label>(), on)) << change.what;
        fresh.Destroy();
    }
}

} // namespace
