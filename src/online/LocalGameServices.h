#pragma once
// The desktop game-services client: a folder is the player's cloud. It may be a synced folder
// shared between machines, so every file in it is treated as outside input (bounded sizes, a
// damaged file gives one log line and a fallback), and no two machines ever write the same
// saved-game file.
//
// Layout of the folder:
//   players/<player id>/profile.json                  {"name": ...}, written at sign-in
//   players/<player id>/saves/<name>/<device>.json    one version of a saved game per machine:
//                                                     {"description", "playedTimeMs", "savedAtMs", "data" (base64)}
//   leaderboards/<leaderboard id>.json                {"<player id>": {"name": ..., "score": ...}, ...}
//
// Opening a saved game with several versions (written on different machines) resolves the
// conflict by the requested rule (the longest played time for the game); the next commit
// replaces this machine's version and removes the versions that the open resolved. A saved game
// whose versions are all unreadable (damaged, or a link, pipe or folder in place of a file) is
// answered with an error, never as a new empty game; no save follows a link below the cloud
// folder.
// The leaderboard screen is drawn by the game over the current scene (LocalLeaderboardScreen).

#include "online/CloudFolderFormat.h"
#include "online/LeaderboardView.h"
#include "platform/net/GameServicesClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class LocalGameServices : public GameServicesClient {
public:
    // Draws the leaderboard screen: the one all-time board, the signed-in player's id, and whether
    // in Korean (the display language, else the device's).
    using LeaderboardPresenter = ::LeaderboardPresenter;

    struct Settings {
        std::string cloudDirectory; // the player's cloud folder
        std::string playerName;     // empty: the operating system's user name
        std::string deviceName;     // empty: the host name; names this machine's saved-game versions
        std::string leaderboardId;  // what the leaderboard screen shows; empty: the last one used
        // One line per damaged file or failed operation; empty: the game's error log.
        std::function<void(const std::string&)> log;
        // Draws the leaderboard screen over the current scene; empty: no screen is shown.
        LeaderboardPresenter showLeaderboard;
    };

    // Limits on what is read from the folder.
    static constexpr std::uintmax_t MaxProfileBytes = std::uintmax_t{16} * 1024;
    static constexpr std::uintmax_t MaxLeaderboardBytes = std::uintmax_t{4} * 1024 * 1024;
    static constexpr std::size_t MaxLeaderboardEntries = CloudFolderFormat::MaxLeaderboardEntries;
    static constexpr std::uintmax_t MaxVersionFileBytes = std::uintmax_t{4} * 1024 * 1024;
    static constexpr std::size_t MaxSavedGameBytes = CloudFolderFormat::MaxSavedGameBytes;
    static constexpr std::size_t MaxVersionsPerGame = 64;
    static constexpr std::size_t MaxPlayerNameBytes = CloudFolderFormat::MaxPlayerNameBytes;

    explicit LocalGameServices(Settings settings);

    // "<data directory>/Cloud": beside the game's "Data" folder, so that deleting the local data
    // keeps the cloud.
    static std::string DefaultCloudDirectory(const std::string& appDataDirectory);
    // $USER, else the password database's entry, else "Player"; at most MaxPlayerNameBytes.
    static std::string OperatingSystemPlayerName();
    // A file-name-safe, stable id for a player or device name.
    static std::string SafeId(const std::string& name);

    void Configure(const Configuration& configuration) override;
    void Initialize(bool debugLog) override;
    void Activate() override;

    bool IsAuthenticated() const override { return authenticated_; }
    LocalPlayer GetLocalPlayer() const override;

    void Authenticate(AuthenticateCallback callback) override;
    void AuthenticateSimple(SimpleAuthenticateCallback callback) override;
    void SignOut() override { authenticated_ = false; }

    void LoadScores(const std::string& leaderboardId, ScoresCallback callback) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) override;
    void ShowLeaderboardUI() override;

    void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source, ConflictResolution resolution,
                                             OpenCallback callback) override;
    void CommitUpdate(const SavedGame& game, const MetadataUpdate& update, std::vector<std::uint8_t> data,
                      CommitCallback callback) override;
    void ReadBinaryData(const SavedGame& game, ReadCallback callback) override;

    // The leaderboard as stored, best first (also what the screen shows).
    std::vector<ScoreEntry> ReadLeaderboard(const std::string& leaderboardId);
    const std::string& CloudDirectory() const { return settings_.cloudDirectory; }

private:
    struct Version : CloudFolderFormat::SavedVersion {
        std::string fileName;
    };
    struct OpenGame {
        std::string name;
        Version chosen;
        std::vector<std::string> resolvedFiles; // the versions seen at open
    };

    void SignIn();
    void Log(const std::string& line) const;
    void Debug(const std::string& line) const;
    std::string PlayerDirectory() const;
    std::string SavesDirectory(const std::string& name) const;
    std::string LeaderboardFile(const std::string& leaderboardId) const;
    // The readable versions of a saved game (none: never saved). Throws when the game's folder
    // is not a plain folder, or when it holds versions and none of them can be read.
    std::vector<Version> ReadVersions(const std::string& name);
    // Throws unless every folder below the cloud folder on the way to `directory` that exists is
    // a plain folder, not a link.
    void RequirePlainFolders(const std::string& directory) const;
    const OpenGame* FindOpen(const SavedGame& game) const;

    Settings settings_;
    std::string playerId_;
    std::string deviceId_;
    bool savedGamesEnabled_ = false;
    bool initialized_ = false;
    bool active_ = false;
    bool debugLog_ = false;
    bool authenticated_ = false;
    std::string lastLeaderboardId_;
    std::map<std::int64_t, OpenGame> openGames_;
    std::int64_t nextToken_ = 1;
};
