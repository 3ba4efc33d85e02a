#pragma once
// Sign-in and the online leaderboard through the game-services client: prepares the client
// once, signs the player in when asked, learns the player's leaderboard score, reports the best
// local score when it beats it, and opens the leaderboard screen. Its object (a root object of
// the scene) survives scene changes; copies in later scenes destroy themselves. The game keeps
// no signed-in flag of its own: it asks the client each time.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/net/GameServicesClient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Engine;
struct OnlineSettings;

class GameState;

class GameGoogleManager : public Component {
public:
    explicit GameGoogleManager(GameState& game) : gameState(game) {}

    static inline Handle<GameGoogleManager> instance;

    void OnCreate() override;
    // Marks the object to survive scene changes, then activePlayGame().
    void Start() override;

    void activePlayGame();
    void googleLogin();
    void checkLogon();
    void SignOut();
    void LoadLeaderBoardScore();
    void ReportLeaderBoardScore();
    void ShowLeaderboardUI();

    // How much of the services' trace G_msg keeps: its newest characters.
    static constexpr std::size_t MsgKept = 300;
    // Appends to G_msg, then drops its oldest part beyond MsgKept (at a character's start).
    static void AppendToMsg(GameState& gameState, std::string_view text);

    // The installed client; when the app installed none, the local client of the online
    // settings is installed first.
    static GameServicesClient& Services();
    // The local client of these settings: the cloud folder (default inside the data directory),
    // the player, the leaderboard and its screen.
    static std::shared_ptr<GameServicesClient> LocalServices(Engine& engine, const OnlineSettings& options);
    // The client of these settings: the game server's when one is set, else the local one. The
    // app installs it at start-up.
    static std::shared_ptr<GameServicesClient> ConfiguredServices(Engine& engine, const OnlineSettings& options);
    // The leaderboard identifier of this run (a build setting, --leaderboard-id).
    static std::string LeaderboardId();

    // The best score as the leaderboard takes it: nearest integer, halves to even. Throws
    // std::overflow_error for NaN and values outside 64 bits.
    static std::int64_t ScoreToReport(double score);
    // A number in the general format: the shortest digits that read back as the same value,
    // plain from 0.0001 up to 15 integer digits (more when the value has more significant
    // digits), scientific ("1E+15", "1E-05") outside that.
    static std::string GeneralNumber(double value);
    // A leaderboard's formatted value read as a number (group separators allowed); throws
    // std::invalid_argument for anything else.
    static double ParseScore(const std::string& formatted);

private:
    // Shows the leaderboard screen once no report is waiting for its answer, so that a score
    // reported just before is on it.
    void ShowWhenReported();

    int reportsWaiting_ = 0;
    bool showWaiting_ = false;

private:
    GameState& gameState;
};
