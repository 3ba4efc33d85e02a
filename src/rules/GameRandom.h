#pragma once
// The random source of one game: PCG32 (the XSH-RR output of a 64-bit linear congruential
// state, multiplier 6364136223846793005, stream 54: increment 109; seeded as the reference
// pcg32_srandom(seed, 54) does), seeded once when the game starts. It uses only
// fixed-width unsigned arithmetic, so every compiler and the WebAssembly build draw the same
// numbers from the same seed. A game stores its seed and the number of draws made; Resume
// brings a continued game back to the very next number it would have drawn.

#include <cstdint>

class GameRandom {
public:
    GameRandom() : GameRandom(0) {}
    explicit GameRandom(std::uint64_t seed) { Reseed(seed); }

    // Starts the sequence of `seed` from its first number.
    void Reseed(std::uint64_t seed);
    // The sequence of `seed` with its first `draws` numbers already taken.
    void Resume(std::uint64_t seed, std::uint64_t draws);

    // The next 32 bits of the sequence (one draw).
    std::uint32_t Next();
    // A uniformly distributed integer in [low, high] (swapped when given the other way round);
    // unbiased: out-of-range numbers are drawn again, each counting as a draw.
    std::int32_t Range(std::int32_t low, std::int32_t high);

    std::uint64_t Seed() const { return seed_; }
    std::uint64_t Draws() const { return draws_; }

    friend bool operator==(const GameRandom&, const GameRandom&) = default;

private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
    std::uint64_t draws_ = 0;
};
