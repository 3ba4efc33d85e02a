/*
 * Drives coroutines from a list of shared states. Launch runs a new one up to its first wait, Tick
 * resumes those whose wait is over, and Cancel ends a whole awaiting chain. Ending has two stages:
 * Finish marks the state, and DestroyFrame frees the coroutine once it is not running and the
 * frame it awaits is gone. CollectEnded then drops the finished states that have no handle left.
 * Waits are measured against the clock last given to Tick or SetClock.
 */
#include "platform/engine/SequenceScheduler.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace {
// Frame times are sums of float steps; a wait that is due within a microsecond counts as due.
constexpr double ClockTolerance = 1e-6;
} // namespace

SequenceScheduler::SequenceScheduler(DebugOutput debugOutput) : debugOutput_(std::move(debugOutput)) {}

SequenceScheduler::~SequenceScheduler() { StopAll(); }

std::shared_ptr<SequenceState> SequenceScheduler::Start(Sequence sequence, const std::shared_ptr<SceneObject>& owner,
                                                        std::string name) {
    return Launch(std::move(sequence), owner, std::move(name), nullptr);
}

// If the parent's object is already gone, lock() gives null and Launch ends the child before its
// first step.
std::shared_ptr<SequenceState> SequenceScheduler::StartAwaited(Sequence child, SequenceState& parent) {
    return Launch(std::move(child), parent.owner.lock(), {}, &parent);
}

std::shared_ptr<SequenceState> SequenceScheduler::Launch(Sequence sequence, const std::shared_ptr<SceneObject>& owner,
                                                         std::string name, SequenceState* parent) {
    auto state = std::make_shared<SequenceState>();
    state->scheduler = this;
    state->handle = sequence.Release();
    state->owner = owner;
    state->name = std::move(name);
    if (parent != nullptr) {
        // Linked before the child's first step, which may stop the parent or fail.
        state->parent = parent->weak_from_this();
        parent->wait = SequenceState::Wait::Child;
        parent->child = state;
        parent->waitFrame = frame_;
    }
    // An empty Sequence counts as ended at once and never enters the list; a parent awaiting it
    // goes on in the next frame.
    if (!state->handle) {
        state->finished = true;
        return state;
    }
    // A plain pointer suffices: CollectEnded keeps a state in the list until its coroutine frame
    // is destroyed.
    state->handle.promise().state = state.get();
    states_.push_back(state);
    if (!owner || !owner->IsActiveInHierarchy()) {
        if (debugOutput_) {
            debugOutput_("Sequence not started: its object is inactive");
        }
        Finish(*state);
        return state;
    }
    Resume(state);
    return state;
}

bool SequenceScheduler::OwnerActive(const SequenceState& state) {
    auto owner = state.owner.lock();
    return owner && owner->IsActiveInHierarchy();
}

bool SequenceScheduler::IsAwaited(const SequenceState& state) {
    auto parent = state.parent.lock();
    return parent && !parent->finished && parent->child.get() == &state;
}

bool SequenceScheduler::IsReady(const SequenceState& state) const {
    if (frame_ <= state.waitFrame) {
        return false;
    }
    switch (state.wait) {
    case SequenceState::Wait::None:
    case SequenceState::Wait::Frame:
        return true;
    case SequenceState::Wait::Seconds:
        return now_ - state.waitStart >= state.waitSeconds - ClockTolerance;
    case SequenceState::Wait::Child:
        // A child that ended in frame 7 lets its parent go on in frame 8, whatever their order in
        // the list.
        return !state.child || (state.child->finished && frame_ > state.child->endFrame);
    }
    return false;
}

void SequenceScheduler::Resume(const std::shared_ptr<SequenceState>& state) {
    // Cleared before the step, because the next co_await inside resume() fills in the new wait and
    // child.
    state->wait = SequenceState::Wait::None;
    state->child.reset();
    // While this is set, DestroyFrame leaves the frame alone, so a body may stop itself in the
    // middle of a step.
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->handle.done()) {
        state->error = state->handle.promise().error;
        // An awaited Sequence's error is kept on its state for await_resume to rethrow.
        if (state->error && !IsAwaited(*state)) {
            Report(state->error);
        }
        Finish(*state);
    } else if (state->cancelled) {
        // Cancel already marked the state finished but had to leave the running frame; this second
        // Finish destroys it.
        Finish(*state);
    }
}

void SequenceScheduler::Report(const std::exception_ptr& error) {
    if (!debugOutput_) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        debugOutput_(std::string("Sequence ended by an exception: ") + e.what());
    } catch (...) {
        debugOutput_("Sequence ended by an unknown exception");
    }
}

// Climbs to the outermost awaiting Sequence, then gathers the chain downwards and ends it from the
// far end. If A awaits B and B awaits C, cancelling B ends C, then B, then A.
void SequenceScheduler::Cancel(SequenceState& state) {
    SequenceState* outermost = &state;
    while (IsAwaited(*outermost)) {
        outermost = outermost->parent.lock().get(); // still held by the scheduler's list
    }
    std::vector<SequenceState*> chain;
    for (SequenceState* s = outermost; s != nullptr; s = s->child.get()) {
        chain.push_back(s);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        SequenceState& link = **it;
        // A child that ended by itself stays linked until its parent resumes; it needs no second
        // ending.
        if (link.finished) {
            continue;
        }
        if (link.child && link.child->finished && link.child->error) {
            Report(link.child->error); // the failure its awaiting Sequence will never see
        }
        link.cancelled = true;
        Finish(link);
    }
}

void SequenceScheduler::Finish(SequenceState& state) {
    // Finish can run twice for one state; endFrame keeps the frame of the first call.
    if (!state.finished) {
        state.finished = true;
        state.endFrame = frame_;
    }
    DestroyFrame(state);
}

void SequenceScheduler::DestroyFrame(SequenceState& state) {
    if (state.running || !state.handle || (state.child && state.child->handle)) {
        return; // running, gone already, or the frame it awaits goes first
    }
    state.handle.destroy();
    state.handle = {};
    // A parent that finished earlier had to wait for this frame. If C, awaited by B, stops the
    // chain from its own step, both frames stay until that step returns; then C's is destroyed and
    // B's follows from here.
    if (auto parent = state.parent.lock(); parent && parent->finished && parent->child.get() == &state) {
        DestroyFrame(*parent);
    }
}

void SequenceScheduler::Tick(std::uint64_t frame, double now) {
    frame_ = frame;
    now_ = now;
    // Index loop: Sequences started while resuming are appended to the vector.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        // The shared copy is needed because Resume keeps using its reference while new Sequences
        // may reallocate states_.
        std::shared_ptr<SequenceState> state = states_[i];
        if (state->finished) {
            continue;
        }
        if (state->cancelled || !OwnerActive(*state)) {
            Cancel(*state);
            continue;
        }
        // Sequences started during this pass are visited too, but their waitFrame equals frame_,
        // so they take no second step.
        if (IsReady(*state)) {
            Resume(state);
        }
    }
    CollectEnded();
}

void SequenceScheduler::StopByName(const SceneObject& owner, const std::string& name) {
    // Index loops: the destructors of an ended frame's locals may start other Sequences.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        SequenceState& state = *states_[i];
        // Awaited Sequences have empty names and are reached through the chain of the named one.
        if (!state.finished && state.name == name && state.owner.lock().get() == &owner) {
            Cancel(state);
        }
    }
}

void SequenceScheduler::StopOwnedBy(const SceneObject& owner) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        SequenceState& state = *states_[i];
        if (!state.finished && state.owner.lock().get() == &owner) {
            Cancel(state);
        }
    }
}

void SequenceScheduler::CollectEnded() {
    // Awaited Sequences were started after the ones awaiting them: last first, innermost first.
    for (auto it = states_.rbegin(); it != states_.rend(); ++it) {
        if ((*it)->finished) {
            DestroyFrame(**it);
        }
    }
    // A finished state that still has a handle, such as one in the middle of a step, stays for a
    // later pass.
    std::erase_if(states_, [](const auto& s) { return s->finished && !s->handle; });
}

void SequenceScheduler::StopAll() {
    // The size is read again each time, so Sequences started by destructors during the loop are
    // cancelled too.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (!states_[i]->finished) {
            Cancel(*states_[i]);
        }
    }
    CollectEnded();
}

std::size_t SequenceScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->finished; }));
}

double SequenceScheduler::SecondsUntilWake(double now) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& state : states_) {
        if (state->finished) {
            continue;
        }
        if (state->cancelled || !OwnerActive(*state)) {
            return 0; // ends in the next frame
        }
        switch (state->wait) {
        case SequenceState::Wait::None:
        case SequenceState::Wait::Frame:
            return 0;
        case SequenceState::Wait::Seconds:
            // Uses the same tolerance as IsReady, so the sleep ends when the wait counts as due. A
            // 0.5 second wait begun at 2.0 gives just under 0.3 at 2.2.
            soonest = std::min(soonest, std::max(0.0, state->waitStart + state->waitSeconds - ClockTolerance - now));
            break;
        case SequenceState::Wait::Child:
            if (!state->child || state->child->finished) {
                return 0;
            }
            break; // the child's own wait counts
        }
    }
    return soonest;
}
