#pragma once
// Exports the current or last game as a replay file: the game on the play screen when there is
// one (running or just finished), otherwise the game of the stored game log. On the desktop the
// file goes into the "Replays" folder beside the data folder's saves; in the browser the page
// downloads it. Nothing of the saves is written.

#include "rules/Replay.h"

#include <optional>
#include <string>

class GameState;

class ReplayExport {
public:
    // The replay of the game on the play screen, else of the stored game log; none when there
    // is no game to export (no move made, no readable log).
    static std::optional<Replay> CurrentGame(const GameState& gameState);

    // The file name for a replay exported at local time `stamp` ("yyyyMMdd-HHmmss").
    static std::string FileNameFor(const std::string& stamp, double score);

    // Writes (or downloads) the current game's replay; the file's name, or empty when there was
    // nothing to export or the write failed (one error-log line).
    static std::string Export(const GameState& gameState);
    // The line the screens show after Export: the file's name, or that it failed, in the player's language.
    static std::string Outcome(const GameState& gameState, const std::string& fileName);
};
