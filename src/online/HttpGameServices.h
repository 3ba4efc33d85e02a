#pragma once
// The game-services client of the game's own server (docs/API.md): a device account created by
// the first sign-in and kept in the data folder (ServicesStore), signed in again silently at
// every start; the leaderboards (all-time, weekly, daily, and the player's own place) and saved
// games with one version per device. Requests go out one after the other through HttpClient and
// every answer reaches the game on the frame loop.
//
// Offline play goes on: a device that has an account counts as signed in without an answer
// (its session starts with the first answer); a reported score is kept in the outbox until the
// server has taken it, sent again at the next sign-in, report or leaderboard, and every 30 s to
// 5 min while it waits, and then never again. A failed commit answers with its error, so the
// cloud save keeps the local files.

#include "online/LeaderboardView.h"
#include "online/ServicesApi.h"
#include "online/ServicesStore.h"
#include "platform/net/GameServicesClient.h"
#include "platform/net/HttpClient.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HttpGameServices : public GameServicesClient {
public:
    struct Settings {
        std::string serverUrl;                       // https://host[:port], or http to this machine
        std::string dataDirectory;                   // where ServicesStore keeps the account and the outbox
        std::string displayName;                     // not empty: the name the account is given (at its next sign-in)
        std::string deviceName;                      // empty: the host name
        std::string leaderboardId;                   // what the leaderboard screen shows; empty: the last one used
        std::function<void(const std::string&)> log; // empty: the game's error log
        // The replay file's text of the game that made a score, sent with the score when there
        // is one (the server counts verified scores); empty: scores go without replays.
        std::function<std::optional<std::string>(std::int64_t score)> replayFor;
        LeaderboardPresenter showLeaderboard; // empty: no screen is shown
        HttpClient::Options http;
    };
    // The answer of the extra account operations: the new name, the transfer code, the linked
    // account's name, or why it failed (a text for the player).
    using AccountCallback = std::function<void(bool success, const std::string& text)>;

    static constexpr int ShownRows = 10;
    static constexpr int LoadedRows = 25;

    explicit HttpGameServices(Settings settings);

    void Configure(const Configuration& configuration) override;
    void Initialize(bool debugLog) override;
    // Also signs the device in silently when it has an account.
    void Activate() override;

    bool IsAuthenticated() const override { return authenticated_; }
    LocalPlayer GetLocalPlayer() const override;

    void Authenticate(AuthenticateCallback callback) override;
    void AuthenticateSimple(SimpleAuthenticateCallback callback) override;
    void SignOut() override;

    void LoadScores(const std::string& leaderboardId, ScoresCallback callback) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) override;
    void ShowLeaderboardUI() override;

    void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source, ConflictResolution resolution,
                                             OpenCallback callback) override;
    void CommitUpdate(const SavedGame& game, const MetadataUpdate& update, std::vector<std::uint8_t> data,
                      CommitCallback callback) override;
    void ReadBinaryData(const SavedGame& game, ReadCallback callback) override;

    void Poll() override;
    bool IsWaitingForAnswers() const override { return http_.HasWork(); }

    // The account's display name (signing in first, which creates the account when needed).
    void SetDisplayName(const std::string& name, AccountCallback callback);
    // A new single-use code that links another device to this account.
    void MakeTransferCode(AccountCallback callback);
    // Links this device to the account of `code`, in place of the account it had.
    void RedeemTransferCode(const std::string& code, AccountCallback callback);

    // All three boards of the leaderboard, as the screen shows them.
    void LoadLeaderboardView(const std::string& leaderboardId, const std::function<void(const LeaderboardView&)>& done);

    std::size_t PendingScores() const { return outbox_.size(); }
    const std::string& ServerUrl() const { return server_; }
    const ServicesStore& Store() const { return store_; }

private:
    using Answer = std::function<void(const HttpClient::Response& response)>;
    struct Call {
        std::string method;
        std::string path;
        std::string body;
        bool signedIn = false; // sends the session's token (signing in first)
    };
    struct OpenGame {
        std::string name;
        std::optional<ServicesApi::Version> chosen;
        std::vector<std::string> resolved;
    };
    struct ReportWaiter {
        std::string leaderboardId;
        std::int64_t score = 0;
        ReportCallback callback;
    };

    void Send(Call call, Answer answer, bool retried = false);
    void WithSession(std::function<void(bool ok, const std::string& error)> then);
    void FinishSignIn(bool ok, const std::string& error);
    void SignInOrCreate(std::function<void(bool ok, const std::string& error)> then);
    void AfterSignIn();
    void ApplyDisplayName();

    void QueueScore(const std::string& leaderboardId, std::int64_t score);
    void FlushOutbox();
    void SendNextPending(std::vector<ServicesStore::PendingScore> round);
    void FinishFlush();
    void AfterFlush(std::function<void()> then);
    void SaveOutbox();

    void AccountAnswer(const AccountCallback& callback, bool success, const std::string& text);
    void Log(const std::string& line) const;
    void Debug(const std::string& line) const;
    std::string DeviceName() const;
    static std::string Problem(const HttpClient::Response& response);
    static SavedGameStatus StatusOf(const HttpClient::Response& response);
    static bool IsRetryable(const HttpClient::Response& response);

    Settings settings_;
    std::string server_;
    ServicesStore store_;
    HttpClient http_;
    std::optional<ServicesApi::Account> account_;
    std::optional<ServicesApi::Session> session_;
    // When the session is renewed before use: its lifetime as the server gave it, counted on this
    // device's clock from its arrival (the two clocks may differ; a refused token signs in again).
    std::chrono::steady_clock::time_point sessionRenewal_{};
    bool signingIn_ = false;
    std::vector<std::function<void(bool, const std::string&)>> sessionWaiters_;
    bool authenticated_ = false;
    bool savedGamesEnabled_ = false;
    bool initialized_ = false;
    bool active_ = false;
    bool debugLog_ = false;
    std::string lastLeaderboardId_;

    std::vector<ServicesStore::PendingScore> outbox_;
    bool flushing_ = false;
    std::vector<ReportWaiter> reportWaiters_;
    std::vector<std::function<void()>> flushWaiters_;
    std::chrono::steady_clock::time_point nextFlush_{};
    std::chrono::seconds backoff_{0};

    std::map<std::int64_t, OpenGame> openGames_;
    std::int64_t nextToken_ = 1;
};
