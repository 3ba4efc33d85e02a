#pragma once
// The game server's HTTP API in memory, on a LoopbackHttpServer, for the client's unit tests:
// accounts and sessions, the display name, transfer codes, the boards (the three periods hold the
// same scores here) and saved games with one version per device. It keeps what the tests check:
// every request line, the scores posted, and the bearer tokens seen. Switches make it answer 503
// to everything, fail commits, or forget every session.

#include "platform/net/LoopbackHttpServer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class FakeGameServer {
public:
    FakeGameServer();

    std::string Address() const { return http_.Address(); }
    std::vector<std::string> RequestLines() const { return http_.RequestLines(); }
    int CountRequests(const std::string& prefix) const;

    // Switches.
    void SetUnavailable(bool unavailable);
    void SetFailCommits(bool fail);
    void ForgetSessions();
    // A score of another account, straight onto the board.
    void AddScore(const std::string& board, const std::string& name, std::int64_t score);
    std::int64_t BestOf(const std::string& board, const std::string& accountId) const;
    // The "replay" member of the last score posted to `board` (base64; empty when it had none).
    std::string LastReplay(const std::string& board) const;
    std::size_t AccountCount() const;
    std::size_t VersionCount(const std::string& accountId, const std::string& name) const;
    std::string DisplayNameOf(const std::string& accountId) const;

private:
    struct Account {
        std::string displayName;
        std::map<std::string, std::string> devices; // id -> secret
    };
    struct Version {
        std::string deviceId;
        nlohmann::json value; // description, playedTimeMs, savedAt, data, bytes, versionId, deviceId
    };

    LoopbackHttpServer::Reply Route(const LoopbackHttpServer::Request& request);
    std::string Caller(const LoopbackHttpServer::Request& request, std::string* device = nullptr) const;
    nlohmann::json BoardPage(const std::string& board, std::size_t limit) const;
    nlohmann::json EntryOf(const std::string& board, const std::string& accountId) const;
    std::string NewId();

    mutable std::mutex lock_;
    std::map<std::string, Account> accounts_;
    std::map<std::string, std::pair<std::string, std::string>> tokens_; // token -> account, device
    std::map<std::string, std::string> codes_;                          // code -> account
    std::map<std::string, std::map<std::string, std::int64_t>> boards_; // board -> account -> best
    std::map<std::string, std::string> lastReplays_;                    // board -> replay of the last post
    std::map<std::string, std::map<std::string, Version>> saves_;       // account/name -> version id -> version
    std::int64_t clock_ = 0; // milliseconds since 1970, from the system clock at start
    int nextId_ = 1;
    bool unavailable_ = false;
    bool failCommits_ = false;
    LoopbackHttpServer http_;
};
