#pragma once
// Everything one widget's picture is made from in a frame (its place, size and drawn fields, the
// animation frame it shows), written by the widget each frame and kept by the frame painter, so
// that a widget whose state is the same as in the last frame drawn is neither recorded nor
// redrawn. Values are compared bit for bit; the one text is compared by content.

#include "platform/engine/Color.h"
#include "platform/engine/Vec2.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

class DrawnState {
public:
    void Add(std::uint32_t value) {
        if (count_ < values_.size()) {
            values_[count_] = value;
        } else {
            overflow_ = true;
        }
        ++count_;
    }
    void Add(float value) { Add(std::bit_cast<std::uint32_t>(value)); }
    void Add(bool value) { Add(static_cast<std::uint32_t>(value ? 1 : 0)); }
    void Add(Vec2 value) {
        Add(value.x);
        Add(value.y);
    }
    void Add(Color c) { Add(static_cast<std::uint32_t>(c.r << 24 | c.g << 16 | c.b << 8 | c.a)); }
    void Add(const void* pointer) {
        const auto bits = reinterpret_cast<std::uintptr_t>(pointer);
        Add(static_cast<std::uint32_t>(bits));
        Add(static_cast<std::uint32_t>(static_cast<std::uint64_t>(bits) >> 32));
    }
    // The widget's text (a label's line, a picture's name): it must outlive the comparison.
    void SetText(const std::string& text) { text_ = &text; }

    void Reset() {
        count_ = 0;
        overflow_ = false;
        text_ = nullptr;
    }
    // Whether this state, as just written, equals `kept` (one taken by Keep).
    bool SameAs(const DrawnState& kept) const {
        if (overflow_ || kept.overflow_ || count_ != kept.count_ || (text_ != nullptr) != kept.hasText_ ||
            (text_ != nullptr && *text_ != kept.keptText_)) {
            return false;
        }
        for (std::size_t i = 0; i < count_; ++i) {
            if (values_[i] != kept.values_[i]) {
                return false;
            }
        }
        return true;
    }
    // Takes `now`'s values and a copy of its text.
    void Keep(const DrawnState& now) {
        values_ = now.values_;
        count_ = now.count_;
        overflow_ = now.overflow_;
        hasText_ = now.text_ != nullptr;
        if (hasText_ && keptText_ != *now.text_) {
            keptText_ = *now.text_;
        }
        text_ = nullptr;
    }

private:
    std::array<std::uint32_t, 24> values_{};
    std::size_t count_ = 0;
    bool overflow_ = false; // more values than fit: never the same
    const std::string* text_ = nullptr;
    bool hasText_ = false;
    std::string keptText_;
};
