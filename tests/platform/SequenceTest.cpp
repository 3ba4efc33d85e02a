// The Sequence rules the board and the screens rely on: eager start, the wait boundary,
// awaiting a child, ending on hide and destroy, stopping by name, and owners changed from
// inside their own Sequence.

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/HeadlessHarness.h"
#include "platform/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorder : public Component {
public:
    std::vector<std::string> log;

    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(GetEngine().FrameCount())); }

    Sequence WaitThenMark(double seconds) {
        Mark("begin");
        co_await WaitSeconds(seconds);
        Mark("end");
    }
    Sequence FrameSteps(int steps) {
        for (int i = 0; i < steps; ++i) {
            Mark("step");
            co_await WaitFrame();
        }
    }
    Sequence Child() {
        Mark("child");
        co_await WaitFrame();
        Mark("child-end");
    }
    Sequence ImmediateChild() {
        Mark("immediate");
        co_return;
    }
    Sequence Parent() {
        Mark("parent");
        co_await Child();
        Mark("parent-after");
        co_await ImmediateChild();
        Mark("parent-done");
    }
    Sequence HideSelfThenContinue() {
        Mark("before-hide");
        Owner().SetShown(false);
        co_await WaitFrame();
        Mark("after-hide"); // must never run
    }
    Sequence DestroySelfThenContinue() {
        Mark("before-destroy");
        Owner().Destroy();
        co_await WaitFrame();
        Mark("after-destroy"); // must never run
    }
    Sequence Forever(std::string tag) {
        while (true) {
            Mark(tag);
            co_await WaitSeconds(0.5);
        }
    }
    Sequence StopsItselfByName() {
        Mark("self-before");
        StopSequence("Self");
        Mark("self-rest-of-step"); // the step that stops it still runs to its wait
        co_await WaitFrame();
        Mark("self-after"); // must never run
    }
    Sequence StopsItsParent() {
        Mark("child-stops");
        StopSequence("Parent");
        co_await WaitFrame();
        Mark("child-goes-on");
    }
    Sequence StoppedByItsChild() {
        co_await StopsItsParent();
        Mark("parent-after"); // must never run
    }
    Sequence Throws() {
        Mark("throw");
        co_await WaitFrame();
        throw std::runtime_error("boom");
    }
};

struct SequenceTest : ::testing::Test {
    HeadlessHarness harness;
    Recorder* recorder = nullptr;
    SceneObject* object = nullptr;

    void SetUp() override {
        harness.GetEngine().RegisterScene("S", [this](SceneObject& root) {
            SceneObject& o = root.AddChild("Owner");
            recorder = &o.AddComponent<Recorder>();
            object = &o;
        });
        harness.GetEngine().StartScene("S");
    }
    const std::vector<std::string>& Log() const { return recorder->log; }
};

TEST_F(SequenceTest, StartRunsEagerlyUpToTheFirstWait) {
    recorder->StartSequence(recorder->WaitThenMark(1.0));
    EXPECT_EQ(Log(), (std::vector<std::string>{"begin@0"}));
}

TEST_F(SequenceTest, WaitSecondsResumesInTheFirstFrameWithEnoughElapsedTime) {
    recorder->StartSequence(recorder->WaitThenMark(0.5));
    harness.StepFrames(29);
    EXPECT_EQ(Log().size(), 1u) << "29 frames are 0.483 s";
    harness.StepFrames(1);
    EXPECT_EQ(Log().back(), "end@30");
}

TEST_F(SequenceTest, WaitSecondsCountsFromTheFrameItStarted) {
    harness.StepFrames(7); // an odd start time so that float sums do not line up
    recorder->StartSequence(recorder->WaitThenMark(0.3));
    harness.StepFrames(17);
    EXPECT_EQ(Log().size(), 1u);
    harness.StepFrames(1);
    EXPECT_EQ(Log().back(), "end@25");
}

TEST_F(SequenceTest, WaitZeroSecondsStillResumesInALaterFrame) {
    recorder->StartSequence(recorder->WaitThenMark(0));
    EXPECT_EQ(Log().size(), 1u);
    harness.StepFrames(1);
    EXPECT_EQ(Log().back(), "end@1");
}

TEST_F(SequenceTest, WaitFrameResumesOncePerFrame) {
    recorder->StartSequence(recorder->FrameSteps(3));
    harness.StepFrames(3);
    EXPECT_EQ(Log(), (std::vector<std::string>{"step@0", "step@1", "step@2"}));
}

TEST_F(SequenceTest, AwaitingAChildResumesInTheFrameAfterItEnds) {
    recorder->StartSequence(recorder->Parent());
    EXPECT_EQ(Log(), (std::vector<std::string>{"parent@0", "child@0"}));
    harness.StepFrames(1); // child ends in frame 1
    EXPECT_EQ(Log().back(), "child-end@1");
    harness.StepFrames(1); // parent resumes in frame 2, the immediate child ends at once
    EXPECT_EQ(Log().back(), "immediate@2");
    harness.StepFrames(1);
    EXPECT_EQ(Log().back(), "parent-done@3");
}

TEST_F(SequenceTest, HidingTheOwnerEndsItsSequencesForGood) {
    recorder->StartSequence(recorder->Forever("tick"));
    harness.StepSeconds(0.5);
    object->SetShown(false);
    object->SetShown(true);
    harness.StepSeconds(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"tick@0", "tick@30"}));
    EXPECT_EQ(harness.GetEngine().Scheduler().RunningCount(), 0u);
}

TEST_F(SequenceTest, HidingAParentEndsTheSequencesOfChildren) {
    SceneObject& parent = *object->Parent();
    recorder->StartSequence(recorder->Forever("tick"));
    parent.SetShown(false);
    harness.StepSeconds(1);
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsItsSequences) {
    recorder->StartSequence(recorder->Forever("tick"));
    Handle<Recorder> handle = recorder->Self<Recorder>();
    object->Destroy();
    EXPECT_FALSE(handle) << "a destroyed object's handle reads empty at once";
    harness.StepSeconds(1);
    EXPECT_EQ(harness.GetEngine().Scheduler().RunningCount(), 0u);
}

TEST_F(SequenceTest, AnOwnerHiddenOrDestroyedFromInsideItsOwnSequenceRunsNoFurtherStep) {
    recorder->StartSequence(recorder->HideSelfThenContinue());
    harness.StepFrames(3);
    EXPECT_EQ(Log(), (std::vector<std::string>{"before-hide@0"}));

    object->SetShown(true);
    Handle<Recorder> handle = recorder->Self<Recorder>();
    recorder->StartSequence(recorder->DestroySelfThenContinue());
    harness.StepFrames(3);
    EXPECT_FALSE(handle);
    EXPECT_EQ(harness.GetEngine().Scheduler().RunningCount(), 0u);
}

TEST_F(SequenceTest, StopByNameEndsOnlyThatName) {
    recorder->StartSequence(recorder->Forever("a"), "Blink");
    recorder->StartSequence(recorder->Forever("b"), "Other");
    recorder->StopSequence("Blink");
    harness.StepSeconds(0.5);
    EXPECT_EQ(Log(), (std::vector<std::string>{"a@0", "b@0", "b@30"}));
}

TEST_F(SequenceTest, StoppedFromInsideItselfOrByItsOwnChildItRunsNoFurtherStep) {
    SequenceRef self = recorder->StartSequence(recorder->StopsItselfByName(), "Self");
    EXPECT_FALSE(self.IsRunning());
    SequenceRef parent = recorder->StartSequence(recorder->StoppedByItsChild(), "Parent");
    EXPECT_FALSE(parent.IsRunning());
    harness.StepFrames(3);
    EXPECT_EQ(Log(), (std::vector<std::string>{"self-before@0", "self-rest-of-step@0", "child-stops@0",
                                               "child-goes-on@1"}));
    EXPECT_EQ(harness.GetEngine().Scheduler().RunningCount(), 0u);
}

TEST_F(SequenceTest, AWaitBegunInATapCountsFromTheFrameOfTheTap) {
    Button& button = object->AddComponent<Button>();
    button.onClick = [this] { recorder->StartSequence(recorder->FrameSteps(2)); };
    harness.StepFrames(4);
    ASSERT_TRUE(harness.TapObject("Owner")); // runs frame 5
    harness.StepFrames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"step@5", "step@6"}));
}

TEST_F(SequenceTest, StartingOnAHiddenObjectDoesNothing) {
    object->SetShown(false);
    SequenceRef ref = recorder->StartSequence(recorder->WaitThenMark(0.1));
    EXPECT_FALSE(ref.IsRunning());
    EXPECT_TRUE(Log().empty());
}

TEST_F(SequenceTest, AnEscapingExceptionEndsTheSequenceAndIsReported) {
    recorder->StartSequence(recorder->Throws());
    harness.StepFrames(2);
    EXPECT_EQ(harness.GetEngine().Scheduler().RunningCount(), 0u);
    const auto& lines = harness.Environment().debugLines;
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("boom"), std::string::npos);
}

} // namespace
