#pragma once
// Hands the online layer what it cannot reach itself: the command line's addresses and names,
// and the screens' own leaderboard screen. The app installs the
// result once at start-up; the tour installs the same screen into its own clients.

#include "app/LaunchOptions.h"
#include "online/OnlineSettings.h"

class OnlineWiring {
public:
    static OnlineSettings SettingsFrom(const LaunchOptions& options);
    static LeaderboardPresenter LeaderboardScreen();
    // The desktop's account options for the game server's client: --link-code links this device
    // to another account, --transfer-code prints a code for another device (standard output).
    // Nothing for another client.
    static void RunAccountOptions(const LaunchOptions& options, GameServicesClient& client);
};
