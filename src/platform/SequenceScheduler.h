#pragma once
// Runs the frame loop's Sequences: starts them eagerly, resumes them when their wait is over,
// and ends them when their owner is hidden or destroyed or they are stopped by name. A Sequence
// and the chain of Sequences it awaits end together, innermost first; a failure of an awaited
// Sequence goes to the one awaiting it, a failure of an outermost one to the debug output.
// Frames of ended Sequences are destroyed only while they are not running, each after the frame
// of the Sequence it awaits, so a Sequence may start, stop or destroy anything, its own owner
// included.

#include "platform/engine/Coroutine.h"
#include "platform/engine/Sequence.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SceneObject;

struct SequenceState : std::enable_shared_from_this<SequenceState> {
    enum class Wait : std::uint8_t { None, Frame, Seconds, Child };

    SequenceScheduler* scheduler = nullptr;
    Sequence::CoroutineHandle handle;
    std::weak_ptr<SceneObject> owner;
    std::string name;
    Wait wait = Wait::None;
    std::uint64_t waitFrame = 0;
    double waitStart = 0;
    double waitSeconds = 0;
    std::shared_ptr<SequenceState> child; // the Sequence this one awaits
    std::weak_ptr<SequenceState> parent;  // the Sequence that awaits this one
    std::exception_ptr error;             // what ended it, for the Sequence awaiting it
    std::uint64_t endFrame = 0;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

class SequenceScheduler {
public:
    using DebugOutput = std::function<void(const std::string&)>;

    explicit SequenceScheduler(DebugOutput debugOutput);
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    std::shared_ptr<SequenceState> Start(Sequence sequence, const std::shared_ptr<SceneObject>& owner,
                                         std::string name);
    // Starts `child` on the object of `parent`, which waits for its end (co_await of a Sequence).
    std::shared_ptr<SequenceState> StartAwaited(Sequence child, SequenceState& parent);
    // One pass of the frame loop's Sequence phase.
    void Tick(std::uint64_t frame, double now);
    void StopByName(const SceneObject& owner, const std::string& name);
    void StopOwnedBy(const SceneObject& owner);
    // Destroys the frames of every ended Sequence; call when no Sequence runs.
    void CollectEnded();
    void StopAll();

    std::uint64_t Frame() const { return frame_; }
    double Now() const { return now_; }
    void SetClock(std::uint64_t frame, double now) {
        frame_ = frame;
        now_ = now;
    }
    std::size_t RunningCount() const;
    // Seconds of frame clock from `now` until a Sequence can next resume: 0 when one is due in
    // the next frame, infinity when every Sequence waits for another one (or none runs). The
    // frame loop sleeps this long when nothing else is going on.
    double SecondsUntilWake(double now) const;

private:
    std::shared_ptr<SequenceState> Launch(Sequence sequence, const std::shared_ptr<SceneObject>& owner,
                                          std::string name, SequenceState* parent);
    bool IsReady(const SequenceState& state) const;
    void Resume(const std::shared_ptr<SequenceState>& state);
    // Ends the state and the whole chain of awaiting and awaited Sequences it belongs to.
    void Cancel(SequenceState& state);
    void Finish(SequenceState& state);
    void DestroyFrame(SequenceState& state);
    void Report(const std::exception_ptr& error);
    static bool IsAwaited(const SequenceState& state);
    static bool OwnerActive(const SequenceState& state);

    DebugOutput debugOutput_;
    std::vector<std::shared_ptr<SequenceState>> states_;
    std::uint64_t frame_ = 0;
    double now_ = 0;
};
