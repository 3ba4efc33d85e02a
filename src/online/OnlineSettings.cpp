/*
 * Holds one process-wide settings object, created on first use.
 */
#include "online/OnlineSettings.h"

namespace {
OnlineSettings& Installed() {
    static OnlineSettings settings;
    return settings;
}
} // namespace

OnlineSettings::OnlineSettings()
    : databaseUrl(ZOODROP_DATABASE_URL), storeUrl(ZOODROP_STORE_URL), leaderboardId(ZOODROP_LEADERBOARD_ID),
      servicesUrl(ZOODROP_SERVICES_URL) {}

const OnlineSettings& OnlineSettings::Current() { return Installed(); }

// Assigns into the same object, so references obtained earlier from Current see the new values.
void OnlineSettings::Install(const OnlineSettings& settings) { Installed() = settings; }
