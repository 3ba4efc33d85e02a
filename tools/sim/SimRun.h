#pragma once
// The two commands of zoodrop-sim on top of SimBoard: `play` (whole games by a policy, with
// statistics) and `replay` (a scripted game, one JSON line per settled step). Both can check
// the board's invariants after every settled turn.

#include "SimBoard.h"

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

class SimRun {
public:
    using Json = nlohmann::ordered_json;
    // A replay step kind: the key that marks it in a step object, and what it does.
    struct StepKind {
        std::string key;
        std::function<void(SimBoard&, const Json&)> run;
    };

    // The step kinds `replay` understands, looked up by key in this order.
    static std::vector<StepKind>& StepKinds();

    static void Play(const std::string& dataDirectory, const PlayOptions& options, std::ostream& out);
    static void Replay(const std::string& dataDirectory, const ReplayOptions& options, std::ostream& out);

    // The invariants of a settled board; throws CheckFailure naming `where`.
    static void CheckBoard(const ClsPlay& play, const std::string& where);
    // Sets the global state as the menu leaves it before a game: 99 of each item, empty ranking.
    static void PrepareGlobalState();
};
