/*
 * Joins the command line, the online layer and the leaderboard screen. Launch options are copied
 * into the online settings together with a presenter that opens the screen, and the account
 * options are carried out as requests on the client.
 */
#include "app/OnlineWiring.h"

#include "online/HttpGameServices.h"
#include "screens/LocalLeaderboardScreen.h"

#include <iostream>

OnlineSettings OnlineWiring::SettingsFrom(const LaunchOptions& options) {
    OnlineSettings settings;
    settings.databaseUrl = options.databaseUrl;
    settings.storeUrl = options.storeUrl;
    settings.leaderboardId = options.leaderboardId;
    settings.playerName = options.playerName;
    settings.cloudDir = options.cloudDir;
    settings.servicesUrl = options.servicesUrl;
    settings.displayName = options.displayName;
    settings.showLeaderboard = LeaderboardScreen();
    return settings;
}

// The lambda captures nothing, so it can be copied and kept for as long as needed.
LeaderboardPresenter OnlineWiring::LeaderboardScreen() {
    return [](Engine& engine, const LeaderboardView& view) { LocalLeaderboardScreen::Show(engine, view); };
}

void OnlineWiring::RunAccountOptions(const LaunchOptions& options, GameServicesClient& client) {
    auto* services = dynamic_cast<HttpGameServices*>(&client);
    if (services == nullptr) {
        // Another kind of client is worth a message just when an account option was asked for.
        if (!options.linkCode.empty() || options.showTransferCode) {
            std::cerr << "zoodrop: --link-code and --transfer-code need --services-url" << std::endl;
        }
        return;
    }
    // Holds a plain pointer, so the client has to outlive the pending answers.
    auto makeCode = [services] {
        services->MakeTransferCode([](bool success, const std::string& text) {
            if (success) {
                std::cout << "transfer code: " << text << " (valid for 10 minutes, once)" << std::endl;
            } else {
                std::cerr << "zoodrop: no transfer code: " << text << std::endl;
            }
        });
    };
    if (!options.linkCode.empty()) {
        const bool thenShow = options.showTransferCode;
        // The code is requested after the linking has been answered, whether it succeeded or not;
        // sent side by side, the two requests could overtake each other.
        services->RedeemTransferCode(options.linkCode, [makeCode, thenShow](bool success, const std::string& text) {
            if (success) {
                std::cout << "linked to the account of " << text << std::endl;
            } else {
                std::cerr << "zoodrop: the code did not link this device: " << text << std::endl;
            }
            if (thenShow) {
                makeCode();
            }
        });
    } else if (options.showTransferCode) {
        makeCode();
    }
}
