#pragma once
// What the leaderboard screen shows: one board per period (the folder client has the all-time
// board only; the game server has all-time, weekly and daily ones), each with its top entries and
// the player's own entry, so that a player outside the top still sees their place.

#include "platform/net/GameServicesClient.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class Engine;

struct LeaderboardView {
    enum class Period { AllTime, Week, Day };

    struct Board {
        Period period = Period::AllTime;
        std::vector<GameServicesClient::ScoreEntry> top; // best first
        std::optional<GameServicesClient::ScoreEntry> mine;
        bool failed = false; // the board could not be loaded (no answer from the server)
    };

    std::vector<Board> boards;
    std::string playerId;
    bool korean = false;
};

// Draws the leaderboard screen over the current scene (the screens layer fills it in).
using LeaderboardPresenter = std::function<void(Engine&, const LeaderboardView& view)>;
