/*
 * Plays the game services from memory. A request appends its line to `calls`, and those with a
 * Step then go through Count, which may throw or mark the call as failed. The outcome is settled
 * at that moment and captured by value in a lambda handed to Post with delayFrames. Scores and
 * saved games therefore change before the callback runs, while signedIn turns true only inside the
 * sign-in lambda.
 */
#include "online/ScriptedGameServices.h"

#include <stdexcept>

int ScriptedGameServices::Calls(Step step) const {
    auto it = counts_.find(step);
    return it == counts_.end() ? 0 : it->second;
}

bool ScriptedGameServices::Count(Step step) {
    // Counted before the checks, so a call that throws uses up its number: after ThrowAt(step, 2)
    // the second call throws and the third goes through.
    const int n = ++counts_[step];
    // A scripted throw wins over a failure set for the same call. It leaves the request before
    // Post, so the callback is not queued, though the line in `calls` stays.
    if (auto it = throws_.find(step); it != throws_.end() && it->second == n) {
        throw std::runtime_error("scripted refusal of call " + std::to_string(n));
    }
    auto it = failures_.find(step);
    return it != failures_.end() && it->second == n;
}

void ScriptedGameServices::Configure(const Configuration& c) {
    configuration = c;
    calls.push_back(std::string("configure saved=") + (c.savedGamesEnabled ? "1" : "0"));
}

void ScriptedGameServices::Initialize(bool debug) {
    initialized = true;
    debugLog = debug;
    calls.push_back(std::string("initialize debug=") + (debug ? "1" : "0"));
}

void ScriptedGameServices::Activate() {
    active = true;
    calls.emplace_back("activate");
}

GameServicesClient::LocalPlayer ScriptedGameServices::GetLocalPlayer() const {
    LocalPlayer p = player;
    // signedIn is the one source of truth; whatever `player.authenticated` holds is overwritten in
    // the copy.
    p.authenticated = signedIn;
    return p;
}

void ScriptedGameServices::Authenticate(AuthenticateCallback callback) {
    calls.emplace_back("authenticate");
    // Count stands first in the condition so that the call is counted even when signInSucceeds is
    // false.
    const bool success = !Count(Step::Authenticate) && signInSucceeds;
    const std::string error = success ? std::string() : signInError;
    Post(
        [this, callback = std::move(callback), success, error] {
            // Set before the callback, which can then already rely on IsAuthenticated. A failed
            // attempt leaves an existing sign-in as it was.
            if (success) {
                signedIn = true;
            }
            if (callback) {
                callback(success, error);
            }
        },
        delayFrames);
}

void ScriptedGameServices::AuthenticateSimple(SimpleAuthenticateCallback callback) {
    calls.emplace_back("authenticate simple");
    // Shares its counter with Authenticate: after one call of each, Calls(Step::Authenticate) is
    // 2.
    const bool success = !Count(Step::Authenticate) && signInSucceeds;
    Post(
        [this, callback = std::move(callback), success] {
            if (success) {
                signedIn = true;
            }
            if (callback) {
                callback(success);
            }
        },
        delayFrames);
}

void ScriptedGameServices::SignOut() {
    calls.emplace_back("sign out");
    signedIn = false;
}

void ScriptedGameServices::LoadScores(const std::string& leaderboardId, ScoresCallback callback) {
    calls.push_back("load scores " + leaderboardId);
    const bool fail = Count(Step::LoadScores);
    // A scripted failure and a signed-out player both give an empty list, so the callback cannot
    // tell them apart.
    std::vector<ScoreEntry> answer = fail || !signedIn ? std::vector<ScoreEntry>{} : scores;
    Post(
        [callback = std::move(callback), answer = std::move(answer)] {
            if (callback) {
                callback(answer);
            }
        },
        delayFrames);
}

void ScriptedGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) {
    calls.push_back("report " + std::to_string(score) + " " + leaderboardId);
    // A signed-out report still counts as a call but leaves `scores` alone.
    const bool success = !Count(Step::ReportScore) && signedIn;
    if (success) {
        KeepBest(score);
    }
    Post(
        [callback = std::move(callback), success] {
            if (callback) {
                callback(success);
            }
        },
        delayFrames);
}

void ScriptedGameServices::ShowLeaderboardUI() {
    calls.emplace_back("show leaderboard");
    ++leaderboardShown;
}

void ScriptedGameServices::OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                                               ConflictResolution resolution, OpenCallback callback) {
    calls.push_back("open " + name + " " + std::to_string(static_cast<int>(source)) + " " +
                    std::to_string(static_cast<int>(resolution)));
    const bool fail = Count(Step::Open);
    // A scripted failure takes precedence over being signed out.
    const SavedGameStatus status = fail ? SavedGameStatus::InternalError
                                        : (signedIn ? SavedGameStatus::Success : SavedGameStatus::AuthenticationError);
    SavedGame game{name, {}, {}, 0};
    // Looked up with find, so opening an unknown name creates no entry; it answers with an empty
    // description and zero played time.
    if (auto it = savedGames.find(name); it != savedGames.end()) {
        game.description = it->second.description;
        game.totalTimePlayed = it->second.playedTime;
    }
    Post(
        [callback = std::move(callback), status, game] {
            if (callback) {
                callback(status, game);
            }
        },
        delayFrames);
}

void ScriptedGameServices::CommitUpdate(const SavedGame& game, const MetadataUpdate& update,
                                        std::vector<std::uint8_t> data, CommitCallback callback) {
    // A played time that is not given is recorded as -1, which keeps it distinct from a real 0.
    calls.push_back("commit " + game.name + " " + update.description.value_or("") + "|" +
                    std::to_string(update.playedTime ? update.playedTime->count() : -1));
    const bool fail = Count(Step::Commit);
    SavedGame result = game;
    if (!fail) {
        // The first commit under a name creates its entry here. On failure this block is skipped,
        // and the callback gets back the game as it was passed in.
        StoredGame& stored = savedGames[game.name];
        stored.data = std::move(data);
        // Fields left out of the update keep their stored values: committing only a description
        // after a played time of 5000 ms still reports 5000 ms.
        if (update.description) {
            stored.description = *update.description;
        }
        if (update.playedTime) {
            stored.playedTime = *update.playedTime;
        }
        result.description = stored.description;
        result.totalTimePlayed = stored.playedTime;
    }
    const SavedGameStatus status = fail ? SavedGameStatus::InternalError : SavedGameStatus::Success;
    Post(
        [callback = std::move(callback), status, result] {
            if (callback) {
                callback(status, result);
            }
        },
        delayFrames);
}

void ScriptedGameServices::ReadBinaryData(const SavedGame& game, ReadCallback callback) {
    calls.push_back("read " + game.name);
    const bool fail = Count(Step::Read);
    std::vector<std::uint8_t> data;
    // A name with no stored game reads as success with empty data; only a scripted failure changes
    // the status.
    if (auto it = savedGames.find(game.name); !fail && it != savedGames.end()) {
        data = it->second.data;
    }
    const SavedGameStatus status = fail ? SavedGameStatus::InternalError : SavedGameStatus::Success;
    Post(
        [callback = std::move(callback), status, data = std::move(data)] {
            if (callback) {
                callback(status, data);
            }
        },
        delayFrames);
}

std::string ScriptedGameServices::StoredText(const std::string& name) const {
    auto it = savedGames.find(name);
    return it == savedGames.end() ? std::string() : std::string(it->second.data.begin(), it->second.data.end());
}

void ScriptedGameServices::StoreText(const std::string& name, const std::string& text) {
    // Creates the entry if needed and replaces only the payload, keeping description and played
    // time. It is neither recorded nor counted.
    savedGames[name].data.assign(text.begin(), text.end());
}

// Matches the entry by player id. With a best of 50, a report of 30 changes nothing, while 80
// replaces both the number and its text. A first score is appended at the end, without sorting.
void ScriptedGameServices::KeepBest(std::int64_t score) {
    for (ScoreEntry& entry : scores) {
        if (entry.userId == player.id) {
            if (score > entry.value) {
                entry.value = score;
                entry.formattedValue = std::to_string(score);
            }
            return;
        }
    }
    scores.push_back(ScoreEntry{player.id, player.userName, score, std::to_string(score), 0});
}
