#pragma once
// The game server's requests and answers as values: the JSON bodies HttpGameServices sends and
// the answers it reads (docs/API.md). Every answer is outside input: a reader throws
// std::runtime_error or nlohmann::json::exception for anything the client could not use, nests at
// most MaxJsonDepth deep, and bounds every text it keeps. Kept apart from the transfers so the
// fuzzer can drive it alone.

#include "platform/net/GameServicesClient.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class ServicesApi {
public:
    static constexpr int MaxJsonDepth = 8;
    static constexpr std::size_t MaxIdBytes = 128;
    static constexpr std::size_t MaxNameBytes = 128;
    static constexpr std::size_t MaxEntries = 200;
    static constexpr std::size_t MaxResolved = 64;
    static constexpr std::size_t MaxSavedGameBytes = std::size_t{1024} * 1024;

    // What a new device gets (account creation or a redeemed transfer code).
    struct Account {
        std::string accountId;
        std::string deviceId;
        std::string deviceSecret;
        std::string displayName;
    };
    struct Session {
        std::string token;
        std::int64_t expiresAt = 0;
        std::string accountId;
        std::string displayName;
    };
    // A page of a board: its entries best first, the player's own entry when the answer has one.
    struct Page {
        std::vector<GameServicesClient::ScoreEntry> entries;
        std::optional<GameServicesClient::ScoreEntry> me;
        std::int64_t total = 0;
    };
    struct Version {
        std::string versionId;
        std::string description;
        std::int64_t playedTimeMs = 0;
        std::int64_t savedAt = 0;
        std::vector<std::uint8_t> data;
    };
    struct Opened {
        std::optional<Version> version; // none: a new saved game
        std::vector<std::string> resolved;
    };
    struct TransferCode {
        std::string code;
        std::int64_t expiresAt = 0;
    };

    static Account ReadAccount(const std::string& body);
    static Session ReadSession(const std::string& body);
    // A top page, an around-me page or a rank answer ({"me": ...} alone).
    static Page ReadPage(const std::string& body);
    static Opened ReadOpened(const std::string& body);
    static TransferCode ReadTransferCode(const std::string& body);
    // The display name of a /me answer.
    static std::string ReadDisplayName(const std::string& body);
    // The "error" member of a failure's body; empty when there is none.
    static std::string ErrorCode(const std::string& body);

    static std::string NewAccountBody(const std::string& displayName, const std::string& deviceName);
    static std::string SessionBody(const Account& account);
    // With the replay file's text of the game that made the score, when there is one.
    static std::string ScoreBody(std::int64_t score, const std::optional<std::string>& replay = std::nullopt);
    static std::string OpenBody(GameServicesClient::ConflictResolution resolution);
    static std::string CommitBody(const std::string& description, std::int64_t playedTimeMs,
                                  std::span<const std::uint8_t> data, const std::vector<std::string>& replaces);
    static std::string DisplayNameBody(const std::string& displayName);
    static std::string RedeemBody(const std::string& code, const std::string& deviceName);

    // Leaderboard ids and saved-game names the server takes: 1 to `maxLength` characters of
    // A-Z a-z 0-9 . _ - (saved-game names never start with a dot). They go into paths as they are.
    static bool IsPlainName(const std::string& name, std::size_t maxLength);
    // "https://host:port" without trailing slashes, so paths append with one slash.
    static std::string BaseUrl(const std::string& url);
};
