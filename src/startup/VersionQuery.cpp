/*
 * Keeps one database client for the process; Start replaces the client of an earlier, finished
 * read and hands the new one the options set last.
 */
#include "startup/VersionQuery.h"

#include "startup/ClsLogo.h"

#include <memory>
#include <stdexcept>

namespace {

RealtimeDatabase::Options g_options;
// Destroyed when the process ends, which abandons a read still running.
std::unique_ptr<RealtimeDatabase> g_database;

} // namespace

void VersionQuery::Start(GameState& gameState, const std::string& address, const std::string& appVersion) {
    if (IsRunning()) {
        throw std::logic_error("the version query is already running");
    }
    g_database = std::make_unique<RealtimeDatabase>(address, g_options);
    // The callback may run after Start has returned, so it holds its own copy of appVersion, but
    // only a reference to gameState.
    g_database->ReadValueOnce(VersionKey, [&gameState, appVersion](const RealtimeDatabase::Result& result) {
        if (result.ok) {
            ClsLogo::CompareVersions(gameState, appVersion, result.value);
        }
    });
}

bool VersionQuery::IsRunning() { return g_database && g_database->IsRunning(); }

void VersionQuery::Abandon() { g_database.reset(); }

void VersionQuery::SetOptions(const RealtimeDatabase::Options& options) { g_options = options; }
