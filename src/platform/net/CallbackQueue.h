#pragma once
// Callbacks waiting for a later frame. Outside clients post their answers here instead of
// calling back inside the request, so that a caller never sees its callback run before its own
// next step; the frame loop delivers them (see GameServicesPump).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CallbackQueue {
public:
    using Callback = std::function<void()>;
    using ErrorSink = std::function<void(const std::string&)>;

    // Queues `callback` for the frame `delayFrames` after `postedInFrame` (at least the next one).
    void Post(Callback callback, std::uint64_t postedInFrame, int delayFrames = 1);

    // Runs, in posting order, every callback due at `frame`. Callbacks posted while this runs wait
    // for a later frame. A failure escaping a callback goes to `onError` and the rest still run.
    void DeliverDue(std::uint64_t frame, const ErrorSink& onError = {});

    bool Empty() const { return pending_.empty(); }
    std::size_t Size() const { return pending_.size(); }
    void Clear() { pending_.clear(); }

private:
    struct Entry {
        std::uint64_t dueFrame;
        Callback callback;
    };
    std::vector<Entry> pending_;
};
