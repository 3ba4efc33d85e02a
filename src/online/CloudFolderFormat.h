#pragma once
// The contents of the files in a cloud folder (LocalGameServices): JSON with bounded nesting,
// and a saved game's versions carrying their data as base64. The folder may be synced between
// machines, so every file is outside input: a reader throws std::runtime_error or
// nlohmann::json::exception (JSON from outside: bounded
// nesting, UTF-8 checked by the parser) for anything the client could not use, and bounds every size and
// text it keeps. Kept apart from the client's file handling so the fuzzer can drive it alone.

#include "platform/net/GameServicesClient.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CloudFolderFormat {
public:
    static constexpr int MaxJsonDepth = 8;
    static constexpr std::size_t MaxStoredTextBytes = 1024;
    static constexpr std::size_t MaxPlayerNameBytes = 64;
    static constexpr std::size_t MaxLeaderboardEntries = 20000;
    static constexpr std::size_t MaxSavedGameBytes = std::size_t{1024} * 1024;

    // One version of a saved game: {"description", "playedTimeMs", "savedAtMs", "data" (base64)}.
    struct SavedVersion {
        std::string description;
        std::int64_t playedTimeMs = 0;
        std::int64_t savedAtMs = 0;
        std::vector<std::uint8_t> data;
    };
    // A leaderboard file {"<player id>": {"name": ..., "score": ...}, ...}: the usable entries,
    // best first and ranked, and how many were skipped (unusable, or past MaxLeaderboardEntries).
    struct Leaderboard {
        std::vector<GameServicesClient::ScoreEntry> entries;
        std::size_t skipped = 0;
    };

    static SavedVersion ReadVersion(std::span<const std::uint8_t> bytes);
    static std::string WriteVersion(const SavedVersion& version);
    static Leaderboard ReadLeaderboard(std::span<const std::uint8_t> bytes);
    // Throws unless the profile {"name": ...} holds a name.
    static void CheckProfile(std::span<const std::uint8_t> bytes);

    static std::string Base64Encode(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> Base64Decode(std::string_view text);
    // Cuts UTF-8 text to at most `maxBytes` without splitting a character, dropping control characters.
    static std::string CleanText(const std::string& text, std::size_t maxBytes);
};
