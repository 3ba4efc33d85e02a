#pragma once
// The copy of the game data to and from the player's cloud, entry after entry of CloudEntries,
// as Sequences that await each game-services call in turn (open, then commit or read). Nothing
// here shows anything: the cloud popup (CloudSave) awaits one of them and shows its outcome.
//
// A save sends every entry that takes part, and stops at the first refusal (the entries already
// sent stay in the cloud). A load reads and checks every entry before it changes anything: only
// when all twelve are sound are the records replaced in memory and the three local files
// written; any failure leaves the game's data as it was. A saved game that is empty was never
// written (a save without the local settings or totals file skips them): that record stays.
//
// An answer that is not success is an outcome, not a failure, and writes no line (the client
// writes its own); a payload that does not parse, or a step that fails, writes one line under
// the step's prefix.

#include "platform/engine/Sequence.h"
#include "state/CloudFlags.h"

#include <functional>
#include <memory>
#include <string>

class GameState;

class CloudSync {
public:
    // How an operation ended: the outcome, how many entries were done before it ended, and the
    // name of the entry it stopped at (empty after a success).
    struct Report {
        CloudOutcome outcome = CloudOutcome::Failed;
        std::size_t entriesDone = 0;
        std::string stoppedAt;
    };

    // The game state outlives every Sequence (its owner outlives the engine).
    static Sequence Save(std::shared_ptr<Report> report, std::reference_wrapper<GameState> game);
    static Sequence Load(std::shared_ptr<Report> report, std::reference_wrapper<GameState> game);

    // Whether the local file of that name is in the data folder.
    static bool LocalFileExists(const GameState& gameState, const std::string& name);
};
