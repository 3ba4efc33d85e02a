// ClsPlay: a new game from a given seed, for the games that must not touch the player's usual
// game (the daily game, a replay played back). The stored game in progress is neither read nor
// continued, and no file of it is written; the rest of the game runs as in a usual new game.

#include "board/ActCell.h"
#include "board/ClsPlay.h"
#include "state/GameState.h"
#include "state/Guard.h"

#include <functional>
#include <utility>

namespace {

// Transitional: this file's code is not handed the game state yet.
GameState& gameState = GameState::Process();

} // namespace

namespace {
// Puts the usual seed source back on every way out of the start.
class SeedSourceGuard {
public:
    explicit SeedSourceGuard(std::uint64_t seed)
        : usual_(std::exchange(ClsPlay::NewGameSeed, [seed] { return seed; })) {}
    SeedSourceGuard(const SeedSourceGuard&) = delete;
    SeedSourceGuard& operator=(const SeedSourceGuard&) = delete;
    ~SeedSourceGuard() { ClsPlay::NewGameSeed = std::move(usual_); }

private:
    std::function<std::uint64_t()> usual_;
};
} // namespace

void ClsPlay::StartSeededGame(std::uint64_t seed) {
    Guarded("ClsPlay::StartSeededGame error=", [this, seed] {
        StoreGameFiles = false;
        ActCellN2Script->SetPosition(ActCell::Next2Point);
        ActCellN1Script->SetPosition(ActCell::Next1Point);
        PlayState_ = PlayState::IsPlay;
        boardImageRead_ = false;
        gameState.GamePlayCurr.Score_ = 0; // a new game, whatever the usual one holds in memory
        const SeedSourceGuard seedSource(seed);
        StartRules();
    });
}
