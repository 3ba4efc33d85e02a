/*
 * Hands requests straight to GameApi::Handle in the same process and turns each response into a
 * status, parsed JSON and the raw answer. The constructor opens and migrates the store, ties the
 * API's clock to `now` and builds the GameApi. Call sends JSON and CallRaw sends text as given;
 * NewPlayer and SignIn go through Call, so players come from the ordinary routes. Data, clock and
 * request counts carry over between the calls of one harness.
 */
#include "ApiHarness.h"

#include "store/SqlStore.h"

#include <gtest/gtest.h>

ApiHarness::ApiHarness(const std::string& database, GameApi::Settings settings, const std::string& key) {
    store = SqlStore::Open(database);
    store->Migrate();
    // The lambda holds this harness's address, so the object has to stay where it was built while
    // the API uses it.
    settings.clock = [this] { return now; };
    api = std::make_unique<GameApi>(std::move(settings), GameApi::TokenKey(*store, key),
                                    std::make_shared<RulesVerifier>());
}

ApiHarness::Answer ApiHarness::CallRaw(const std::string& method, const std::string& target, const std::string& rawBody,
                                       const std::string& contentType, const std::string& token) {
    ApiRequest request;
    request.method = method;
    request.target = target;
    request.body = rawBody;
    request.contentType = contentType;
    request.peer = "10.0.0.1";
    if (!token.empty()) {
        request.authorization = "Bearer " + token;
    }
    Answer answer;
    answer.raw = api->Handle(request, *store);
    answer.status = answer.raw.status;
    // An empty body, as with status 204, becomes null JSON; parse would throw on it.
    answer.body = answer.raw.body.empty() ? nlohmann::json() : nlohmann::json::parse(answer.raw.body);
    return answer;
}

ApiHarness::Answer ApiHarness::Call(const std::string& method, const std::string& target, const nlohmann::json& body,
                                    const std::string& token, const std::string& peer) {
    ApiRequest request;
    request.method = method;
    request.target = target;
    if (!body.is_null()) {
        request.body = body.dump();
        request.contentType = "application/json";
    }
    request.peer = peer;
    if (!token.empty()) {
        request.authorization = "Bearer " + token;
    }
    Answer answer;
    answer.raw = api->Handle(request, *store);
    answer.status = answer.raw.status;
    answer.body = answer.raw.body.empty() ? nlohmann::json() : nlohmann::json::parse(answer.raw.body);
    return answer;
}

std::string ApiHarness::SignIn(const std::string& deviceId, const std::string& secret) {
    const Answer session =
        Call("POST", "/v1/sessions", {{"deviceId", deviceId}, {"deviceSecret", secret}}, {}, "10.1.0.1");
    EXPECT_EQ(session.status, 200) << session.raw.body;
    // A refused sign-in is reported above and gives an empty token, with which Call sends no
    // authorization.
    return session.body.value("token", std::string());
}

ApiHarness::Player ApiHarness::NewPlayer(const std::string& name) {
    // Each player from its own address, so that creating many stays under the address limit.
    const Answer created =
        Call("POST", "/v1/accounts", {{"displayName", name}}, {}, "10.2.0." + std::to_string(++peers_));
    EXPECT_EQ(created.status, 201) << created.raw.body;
    Player player;
    player.accountId = created.body.value("accountId", "");
    player.deviceId = created.body.value("deviceId", "");
    player.secret = created.body.value("deviceSecret", "");
    player.token = SignIn(player.deviceId, player.secret);
    return player;
}
