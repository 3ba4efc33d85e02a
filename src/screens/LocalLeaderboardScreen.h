#pragma once
// The leaderboard screen of the game's own clients, drawn by the game itself over the current
// scene: a popup with ranks, names and scores (the player's own row marked, and shown after a gap
// when the player is outside the top), tabs for the all-time, weekly and daily boards when the
// client has them, and a close button. It belongs to the scene it is shown in and goes with it.

#include "online/LeaderboardView.h"
#include "platform/net/GameServicesClient.h"

#include <memory>
#include <string>
#include <vector>

class Engine;
class SceneObject;

class LocalLeaderboardScreen {
public:
    static constexpr const char* ObjectName = "LeaderboardScreen";
    static constexpr std::size_t ShownRows = 10;

    // Replaces a screen already shown; shows the board at `selected` (a tab switches it).
    static SceneObject& Show(Engine& engine, const LeaderboardView& view, std::size_t selected = 0);
    // One all-time board (`entries` best first); `korean` picks the captions.
    static SceneObject& Show(Engine& engine, const std::vector<GameServicesClient::ScoreEntry>& entries,
                             const std::string& playerId, bool korean);
    static void Close(Engine& engine);

    // "1,234,567" (negative scores keep their sign).
    static std::string GroupDigits(std::int64_t value);
    // At most `maxCharacters` UTF-8 characters, an ellipsis marking a cut.
    static std::string Shorten(const std::string& text, std::size_t maxCharacters);

private:
    static SceneObject& Build(Engine& engine, const std::shared_ptr<const LeaderboardView>& view, std::size_t selected);
};
