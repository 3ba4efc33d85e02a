/*
 * Owns coroutine handles and turns each co_await into a wait recorded on the awaiting
 * SequenceState. The timed waits only fill in fields, which the scheduler checks on each Tick;
 * awaiting another Sequence hands the child to the scheduler, which starts it at once.
 */
#include "platform/engine/Sequence.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/SequenceScheduler.h"

#include <stdexcept>

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) {
        handle_.destroy(); // never started
    }
}

void Sequence::Awaiter::await_suspend(CoroutineHandle parent) {
    SequenceState* state = parent.promise().state;
    if (state == nullptr) {
        throw std::logic_error("a Sequence awaited outside the scheduler");
    }
    childState_ = state->scheduler->StartAwaited(std::move(child_), *state);
}

void Sequence::Awaiter::await_resume() const {
    // The scheduler has dropped the parent's link to the child by now; childState_ keeps its error
    // readable.
    if (childState_ && childState_->error) {
        std::rethrow_exception(childState_->error);
    }
}

void WaitSeconds::await_suspend(Sequence::CoroutineHandle handle) const {
    SequenceState* state = handle.promise().state;
    state->wait = SequenceState::Wait::Seconds;
    // A wait ends in a later frame than this one at the earliest, so even zero seconds costs a
    // frame.
    state->waitFrame = state->scheduler->Frame();
    state->waitStart = state->scheduler->Now();
    state->waitSeconds = seconds_;
}

void WaitFrame::await_suspend(Sequence::CoroutineHandle handle) const {
    SequenceState* state = handle.promise().state;
    state->wait = SequenceState::Wait::Frame;
    state->waitFrame = state->scheduler->Frame();
}

bool SequenceRef::IsRunning() const {
    auto state = state_.lock();
    return state && !state->finished && !state->cancelled;
}
