#pragma once
// The addresses and names the online features use: the version check's database, the store
// page, the leaderboard, the game server (or else the player's cloud folder and name), and how
// the game's clients draw their leaderboard screen. They start from the build settings; the app hands over the command
// line's values once at start-up (Install), so no component reads the command line itself.

#include "online/LocalGameServices.h"

#include <string>

struct OnlineSettings {
    std::string databaseUrl; // empty: no version check
    std::string storeUrl;
    std::string leaderboardId;
    std::string playerName;               // empty: the operating system's user name
    std::string cloudDir;                 // empty: the default cloud folder inside the data directory
    std::string servicesUrl;              // the game server; empty: the cloud folder is the player's cloud
    std::string displayName;              // the name the game server shows for the player; empty: the account's
    LeaderboardPresenter showLeaderboard; // empty: no leaderboard screen

    OnlineSettings(); // the build settings

    static const OnlineSettings& Current();
    static void Install(const OnlineSettings& settings);
};
