/*
 * Copies the launch options into OnlineSettings and adds the presenter that forwards a leaderboard
 * to LocalLeaderboardScreen.
 */
#include "app/OnlineWiring.h"

#include "screens/LocalLeaderboardScreen.h"

OnlineSettings OnlineWiring::SettingsFrom(const LaunchOptions& options) {
    OnlineSettings settings;
    settings.databaseUrl = options.databaseUrl;
    settings.storeUrl = options.storeUrl;
    settings.leaderboardId = options.leaderboardId;
    settings.playerName = options.playerName;
    settings.cloudDir = options.cloudDir;
    settings.showLeaderboard = LeaderboardScreen();
    return settings;
}

LocalGameServices::LeaderboardPresenter OnlineWiring::LeaderboardScreen() {
    // The lambda captures nothing, so it can outlive the options and settings it was handed over
    // with.
    return [](Engine& engine, const std::vector<GameServicesClient::ScoreEntry>& entries, const std::string& playerId,
              bool korean) { LocalLeaderboardScreen::Show(engine, entries, playerId, korean); };
}
