/*
 * Advances a 64-bit state by one multiply-and-add per draw and scrambles the old state into 32
 * bits. Range builds on Next, and Resume replays draws from the seed, so its time grows with their
 * number.
 */
#include "rules/GameRandom.h"

#include <utility>

namespace {
constexpr std::uint64_t Multiplier = 6364136223846793005ULL;
// Stream 54 of the reference generator: increment (54 << 1) | 1.
constexpr std::uint64_t Increment = (54ULL << 1U) | 1U;
} // namespace

void GameRandom::Reseed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    Next();
    state_ += seed;
    Next();
    // The two seeding steps went through Next and are not draws of the game.
    draws_ = 0;
}

void GameRandom::Resume(std::uint64_t seed, std::uint64_t draws) {
    Reseed(seed);
    for (std::uint64_t i = 0; i < draws; ++i) {
        Next();
    }
}

std::uint32_t GameRandom::Next() {
    const std::uint64_t old = state_;
    state_ = old * Multiplier + Increment;
    ++draws_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    // The mask keeps the left shift at 0, not an undefined 32, when rotation is 0.
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

std::int32_t GameRandom::Range(std::int32_t low, std::int32_t high) {
    if (high < low) {
        std::swap(low, high);
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low) + 1U;
    if (span == 0U) {
        return static_cast<std::int32_t>(Next()); // the whole 32-bit range
    }
    // The numbers below `threshold` would favour the low results; they are drawn again.
    const std::uint32_t threshold = (0U - span) % span;
    // For span 10 the threshold is 6: 0 to 5 are redrawn, leaving a multiple of 10 values.
    for (;;) {
        const std::uint32_t r = Next();
        if (r >= threshold) {
            return static_cast<std::int32_t>(static_cast<std::int64_t>(low) + (r % span));
        }
    }
}
