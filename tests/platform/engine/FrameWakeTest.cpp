// When the next frame can differ (the wake-up the window loop sleeps until), and the painter
// that draws a frame only when its picture changed.

#include "platform/engine/Animator.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/FramePainter.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Label.h"
#include "platform/engine/MeasuringCanvas.h"
#include "platform/engine/Panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class Waiter : public Component {
public:
    Sequence WaitFor(double seconds) { co_await WaitSeconds(seconds); }
    Sequence EveryFrame() {
        for (;;) {
            co_await WaitFrame();
        }
    }
    Sequence AwaitChild() { co_await WaitFor(1.0); }
};

struct FrameWakeTest : ::testing::Test {
    HeadlessHarness harness;
    Engine& engine = harness.GetEngine();
    SceneObject* object = nullptr;
    Waiter* waiter = nullptr;

    void SetUp() override {
        engine.RegisterScene("S", [this](SceneObject& root) {
            object = &root.AddChild("O");
            waiter = &object->AddComponent<Waiter>();
        });
        engine.StartScene("S");
        harness.StepFrames(1); // the first-frame hooks
    }
};

TEST_F(FrameWakeTest, AStillSceneHasNoWakeUpAndANewComponentWantsItsFirstFrame) {
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrame()));
    engine.Instantiate([](SceneObject& o) { o.AddComponent<Waiter>(); }, *object, "Late");
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0); // its Start runs in the next frame
    harness.StepFrames(1);
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrame()));
    engine.QueueTap({0, 0});
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0);
}

TEST_F(FrameWakeTest, SequenceWaitsSetTheWakeUp) {
    waiter->StartSequence(waiter->WaitFor(2.0));
    EXPECT_NEAR(engine.SecondsUntilNextFrame(), 2.0, 1e-5);
    harness.StepSeconds(0.5);
    EXPECT_NEAR(engine.SecondsUntilNextFrame(), 1.5, 1e-3);
    // A child's wait stands for its parent's.
    waiter->StartSequence(waiter->AwaitChild());
    EXPECT_NEAR(engine.SecondsUntilNextFrame(), 1.0, 1e-5);
    waiter->StartSequence(waiter->EveryFrame(), "frames");
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0);
    waiter->StopSequence("frames");
    EXPECT_NEAR(engine.SecondsUntilNextFrame(), 1.0, 1e-5);
    // Hiding the owner ends its Sequences: nothing is due any more.
    object->SetShown(false);
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrame()));
}

TEST_F(FrameWakeTest, AnAnimationWakesAtItsNextPictureAndAStillLookNever) {
    auto look = std::make_shared<Look>();
    look->frames = {{"a", {}, 1, 0, 0.25f}, {"b", {}, 1, 0, 0.5f}};
    Animator& animator = object->AddChild("Anim").AddComponent<Animator>();
    animator.SetLook(look);
    EXPECT_NEAR(engine.SecondsUntilNextFrame(), 0.25, 1e-6);
    harness.StepSeconds(0.3); // 18 frames: into the second picture
    EXPECT_NEAR(engine.SecondsUntilNextFrame(), 0.75 - 18 * HeadlessHarness::FrameSeconds, 1e-4);
    animator.Owner().SetShown(false); // not drawn: no wake-up
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrame()));
    animator.Owner().SetShown(true);
    auto still = std::make_shared<Look>();
    still->frames = {{"a", {}, 1, 0, 0.25f}};
    animator.SetLook(still);
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrame()));
}

TEST_F(FrameWakeTest, ThePainterDrawsOnlyChangedFramesAndWhatItDrawsIsTheScene) {
    Label& label = object->AddChild("L").AddComponent<Label>();
    label.text = "one";
    object->AddChild("P").AddComponent<Panel>().color = {10, 20, 30, 128};
    MeasuringCanvas canvas({1440, 2560});
    FramePainter painter({1, 2, 3, 255});
    EXPECT_TRUE(painter.Paint(engine, canvas, false));
    EXPECT_EQ(canvas.textLines, std::vector<std::string>{"one"});
    canvas.textLines.clear();
    EXPECT_FALSE(painter.Paint(engine, canvas, false)); // the same picture: nothing drawn
    EXPECT_TRUE(canvas.textLines.empty());
    EXPECT_TRUE(painter.Paint(engine, canvas, true)); // exposed or resized: drawn anyway
    label.text = "two";
    EXPECT_TRUE(painter.Paint(engine, canvas, false));
    EXPECT_EQ(canvas.textLines, std::vector<std::string>{"two"});
    label.Owner().SetShown(false);
    EXPECT_TRUE(painter.Paint(engine, canvas, false));
    label.Owner().SetLocalPosition({0, 1});
    EXPECT_FALSE(painter.Paint(engine, canvas, false)); // a hidden label moved: looks the same
    EXPECT_EQ(painter.PaintedFrames(), 4u);
}

} // namespace

namespace {

// An animal that moved beside another whose bounds its part reaches: on a canvas that samples a
// cut picture anew the part grows to take the neighbour whole; on one that cuts pictures exactly
// it stays around what changed.
TEST(FrameDamage, CutPicturesAreTakenWholeOnlyWhereTheCanvasNeedsIt) {
    const MeasuringCanvas canvas({1440, 2560});
    DrawList before(canvas);
    DrawList after(canvas);
    for (DrawList* frame : {&before, &after}) {
        frame->Clear({1, 2, 3, 255});
        frame->DrawPicture("neighbour", {{0, 200}, {150, 150}}, 0, {}, {{0.5f, 0.5f}, {1, 1}});
    }
    before.DrawPicture("animal", {{0, 40}, {150, 150}}, 0, {}, {{0.5f, 0.5f}, {1, 1}});
    after.DrawPicture("animal", {{0, 50}, {150, 150}}, 0, {}, {{0.5f, 0.5f}, {1, 1}});
    struct Case {
        bool wholePictures;
        float top; // of the one part
    };
    for (const Case c : {Case{true, 200 + 75 + 3}, Case{false, 50 + 75 + 3}}) {
        const auto parts = FramePainter::Damage(before, after, canvas.Size(), 0.5f, c.wholePictures);
        ASSERT_TRUE(parts.has_value());
        ASSERT_EQ(parts->size(), 1u) << c.wholePictures;
        EXPECT_EQ(parts->front().Top(), c.top) << c.wholePictures;
        EXPECT_EQ(parts->front().Bottom(), 40 - 75 - 3) << c.wholePictures;
    }
}

} // namespace
