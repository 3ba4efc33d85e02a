// The Sequence rules the board and the screens rely on: eager start, the wait boundary,
// awaiting a child, ending on hide and destroy, stopping by name, owners changed from inside
// their own Sequence, a chain of awaited Sequences ending as one, failures reaching the
// awaiting Sequence, and a component outliving its object.

#include "platform/engine/BusyFlag.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writes "end:<tag>" when the frame holding it is destroyed, however the Sequence ended.
class EndMark {
public:
    // Keeps a reference to the log, so the log must outlive the coroutine frame that holds the
    // mark.
    EndMark(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    // A copy would write a second "end:" line for the same frame.
    EndMark(const EndMark&) = delete;
    EndMark& operator=(const EndMark&) = delete;
    ~EndMark() { log_.push_back("end:" + tag_); }

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

// The component whose Sequences the tests run. They write to log as they go, and since log is
// freed with the component, it can be read only while the object exists.
class Recorder : public Component {
public:
    std::vector<std::string> log;
    // Shared, so a test can keep the list while its recorder is destroyed and still read what the
    // destructors wrote.
    std::shared_ptr<std::vector<std::string>> ends = std::make_shared<std::vector<std::string>>();
    bool busy = false;

    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(GetEngine().FrameCount())); }

    Sequence WaitThenMark(double seconds) {
        Mark("begin");
        co_await WaitSeconds(seconds);
        Mark("end");
    }
    // The last step waits as well: FrameSteps(3) started in frame 0 marks in frames 0, 1 and 2 and
    // ends in frame 3 without a mark.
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
        // Makes the function a coroutine, although it has nothing to wait for.
        co_return;
    }
    // Each await costs the parent a frame after the child's end, even if the child ends at once:
    // child-end@1, parent-after@2, immediate@2, parent-done@3.
    Sequence Parent() {
        Mark("parent");
        co_await Child();
        Mark("parent-after");
        co_await ImmediateChild();
        Mark("parent-done");
    }
    Sequence HideSelfThenContinue() {
        Mark("before-hide");
        // Ends this Sequence while its own step is running. The step goes on to the co_await below
        // and is not resumed from there.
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
    // The tag is taken by value so that the coroutine frame owns a copy. A reference to the
    // caller's temporary string would dangle after the first wait.
    Sequence Forever(std::string tag) {
        while (true) {
            Mark(tag);
            co_await WaitSeconds(0.5);
        }
    }
    Sequence StopsItselfByName() {
        Mark("self-before");
        // Must match the name given to StartSequence by the test, as must "Parent" in
        // StopsItsParent.
        StopSequence("Self");
        Mark("self-rest-of-step"); // the step that stops it still runs to its wait
        co_await WaitFrame();
        Mark("self-after"); // must never run
    }
    Sequence StopsItsParent() {
        Mark("child-stops");
        // The child runs as part of the Sequence named "Parent", so stopping that name also ends
        // the child that makes the call.
        StopSequence("Parent");
        co_await WaitFrame();
        Mark("child-goes-on"); // must never run: the whole chain ends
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
    Sequence ThrowsAtOnce() {
        Mark("throw-at-once");
        throw std::runtime_error("bang");
        // Not reached, but it makes this a coroutine, so the exception belongs to the Sequence and
        // can reach the one awaiting it.
        co_return;
    }

    // Three Sequences awaiting each other; the innermost never ends by itself.
    Sequence Innermost() {
        const EndMark mark(*ends, "innermost");
        for (;;) {
            Mark("innermost");
            co_await WaitFrame();
        }
    }
    Sequence Middle() {
        const EndMark mark(*ends, "middle");
        co_await Innermost();
        Mark("middle-after"); // must never run
    }
    Sequence Outer() {
        const EndMark mark(*ends, "outer");
        // Declared after the mark, so it is destroyed before it: busy is already false when
        // "end:outer" is written.
        const BusyFlag holding(busy);
        co_await Middle();
        Mark("outer-after"); // must never run
    }

    // Takes any child, so the same parent serves for one that fails after a wait and one that
    // fails in its first step.
    Sequence CatchesItsChild(Sequence child) {
        try {
            co_await std::move(child);
            Mark("not-caught");
        } catch (const std::exception& e) {
            Mark(std::string("caught-") + e.what());
        }
        // Stands after the handler because C++ allows no co_await inside a catch block. It also
        // shows that a parent which handled the failure can wait as usual.
        co_await WaitFrame();
        Mark("goes-on");
    }
    Sequence LetsItsChildFail() {
        const BusyFlag holding(busy);
        co_await Throws();
        Mark("parent-after-failure"); // must never run
    }
    // With fail set it throws in its second step, one frame after the start; otherwise it returns
    // in the third step, two frames after it.
    Sequence HoldsTheFlag(bool fail) {
        const BusyFlag holding(busy);
        co_await WaitFrame();
        if (fail) {
            throw std::runtime_error("failed while busy");
        }
        co_await WaitFrame();
    }
};

struct SequenceTest : ::testing::Test {
    HeadlessHarness harness;
    // Set again by the scene builder each time "S" starts. A copy of either pointer taken earlier
    // belongs to the old scene.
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
    // Reads through recorder, so it must not be called once the object is destroyed.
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
    // 17 frames are 0.283 s, short of 0.3 s. The 18th reaches it, and 7 + 18 gives frame 25.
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
    // The parent writes "parent-after" and then starts the immediate child in the same step, so
    // the last entry is the child's.
    harness.StepFrames(1); // parent resumes in frame 2, the immediate child ends at once
    EXPECT_EQ(Log().back(), "immediate@2");
    harness.StepFrames(1);
    EXPECT_EQ(Log().back(), "parent-done@3");
}

TEST_F(SequenceTest, HidingTheOwnerEndsItsSequencesForGood) {
    recorder->StartSequence(recorder->Forever("tick"));
    harness.StepSeconds(0.5);
    object->SetShown(false);
    // Shown again at once, so the silence that follows comes from the Sequence having ended, not
    // from a hidden owner. A live one would tick again at frame 60.
    object->SetShown(true);
    harness.StepSeconds(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"tick@0", "tick@30"}));
    EXPECT_EQ(harness.GetEngine().Scheduler().RunningCount(), 0u);
}

TEST_F(SequenceTest, HidingAParentEndsTheSequencesOfChildren) {
    // The parent is the scene root, so the owner is hidden only through its ancestor.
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

    // Needed because StartSequence does nothing on a hidden object.
    object->SetShown(true);
    // Taken before the start, since the first step already destroys the object. The checks after
    // it use only the handle and the scheduler.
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
    // "a" has run its first step before the stop and never gets past its first wait; "b" ticks
    // again after 30 frames.
    EXPECT_EQ(Log(), (std::vector<std::string>{"a@0", "b@0", "b@30"}));
}

TEST_F(SequenceTest, StoppedFromInsideItselfOrByItsOwnChildItRunsNoFurtherStep) {
    SequenceRef self = recorder->StartSequence(recorder->StopsItselfByName(), "Self");
    // The stop came during the first step, before StartSequence had returned, and the reference it
    // returns already reads as ended.
    EXPECT_FALSE(self.IsRunning());
    SequenceRef parent = recorder->StartSequence(recorder->StoppedByItsChild(), "Parent");
    EXPECT_FALSE(parent.IsRunning());
    harness.StepFrames(3);
    EXPECT_EQ(Log(), (std::vector<std::string>{"self-before@0", "self-rest-of-step@0", "child-stops@0"}));
    EXPECT_EQ(harness.GetEngine().Scheduler().RunningCount(), 0u);
}

TEST_F(SequenceTest, AWaitBegunInATapCountsFromTheFrameOfTheTap) {
    Button& button = object->AddComponent<Button>();
    // The handler runs inside frame 5, so the first step is marked there and the next one in frame
    // 6.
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

// Counts the lines that contain the text, so a test can tell no report, one report and a repeated
// one apart.
std::size_t LinesHolding(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.find(text) != std::string::npos; }));
}

// Each way a Sequence is ended from outside ends the Sequences it awaits with it, innermost
// first, and runs the locals' destructors (the busy flag) of every frame of the chain.
TEST_F(SequenceTest, EndingASequenceEndsTheWholeChainItAwaitsInnermostFirst) {
    struct Case {
        const char* name;
        // A plain function pointer, which works because the lambdas below capture nothing and get
        // the fixture as their argument.
        void (*end)(SequenceTest&);
        // False where the recorder goes with its object, so that r is not read afterwards.
        bool objectSurvives;
    };
    const Case cases[] = {
        {"stop by name", [](SequenceTest& t) { t.recorder->StopSequence("Outer"); }, true},
        {"owner hidden", [](SequenceTest& t) { t.object->SetShown(false); }, true},
        {"owner destroyed", [](SequenceTest& t) { t.object->Destroy(); }, false},
        {"scene switch", [](SequenceTest& t) { t.harness.GetEngine().StartScene("S"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new scene, and with it a new recorder with an empty log and an empty
        // list of ends.
        harness.GetEngine().StartScene("S");
        Recorder& r = *recorder;
        const auto ends = r.ends; // outlives the recorder when the scene goes
        r.StartSequence(r.Outer(), "Outer");
        harness.StepFrames(3);
        ASSERT_TRUE(r.busy);
        ASSERT_EQ(r.log.size(), 4u); // innermost@0 .. innermost@3
        c.end(*this);
        // A chain that was still running would add an entry in each of these frames.
        harness.StepFrames(3);
        EXPECT_EQ(*ends, (std::vector<std::string>{"end:innermost", "end:middle", "end:outer"}));
        EXPECT_EQ(harness.GetEngine().Scheduler().RunningCount(), 0u);
        if (c.objectSurvives) {
            EXPECT_EQ(r.log.size(), 4u) << "no step of the chain ran after its end";
            EXPECT_FALSE(r.busy);
        }
    }
}

TEST_F(SequenceTest, AChildsFailureIsRethrownAtTheAwaitingCoAwait) {
    recorder->StartSequence(recorder->CatchesItsChild(recorder->Throws()));
    harness.StepFrames(4);
    EXPECT_EQ(Log(), (std::vector<std::string>{"throw@0", "caught-boom@2", "goes-on@3"}))
        << "the child fails in frame 1; its parent resumes in the frame after, at its co_await";
    EXPECT_EQ(LinesHolding(harness.Environment().debugLines, "boom"), 0u) << "handled, so not reported";

    recorder->log.clear();
    recorder->StartSequence(recorder->CatchesItsChild(recorder->ThrowsAtOnce()));
    harness.StepFrames(3);
    // The frame count runs on from the first half, so this starts in frame 4. A child that fails
    // in its first step still reaches its parent only in the next frame.
    EXPECT_EQ(Log(), (std::vector<std::string>{"throw-at-once@4", "caught-bang@5", "goes-on@6"}));
}

TEST_F(SequenceTest, AFailureNobodyCatchesEndsEveryAwaitingSequenceAndIsReportedOnce) {
    recorder->StartSequence(recorder->LetsItsChildFail());
    EXPECT_TRUE(recorder->busy);
    harness.StepFrames(4);
    // The child throws in frame 1 and the failure reaches the parent in frame 2, which lets it
    // through. Two Sequences end, but only one line is written.
    EXPECT_EQ(Log(), (std::vector<std::string>{"throw@0"}));
    EXPECT_FALSE(recorder->busy);
    EXPECT_EQ(LinesHolding(harness.Environment().debugLines, "boom"), 1u);
    EXPECT_EQ(harness.GetEngine().Scheduler().RunningCount(), 0u);
}

// The busy flag holds from the first step to the last, and is cleared however the Sequence ends.
TEST_F(SequenceTest, ABusyFlagHoldsForTheSequenceAndIsClearedOnEveryWayOut) {
    recorder->StartSequence(recorder->HoldsTheFlag(false));
    EXPECT_TRUE(recorder->busy);
    harness.StepFrames(1);
    EXPECT_TRUE(recorder->busy);
    harness.StepFrames(1);
    EXPECT_FALSE(recorder->busy) << "cleared in the step that returns";

    recorder->StartSequence(recorder->HoldsTheFlag(true));
    harness.StepFrames(1);
    EXPECT_FALSE(recorder->busy) << "cleared by a failure";

    recorder->StartSequence(recorder->HoldsTheFlag(false), "Held");
    // No frame is stepped after the start: the stop itself destroys the waiting coroutine's
    // locals, and the flag with them.
    recorder->StopSequence("Held");
    EXPECT_FALSE(recorder->busy) << "cleared by a stop while waiting";
}

// A component kept alive past its object (a shared_ptr held elsewhere) reads as empty through
// its handles and throws when asked for its object; it never reads the freed object.
TEST_F(SequenceTest, AComponentOutlivingItsObjectIsEmptyNeverDangling) {
    Handle<Recorder> handle = recorder->Self<Recorder>();
    // A strong reference, which keeps the component's memory valid after its object is gone, so
    // the calls on it below are well defined.
    const std::shared_ptr<Recorder> kept = handle.Weak().lock();
    object->Destroy();
    harness.StepFrames(1); // the object's memory goes at the end of the frame
    EXPECT_EQ(handle.TryGet(), nullptr);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(kept->IsAlive());
    EXPECT_FALSE(kept->IsActive());
    EXPECT_THROW(kept->Owner(), EmptyHandleError);
    EXPECT_THROW(kept->StartSequence(kept->FrameSteps(1)), EmptyHandleError);
}

} // namespace
