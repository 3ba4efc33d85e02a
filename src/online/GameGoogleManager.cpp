/*
 * Links the game state to the installed GameServicesClient for sign-in, the player's leaderboard
 * score, reports and the leaderboard screen. Start() prepares the client, and later calls fetch it
 * again through Services() instead of keeping it. Answers come back in callbacks that hold the
 * manager as a Handle, because its object may be gone by then. A successful sign-in loads
 * G_leaderboard_score, which decides whether ReportLeaderBoardScore() sends anything, and the
 * screen waits while reports are unanswered. The last functions convert scores between the game's
 * doubles, the 64-bit integers of a report and text.
 */
#include "online/GameGoogleManager.h"

#include "items/ClsItemText.h"
#include "online/HttpGameServices.h"
#include "online/LocalGameServices.h"
#include "online/OnlineSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "rules/BestGameFile.h"
#include "state/GameState.h"
#include "state/LogMgr.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

void ErrorLog(const std::string& line) { LogMgr::Write(line, true, 1); }

} // namespace

void GameGoogleManager::OnCreate() { ClaimInstance(instance); }

void GameGoogleManager::Start() {
    Owner().KeepAcrossScenes();
    activePlayGame();
}

// Looks the client up on each call. One installed for the running engine is returned as it is, one
// installed for another engine is installed again for this one, and when there is none, one is
// built from the current online settings.
GameServicesClient& GameGoogleManager::Services() {
    if (GameServicesClient::IsInstalled()) {
        Engine& engine = Engine::Current();
        if (!GameServicesClient::IsPumpedBy(engine)) {
            // Installed for an earlier engine (tests, tour steps): its answers come here now.
            GameServicesClient::Install(engine, GameServicesClient::InstalledShared());
        }
    } else {
        // A run the app did not wire (scene tests, tools): the local client of the settings.
        Engine& engine = Engine::Current();
        GameServicesClient::Install(engine, ConfiguredServices(engine, OnlineSettings::Current()));
    }
    return GameServicesClient::Installed();
}

std::shared_ptr<GameServicesClient> GameGoogleManager::LocalServices(Engine& engine, const OnlineSettings& options) {
    LocalGameServices::Settings settings;
    settings.cloudDirectory = options.cloudDir.empty()
                                  ? LocalGameServices::DefaultCloudDirectory(engine.Environment().DataDirectory())
                                  : options.cloudDir;
    settings.playerName = options.playerName;
    settings.leaderboardId = options.leaderboardId;
    settings.showLeaderboard = options.showLeaderboard;
    return std::make_shared<LocalGameServices>(settings);
}

std::shared_ptr<GameServicesClient> GameGoogleManager::ConfiguredServices(Engine& engine,
                                                                          const OnlineSettings& options) {
    if (options.servicesUrl.empty()) {
        return LocalServices(engine, options);
    }
    HttpGameServices::Settings settings;
    settings.serverUrl = options.servicesUrl;
    settings.dataDirectory = engine.Environment().DataDirectory();
    settings.displayName = options.displayName;
    settings.leaderboardId = options.leaderboardId;
    settings.showLeaderboard = options.showLeaderboard;
    // Copied into the closure below, which the client keeps after this function has returned. The
    // closure makes a new BestGameFile per request, so nothing read at start-up is reused for a
    // later score.
    const std::string saves = engine.Environment().DataDirectory() + "/Data";
    settings.replayFor = [saves](std::int64_t score) { return BestGameFile(saves, ErrorLog).ReplayFor(score); };
    return std::make_shared<HttpGameServices>(settings);
}

std::string GameGoogleManager::LeaderboardId() { return OnlineSettings::Current().leaderboardId; }

// The order matters: HttpGameServices can begin a silent sign-in inside Activate, and by then the
// debug flag from Initialize must be set. Its saved-game calls throw unless both savedGamesEnabled
// and Initialize came first.
void GameGoogleManager::activePlayGame() {
    GameServicesClient& client = Services();
    GameServicesClient::Configuration configuration;
    configuration.savedGamesEnabled = true;
    client.Configure(configuration);
    client.Initialize(true);
    client.Activate();
}

void GameGoogleManager::googleLogin() {
    Handle<GameGoogleManager> self = Self<GameGoogleManager>();
    // The game state is captured apart from the handle, so G_UserID gets its name or error text
    // even when the manager is gone. Loading the score is the one step that needs the manager
    // itself.
    Services().Authenticate([self, &gameState = gameState](bool success, const std::string& error) {
        if (success) {
            gameState.G_UserID = Services().GetLocalPlayer().userName;
            if (GameGoogleManager* manager = self.TryGet()) {
                manager->LoadLeaderBoardScore();
            }
        } else {
            gameState.G_UserID = "googleLogin Fail =" + error;
        }
        ClsItemText::instance->SetUseridText();
    });
}

// Repeats the sign-in for a player the client already reports as signed in, which refreshes
// G_UserID and the leaderboard score. A player who is not signed in is left alone.
void GameGoogleManager::checkLogon() {
    if (Services().IsAuthenticated()) {
        googleLogin();
    }
}

void GameGoogleManager::SignOut() {
    Services().SignOut();
    gameState.G_UserID = "Not UserID";
}

void GameGoogleManager::LoadLeaderBoardScore() {
    Services().LoadScores(LeaderboardId(),
                          [&gameState = gameState](const std::vector<GameServicesClient::ScoreEntry>& entries) {
                              const std::string me = Services().GetLocalPlayer().id;
                              for (const auto& entry : entries) {
                                  if (entry.userId == me) {
                                      gameState.G_leaderboard_score = ParseScore(entry.formattedValue);
                                      return;
                                  }
                              }
                              // No entry of the player's own, or an empty list, counts as zero, so
                              // a best score above zero is reported next time. HttpGameServices
                              // also answers with an empty list when nobody is signed in.
                              gameState.G_leaderboard_score = 0;
                          });
}

void GameGoogleManager::AppendToMsg(GameState& gameState, std::string_view text) {
    std::string& msg = gameState.G_msg;
    msg += text;
    if (msg.size() <= MsgKept) {
        return;
    }
    std::size_t cut = msg.size() - MsgKept;
    // MsgKept counts bytes, and UTF-8 continuation bytes have the form 10xxxxxx. With 310 bytes
    // the cut starts at 10; if bytes 10 and 11 continue a character begun at 9, it moves to 12 and
    // 298 bytes remain.
    while (cut < msg.size() && (static_cast<unsigned char>(msg[cut]) & 0xC0u) == 0x80u) {
        ++cut; // not inside a character
    }
    msg.erase(0, cut);
}

void GameGoogleManager::ReportLeaderBoardScore() {
    // The last game's log is still there: when it made the best score, keep its replay for the
    // report (and for reports after later games).
    if (!gameState.G_RootPAthpersistentDataPath.empty()) {
        BestGameFile(gameState.G_RootPAthpersistentDataPath, ErrorLog).KeepFromGameLog(gameState.G_Top_score);
    }
    GameServicesClient& client = Services();
    // Comes after the replay was kept, so a best game played while signed out still has its replay
    // for a later report. An equal score is not sent again.
    if (gameState.G_leaderboard_score >= gameState.G_Top_score || !client.IsAuthenticated()) {
        return;
    }
    // Raised before the call, so the answer finds it counted however soon it comes.
    ++reportsWaiting_;
    Handle<GameGoogleManager> self = Self<GameGoogleManager>();
    client.ReportScore(
        ScoreToReport(gameState.G_Top_score), LeaderboardId(), [self, &gameState = gameState](bool success) {
            if (success) {
                AppendToMsg(gameState, " ReportScore Success");
                gameState.G_leaderboard_score = gameState.G_Top_score; // so the same score is not reported twice
            } else {
                AppendToMsg(gameState, " ReportScore Fail");
            }
            if (GameGoogleManager* manager = self.TryGet()) {
                manager->reportsWaiting_ = std::max(0, manager->reportsWaiting_ - 1);
                // The last outstanding answer opens the screen, whether it was a success or a
                // failure. With two reports waiting, the first answer leaves the count at 1 and
                // the second opens the screen once.
                if (manager->reportsWaiting_ == 0 && manager->showWaiting_) {
                    manager->showWaiting_ = false;
                    Services().ShowLeaderboardUI();
                }
            }
        });
}

void GameGoogleManager::ShowWhenReported() {
    if (reportsWaiting_ > 0) {
        showWaiting_ = true;
        return;
    }
    Services().ShowLeaderboardUI();
}

void GameGoogleManager::ShowLeaderboardUI() {
    GameServicesClient& client = Services();
    // The leaderboard screen speaks the game's language, whatever the device's is.
    client.SetDisplayLanguage(gameState.PlaySetting.LangSelect == 1 ? "ko" : "en");
    AppendToMsg(gameState, ":: Score=" + GeneralNumber(gameState.G_leaderboard_score) + "," +
                               GeneralNumber(gameState.G_Top_score));
    AppendToMsg(gameState,
                std::string(", authenticated=") + (client.GetLocalPlayer().authenticated ? "True" : "False"));
    if (client.IsAuthenticated()) {
        AppendToMsg(gameState, "Show Start");
        ShowWhenReported();
        return;
    }
    // Signed in only now: the best score was not reported yet, so it goes first.
    Handle<GameGoogleManager> self = Self<GameGoogleManager>();
    // A failed sign-in opens nothing. On success the report goes first because it raises
    // reportsWaiting_, which makes ShowWhenReported() hold the screen back. Without the manager
    // there is no count to wait on, so the screen opens directly.
    client.AuthenticateSimple([self](bool success) {
        if (GameGoogleManager* manager = self.TryGet(); success && manager != nullptr) {
            manager->ReportLeaderBoardScore();
            manager->ShowWhenReported();
        } else if (success) {
            Services().ShowLeaderboardUI();
        }
    });
}

std::int64_t GameGoogleManager::ScoreToReport(double score) {
    // Two to the 63rd is exact in a double; anything at or above it does not fit.
    constexpr double Limit = 9223372036854775808.0;
    if (!std::isfinite(score) || score >= Limit || score < -Limit) {
        throw std::overflow_error("score " + GeneralNumber(score) + " does not fit a 64-bit integer");
    }
    // So 2.5 becomes 2 and 3.5 becomes 4. The range is checked before the cast below because
    // converting a double that does not fit is undefined behaviour.
    const double rounded = std::nearbyint(score); // the default rounding mode: halves to even
    if (rounded >= Limit) {
        throw std::overflow_error("score does not fit a 64-bit integer");
    }
    return static_cast<std::int64_t>(rounded);
}

std::string GameGoogleManager::GeneralNumber(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Negative zero compares equal too and loses its sign here.
    if (value == 0) {
        return "0";
    }
    // The shortest digits that read back as the value, in scientific form first: they say how
    // many digits there are and where the decimal point falls.
    std::array<char, 64> buffer{};
    const auto scientific =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    std::string text(buffer.data(), scientific.ptr);
    const std::size_t e = text.find('e');
    const int exponent = std::stoi(text.substr(e + 1));
    // Counts the significant digits before the exponent, leaving out sign and point. For 1234.5
    // the text is "1.2345e+03": 5 digits, exponent 3, so the point falls after 4 places and the
    // number is printed plain.
    const auto digits = static_cast<int>(std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(e),
                                                       [](char c) { return c >= '0' && c <= '9'; }));
    // General format: plain while the point falls within max(digits, 15) places before it and
    // at most three zeros after it; otherwise scientific with "E".
    const int pointAt = exponent + 1;
    // 1e15 has 1 digit and pointAt 16, above 15, so it becomes "1E+15". 0.0001 gives pointAt -3
    // and stays plain, while 0.00001 gives -4 and becomes "1E-05".
    if (pointAt > std::max(digits, 15) || pointAt < -3) {
        text[e] = 'E';
        return text;
    }
    const auto fixed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return std::string(buffer.data(), fixed.ptr);
}

double GameGoogleManager::ParseScore(const std::string& formatted) {
    std::string digits;
    for (char c : formatted) {
        if (c != ',' && c != ' ') {
            digits.push_back(c);
        }
    }
    double value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    // std::from_chars accepts a leading minus but no plus, so a plus is stepped over here.
    if (!digits.empty() && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // The end must be reached, so "12,345" gives 12345 while "12abc" is refused. The finite check
    // is needed because from_chars also reads "inf" and "nan" as numbers.
    if (digits.empty() || error != std::errc() || end != last || !std::isfinite(value)) {
        throw std::invalid_argument("leaderboard score \"" + formatted + "\" is not a number");
    }
    return value;
}
