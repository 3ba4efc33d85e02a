#pragma once
// The answer of one game-services call, for a Sequence that waits for it: hand Callback() to
// the client, then `while (!reply.Arrived()) { co_await WaitFrame(); }`. The client answers
// exactly once, on the frame loop. The answer is kept in a slot shared with the callback, so
// that an answer arriving after the waiting Sequence has ended is written where nobody reads.

#include <memory>
#include <optional>
#include <tuple>

template <class... Values> class ClientReply {
public:
    ClientReply() : slot_(std::make_shared<std::optional<std::tuple<Values...>>>()) {}

    auto Callback() const {
        return [slot = slot_](const Values&... values) { slot->emplace(values...); };
    }
    bool Arrived() const { return slot_->has_value(); }
    // The answer; throws std::bad_optional_access before it arrived.
    template <std::size_t I> const auto& Get() const { return std::get<I>(slot_->value()); }

private:
    std::shared_ptr<std::optional<std::tuple<Values...>>> slot_;
};
