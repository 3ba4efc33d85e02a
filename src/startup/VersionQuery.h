#pragma once
// The one remote read of the version check, owned by the process rather than by a scene: the
// logo scene may end while the read still runs, and the read's completion (on the database
// client's worker thread) must then still find its state. It captures the app's version text
// and writes only the atomics VerKind and VerFlag (ClsLogo::CompareVersions). The read is
// abandoned, without its completion, by Abandon() or when the process ends.

#include "platform/net/RealtimeDatabase.h"

#include <string>

class GameState;

class VersionQuery {
public:
    // The key of the newest published version, directly below the database's root.
    static constexpr const char* VersionKey = "TFVersion";

    // Reads VersionKey below the root of the database at `address`; a failed read records
    // nothing. Throws std::logic_error while a read runs.
    // The completion writes into `gameState`, which must outlive the read (the game core owns it).
    static void Start(GameState& gameState, const std::string& address, const std::string& appVersion);
    static bool IsRunning();
    static void Abandon();
    // Time-out and body limit of the next reads (tests shorten them).
    static void SetOptions(const RealtimeDatabase::Options& options);
};
