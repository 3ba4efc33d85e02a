#pragma once
// The two commands of zoodrop-sim on the board rules model (SimGame): `play` (whole games by a
// policy, with statistics) and `replay` (a scripted game, one JSON line per settled step). With
// `--check` both check the board's invariants after every move and play sampled games again on
// the full play screen (SimScreen), move for move, failing on the first difference.

#include "SimGame.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

struct PlayOptions {
    int games = 100;
    std::string policy = "random";
    std::uint64_t seed = 1;
    bool check = false;
    bool store = false;
};

struct ReplayOptions {
    std::string script;
    std::uint64_t seed = 1;
    bool check = false;
};

// A check failure; its text names the game, turn or step.
class CheckFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameState;
class SimScreen;

class SimRun {
public:
    using Json = nlohmann::ordered_json;
    // A replay step kind: the key that marks it in a step object, and what it does on the model
    // and, under --check, on the play screen.
    struct StepKind {
        std::string key;
        std::function<void(SimGame&, const Json&)> run;
        std::function<void(SimScreen&, const Json&)> runOnScreen;
    };

    // The step kinds `replay` understands, looked up by key in this order.
    static std::vector<StepKind>& StepKinds();

    static void Play(const std::string& dataDirectory, const PlayOptions& options, std::ostream& out);
    static void Replay(const std::string& dataDirectory, const ReplayOptions& options, std::ostream& out);

    // The invariants of a settled board; throws CheckFailure naming `where`.
    static void CheckBoard(const BoardRules& rules, const std::string& where);
    // Sets a fresh `gameState` as the menu leaves it before a game: 99 of each item, empty ranking.
    static void PrepareState(GameState& gameState);
    // The seed of the n-th new game (from 0) of a run seeded `seed`.
    static std::uint64_t GameSeed(std::uint64_t seed, std::uint64_t n);
    // How many games of `games` --check plays again on the play screen (every so many).
    static constexpr int ScreenCheckedGames = 3;
};
