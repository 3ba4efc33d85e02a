#pragma once
// Timed behaviour as a C++20 coroutine. A function returning Sequence may co_await
// WaitSeconds(s), WaitFrame(), or another Sequence (which starts it on the same object and
// resumes in the frame after it ends; an exception that ended it is rethrown at the co_await).
// Start one with Component::StartSequence: it runs eagerly up to its first wait. It ends without
// further steps when its object is hidden or destroyed or it is stopped by name, together with
// the Sequences it awaits, innermost first. Locals of an ended Sequence are destroyed like those
// of a returning function, so a scope guard (BusyFlag) also runs when a waiting Sequence is
// ended. Coroutine parameters must be taken by value.

#include "platform/engine/Coroutine.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

class SequenceScheduler;
struct SequenceState;

class Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr; // set by the scheduler when the Sequence starts
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    explicit Sequence(CoroutineHandle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    class Awaiter;
    Awaiter operator co_await() &&;
    CoroutineHandle Release() {
        CoroutineHandle h = handle_;
        handle_ = {};
        return h;
    }

private:
    CoroutineHandle handle_;
};

// Awaiting a Sequence starts it on the awaiting Sequence's object and waits for its end; the
// exception that ended it, if any, is rethrown in the awaiting Sequence.
class Sequence::Awaiter {
public:
    explicit Awaiter(Sequence child) : child_(std::move(child)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle parent);
    void await_resume() const;

private:
    Sequence child_;
    std::shared_ptr<SequenceState> childState_;
};

inline Sequence::Awaiter Sequence::operator co_await() && { return Awaiter(std::move(*this)); }

// Resumes the awaiting Sequence in the first frame whose clock has advanced `seconds` or more.
class WaitSeconds {
public:
    explicit WaitSeconds(double seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoroutineHandle handle) const;
    void await_resume() const noexcept {}

private:
    double seconds_;
};

// Resumes the awaiting Sequence in the next frame.
class WaitFrame {
public:
    WaitFrame() = default;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoroutineHandle handle) const;
    void await_resume() const noexcept {}
};

// A weak reference to a started Sequence.
class SequenceRef {
public:
    SequenceRef() = default;
    explicit SequenceRef(std::weak_ptr<SequenceState> state) : state_(std::move(state)) {}
    bool IsRunning() const;

private:
    std::weak_ptr<SequenceState> state_;
};
