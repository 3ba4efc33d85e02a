#pragma once
// A scripted game-services client for tests and the tour: signed out or in, sign-in answers,
// a failure (or a refused request) at a chosen call of a chosen operation, answers delayed by
// some frames, saved games kept in memory, and a record of every call in order. Requests take
// effect when they are made (a report updates `scores`, a load answers with the scores of that
// moment; a sign-in completes with its callback); callbacks come `delayFrames` later.

#include "platform/net/GameServicesClient.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

class ScriptedGameServices : public GameServicesClient {
public:
    enum class Step { Authenticate, LoadScores, ReportScore, Open, Commit, Read };

    struct StoredGame {
        std::vector<std::uint8_t> data;
        std::string description;
        std::chrono::milliseconds playedTime{0};
    };

    // Script
    bool signedIn = false;
    bool signInSucceeds = true;
    std::string signInError = "sign-in cancelled";
    LocalPlayer player{"Tester", "player-1", false};
    std::vector<ScoreEntry> scores;
    int delayFrames = 1;
    std::map<std::string, StoredGame> savedGames;

    // The `nth` call (1 = first) of `step` answers with a failure.
    void FailAt(Step step, int nth) { failures_[step] = nth; }
    // The `nth` call of `step` throws instead of answering (the request itself fails).
    void ThrowAt(Step step, int nth) { throws_[step] = nth; }
    int Calls(Step step) const;

    // Record, one line per call: "configure saved=1", "initialize debug=1", "activate",
    // "authenticate", "authenticate simple", "sign out", "load scores <id>",
    // "report <score> <id>", "show leaderboard", "open <name> <source> <resolution>",
    // "commit <name> <description>|<ms>", "read <name>".
    std::vector<std::string> calls;
    Configuration configuration;
    bool initialized = false;
    bool debugLog = false;
    bool active = false;
    int leaderboardShown = 0;

    void Configure(const Configuration& c) override;
    void Initialize(bool debug) override;
    void Activate() override;
    bool IsAuthenticated() const override { return signedIn; }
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

    // The stored payload of a saved game as text ("" when missing).
    std::string StoredText(const std::string& name) const;
    void StoreText(const std::string& name, const std::string& text);

private:
    // Counts the call; throws when scripted to; returns whether it should fail.
    bool Count(Step step);
    // A successful report keeps the player's best in `scores`, as a real leaderboard does.
    void KeepBest(std::int64_t score);

    std::map<Step, int> counts_;
    std::map<Step, int> failures_;
    std::map<Step, int> throws_;
};
