// Feeds arbitrary bodies to every JSON route of the game-services API, signed in as a player so
// that each handler runs past its token check, over a real (in-memory SQLite) store. The first
// byte chooses the route. A handler may refuse anything, but only with a documented 4xx answer in
// JSON: a 500 is an unexpected exception, a fault.

#include "api/GameApi.h"
#include "api/RulesVerifier.h"
#include "store/SqlStore.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Route {
    const char* method;
    const char* target;
};
constexpr std::array<Route, 16> Routes{{
    {"POST", "/v1/accounts"},
    {"POST", "/v1/sessions"},
    {"PATCH", "/v1/me"},
    {"GET", "/v1/me"},
    {"POST", "/v1/transfer-codes/redeem"},
    {"POST", "/v1/leaderboards/board/scores"},
    {"GET", "/v1/leaderboards/board?period=week&offset=0&limit=5"},
    {"GET", "/v1/leaderboards/board/around-me?limit=7"},
    {"GET", "/v1/leaderboards/board/me?period=day"},
    {"PUT", "/v1/saves/game"},
    {"POST", "/v1/saves/game/open"},
    {"GET", "/v1/saves"},
    {"GET", "/v1/saves/game"},
    {"POST", "/v1/transfer-codes"},
    {"GET", "/healthz"},
    {"PUT", "/v1/saves/other.icfg"},
}};

struct Fixture {
    std::unique_ptr<Store> store = SqlStore::Open(":memory:");
    std::unique_ptr<GameApi> api;
    std::string token;

    Fixture() {
        store->Migrate();
        GameApi::Settings settings;
        settings.rateLimitScale = 0;
        settings.requireVerifiedScores = false; // both paths: scores with and without a replay
        settings.floodRatePerSecond = 0;
        api = std::make_unique<GameApi>(settings, std::string(32, 'k'), std::make_shared<RulesVerifier>());
        const auto created = nlohmann::json::parse(Call("POST", "/v1/accounts", "{}", "").body);
        const nlohmann::json signIn{{"deviceId", created["deviceId"]}, {"deviceSecret", created["deviceSecret"]}};
        token = nlohmann::json::parse(Call("POST", "/v1/sessions", signIn.dump(), "").body)["token"];
    }
    ApiResponse Call(const char* method, const std::string& target, const std::string& body, const std::string& auth) {
        ApiRequest request{method, target,     auth.empty() ? "" : "Bearer " + auth, "application/json", "",
                           body,   "127.0.0.1"};
        return api->Handle(request, *store);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    if (size == 0) {
        return 0;
    }
    const Route& route = Routes[data[0] % Routes.size()];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (route.target == std::string("/v1/me") && route.method == std::string("DELETE")) {
        return 0; // never delete the fuzzer's own account
    }
    const ApiResponse response = fixture.Call(route.method, route.target, body, fixture.token);
    if (response.status >= 500) {
        std::abort();
    }
    if (!response.body.empty() && nlohmann::json::parse(response.body, nullptr, false).is_discarded()) {
        std::abort();
    }
    return 0;
}
