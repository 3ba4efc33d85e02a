/*
 * Holds callbacks until their due frame, then runs them in the order they were posted.
 */
#include "platform/net/CallbackQueue.h"

#include <algorithm>
#include <exception>
#include <utility>

void CallbackQueue::Post(Callback callback, std::uint64_t postedInFrame, int delayFrames) {
    // At least one frame of delay: posted in frame 10 with delay 0, a callback is due in frame 11.
    const auto delay = static_cast<std::uint64_t>(std::max(delayFrames, 1));
    pending_.push_back(Entry{postedInFrame + delay, std::move(callback)});
}

void CallbackQueue::DeliverDue(std::uint64_t frame, const ErrorSink& onError) {
    std::vector<Callback> due;
    // The stable partition keeps the posting order among the due entries and among those that
    // stay.
    auto notDue = std::stable_partition(pending_.begin(), pending_.end(),
                                        [frame](const Entry& e) { return e.dueFrame <= frame; });
    for (auto it = pending_.begin(); it != notDue; ++it) {
        due.push_back(std::move(it->callback));
    }
    // Removed before any callback runs, so a callback may post again without disturbing the loop
    // below.
    pending_.erase(pending_.begin(), notDue);
    for (auto& callback : due) {
        // Caught one by one, so a failing callback does not hold back the rest.
        try {
            if (callback) {
                callback();
            }
        } catch (const std::exception& e) {
            if (onError) {
                onError(e.what());
            }
        } catch (...) {
            if (onError) {
                onError("unknown failure");
            }
        }
    }
}
