#pragma once
// Drives a GameApi over a real store the way the network layer does, with a clock the test sets,
// and keeps the players it created (device id, secret, token) for the calls that follow.

#include "api/GameApi.h"
#include "api/RulesVerifier.h"
#include "store/Store.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class ApiHarness {
public:
    struct Answer {
        int status = 0;
        nlohmann::json body;
        ApiResponse raw;
    };
    struct Player {
        std::string accountId;
        std::string deviceId;
        std::string secret;
        std::string token;
    };

    // `database`: as for SqlStore::Open; `key`: the token key (the database's when empty). The
    // scores of most tests come without replays: by default the harness counts those unverified.
    explicit ApiHarness(const std::string& database, GameApi::Settings settings = Unverified(),
                        const std::string& key = {});
    static GameApi::Settings Unverified() {
        GameApi::Settings settings;
        settings.requireVerifiedScores = false;
        return settings;
    }

    Answer Call(const std::string& method, const std::string& target, const nlohmann::json& body = nullptr,
                const std::string& token = {}, const std::string& peer = "10.0.0.1");
    // Sends `rawBody` as it is, with `contentType`.
    Answer CallRaw(const std::string& method, const std::string& target, const std::string& rawBody,
                   const std::string& contentType, const std::string& token = {});
    // Creates an account and signs it in.
    Player NewPlayer(const std::string& name = "Player");
    std::string SignIn(const std::string& deviceId, const std::string& secret);

    std::int64_t now = 1'799'236'800'000; // Wednesday 2027-01-06 12:00 UTC
    std::unique_ptr<Store> store;
    std::unique_ptr<GameApi> api;

private:
    int peers_ = 0;
};
