#pragma once
// The game-services client the online features talk to: sign-in, the local player, one
// leaderboard (load, report, show its screen) and saved games (open with automatic conflict
// resolution, commit, read). Every callback runs exactly once, on the frame loop, in a frame
// after the request (the installed GameServicesPump delivers them). A request that cannot even
// be made (for instance saved games while they were not configured) throws at once instead.
//
// Implementations: LocalGameServices (a folder is the player's cloud), HttpGameServices (the
// game's own server) and ScriptedGameServices (tests and the tour). The app installs one with Install(); game code
// reaches it with Installed().

#include "platform/net/CallbackQueue.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Engine;

class GameServicesClient {
public:
    struct Configuration {
        bool savedGamesEnabled = false;
    };

    struct LocalPlayer {
        std::string userName;
        std::string id;
        bool authenticated = false;
    };

    struct ScoreEntry {
        std::string userId;
        std::string userName;
        std::int64_t value = 0;
        std::string formattedValue; // the score as text
        int rank = 0;               // 1 for the best
    };

    enum class SavedGameStatus { Success, BadInputError, AuthenticationError, TimeoutError, InternalError };
    enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
    enum class ConflictResolution { UseLongestPlaytime, UseMostRecentlySaved, UseOriginal };

    // What an open answers with and commits refer to.
    struct SavedGame {
        std::string name;
        std::string description;
        std::chrono::milliseconds totalTimePlayed{0};
        std::int64_t token = 0; // the implementation's own reference to the opened version
    };

    // Changes a commit makes to a saved game's metadata; unset members stay as they are.
    struct MetadataUpdate {
        std::optional<std::string> description;
        std::optional<std::chrono::milliseconds> playedTime;
    };

    using AuthenticateCallback = std::function<void(bool success, const std::string& error)>;
    using SimpleAuthenticateCallback = std::function<void(bool success)>;
    using ScoresCallback = std::function<void(const std::vector<ScoreEntry>& entries)>;
    using ReportCallback = std::function<void(bool success)>;
    using OpenCallback = std::function<void(SavedGameStatus status, const SavedGame& game)>;
    using CommitCallback = std::function<void(SavedGameStatus status, const SavedGame& game)>;
    using ReadCallback = std::function<void(SavedGameStatus status, const std::vector<std::uint8_t>& data)>;

    GameServicesClient() = default;
    GameServicesClient(const GameServicesClient&) = delete;
    GameServicesClient& operator=(const GameServicesClient&) = delete;
    virtual ~GameServicesClient() = default;

    // Preparing the client: configure, initialise (debug log on or off), then activate it as the
    // platform's social provider, which makes ShowLeaderboardUI show this client's screen.
    virtual void Configure(const Configuration& configuration) = 0;
    virtual void Initialize(bool debugLog) = 0;
    virtual void Activate() = 0;

    // Answered at once.
    virtual bool IsAuthenticated() const = 0;
    virtual LocalPlayer GetLocalPlayer() const = 0;

    virtual void Authenticate(AuthenticateCallback callback) = 0;
    virtual void AuthenticateSimple(SimpleAuthenticateCallback callback) = 0;
    virtual void SignOut() = 0;

    virtual void LoadScores(const std::string& leaderboardId, ScoresCallback callback) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) = 0;
    virtual void ShowLeaderboardUI() = 0;
    // The language the client's own screens use ("ko", "en"): the game's setting, not the
    // device's. Empty (the default) leaves it to the device.
    void SetDisplayLanguage(std::string code) { displayLanguage_ = std::move(code); }
    const std::string& DisplayLanguage() const { return displayLanguage_; }

    virtual void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                                     ConflictResolution resolution, OpenCallback callback) = 0;
    virtual void CommitUpdate(const SavedGame& game, const MetadataUpdate& update, std::vector<std::uint8_t> data,
                              CommitCallback callback) = 0;
    virtual void ReadBinaryData(const SavedGame& game, ReadCallback callback) = 0;

    // Runs the callbacks due in `frame`; the pump calls it once per frame.
    void DeliverDueCallbacks(std::uint64_t frame);
    bool HasPendingCallbacks() const { return !callbacks_.Empty(); }
    // A client that waits for outside answers takes them in here, on the frame loop; the pump
    // calls it once per frame before DeliverDueCallbacks.
    virtual void Poll() {}
    // Whether answers are still to come (the frame loop then keeps running frames to take them).
    virtual bool IsWaitingForAnswers() const { return false; }

    // The client of this run. Install puts a GameServicesPump on the engine's surviving layer so
    // that callbacks reach the frame loop whatever scene is shown; installing again replaces it.
    static void Install(Engine& engine, std::shared_ptr<GameServicesClient> client);
    // Forgets the installed client (tests between cases).
    static void Uninstall();
    static bool IsInstalled();
    // Whether the installed client's callbacks reach this engine's frame loop (a new engine, as in
    // each test or tour step, needs the client installed again).
    static bool IsPumpedBy(Engine& engine);
    // Throws std::logic_error when none is installed.
    static GameServicesClient& Installed();
    static std::shared_ptr<GameServicesClient> InstalledShared();

protected:
    // Queues a callback for a later frame of the current engine (`delayFrames`, at least one).
    void Post(CallbackQueue::Callback callback, int delayFrames = 1);

private:
    CallbackQueue callbacks_;
    std::string displayLanguage_;
};
