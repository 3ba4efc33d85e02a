#pragma once
// The /v1 game-services API and /healthz, independent of HTTP framing: a request in, an answer
// out, against the calling thread's Store. Holds no state that another server process needs:
// sessions are signed tokens checked against the devices in the database, and the limits that
// must hold across processes are counted there too. Thread-safe (each thread passes its own Store).

#include "api/ApiRequest.h"
#include "api/ApiResponse.h"
#include "api/FloodGate.h"
#include "api/ScoreVerifier.h"
#include "api/SessionTokens.h"
#include "store/Store.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameApi {
public:
    struct Settings {
        std::int64_t tokenLifetimeMs = std::int64_t{24} * 3600 * 1000;
        std::int64_t transferCodeLifetimeMs = std::int64_t{10} * 60 * 1000;
        // Multiplies every shared limit; 0 switches them off (benchmarks).
        double rateLimitScale = 1.0;
        // The per-process flood limit per address; a rate of 0 switches it off.
        double floodRatePerSecond = 50;
        double floodBurst = 100;
        // Scores without their game's replay are refused; when off they count on the all-time and
        // weekly boards, marked unverified. The daily board takes only verified games either way.
        bool requireVerifiedScores = true;
        std::vector<std::string> allowedOrigins; // CORS; the server's own page needs none
        std::function<std::int64_t()> clock;     // ms since 1970 UTC; empty: the system clock
    };

    static constexpr std::size_t MaxSaveBytes = std::size_t{1024} * 1024;
    static constexpr std::int64_t MaxSaveNames = 100;
    static constexpr std::int64_t MaxSaveVersions = 64;
    static constexpr std::size_t MaxDescriptionBytes = 1024;
    static constexpr std::size_t MaxDisplayNameChars = 24;
    static constexpr std::size_t MaxDeviceNameBytes = 64;
    static constexpr std::int64_t MaxScore = (std::int64_t{1} << 53) - 1;
    static constexpr std::size_t MaxReplayChars = 98'304;
    static constexpr std::size_t MaxCommitBody = std::size_t{2} * 1024 * 1024;
    static constexpr std::size_t MaxScoreBody = std::size_t{128} * 1024;
    static constexpr std::size_t MaxOtherBody = std::size_t{16} * 1024;

    // `tokenKey`: the shared key for session tokens (see TokenKey).
    GameApi(Settings settings, std::string tokenKey, std::shared_ptr<const ScoreVerifier> verifier);

    // The largest body the route of `method` and `target` accepts: the network layer refuses a
    // larger one before reading it.
    static std::size_t BodyLimit(const std::string& method, const std::string& target);
    // Whether the path is one this class answers (/v1/... and /healthz).
    static bool Serves(const std::string& target);
    // The key of the database's processes: the operator's setting when given, else the one
    // stored in the database (made by the first process).
    static std::string TokenKey(Store& store, const std::string& configured);

    ApiResponse Handle(const ApiRequest& request, Store& store) const;

private:
    struct Caller {
        std::string accountId;
        std::string deviceId;
    };
    struct Context;

    std::int64_t Now() const;
    void Route(Context& context) const;
    Caller Authenticate(Context& context) const;
    void Limit(Context& context, const std::string& key, std::int64_t limit, std::int64_t windowMs) const;
    nlohmann::json MeAnswer(Context& context, const Caller& caller) const;
    void AddCors(const ApiRequest& request, ApiResponse& response) const;

    void CreateAccount(Context& context) const;
    void SignIn(Context& context) const;
    void GetMe(Context& context) const;
    void PatchMe(Context& context) const;
    void DeleteMe(Context& context) const;
    void RevokeDevice(Context& context, const std::string& deviceId) const;
    void CreateTransferCode(Context& context) const;
    void RedeemTransferCode(Context& context) const;
    void ReportScore(Context& context, const std::string& board) const;
    void TopPage(Context& context, const std::string& board) const;
    void AroundMe(Context& context, const std::string& board) const;
    void MyRank(Context& context, const std::string& board) const;
    void ListSaves(Context& context) const;
    void ListVersions(Context& context, const std::string& name) const;
    void OpenSave(Context& context, const std::string& name) const;
    void CommitSave(Context& context, const std::string& name) const;
    void ReadVersion(Context& context, const std::string& name, const std::string& versionId) const;
    void Health(Context& context) const;

    Settings settings_;
    SessionTokens tokens_;
    std::shared_ptr<const ScoreVerifier> verifier_;
    mutable FloodGate flood_;
};
