// No request reads or changes another account's data: every route that needs a session is tried
// with no token, a forged one, one under another key, an expired one, a revoked device's and a
// deleted account's; and the owner-only routes with another account's valid token.

#include "ApiHarness.h"
#include "StoreEngines.h"
#include "api/SessionTokens.h"

#include <gtest/gtest.h>

using json = nlohmann::json;

namespace {

// One request to try. A null body makes Call send neither a body nor a content type. The target is
// a std::string because some paths are put together from ids.
struct Route {
    const char* method;
    std::string target;
    json body;
};

// Device and version ids go into the paths, so the requests aim at rows that really exist and a
// refusal can't be put down to a missing target. A route that needs a session is tried with bad
// tokens only if it is listed here.
std::vector<Route> AuthenticatedRoutes(const std::string& device, const std::string& version) {
    return {
        {"GET", "/v1/me", nullptr},
        {"PATCH", "/v1/me", {{"displayName", "Thief"}}},
        {"DELETE", "/v1/me", nullptr},
        {"DELETE", "/v1/devices/" + device, nullptr},
        {"POST", "/v1/transfer-codes", nullptr},
        {"POST", "/v1/leaderboards/board/scores", {{"score", 5}}},
        {"GET", "/v1/leaderboards/board/around-me", nullptr},
        {"GET", "/v1/leaderboards/board/me", nullptr},
        {"GET", "/v1/saves", nullptr},
        {"GET", "/v1/saves/game", nullptr},
        {"POST", "/v1/saves/game/open", {{"policy", "most_recent"}}},
        {"PUT", "/v1/saves/game", {{"data", "eA=="}}},
        {"GET", "/v1/saves/game/versions/" + version, nullptr},
    };
}

class ApiAccessTest : public testing::Test {
protected:
    void SetUp() override {
        api_ = std::make_unique<ApiHarness>(StoreEngines::NewDatabase("sqlite"));
        owner_ = api_->NewPlayer("Owner");
        // A failed assertion in SetUp keeps the test body from running. The status is checked
        // before the version id is read, since an error answer carries no version.
        const auto committed =
            api_->Call("PUT", "/v1/saves/game", {{"data", "c2VjcmV0"}, {"playedTimeMs", 9}}, owner_.token);
        ASSERT_EQ(committed.status, 200);
        version_ = committed.body["version"]["versionId"];
        ASSERT_EQ(api_->Call("POST", "/v1/leaderboards/board/scores", {{"score", 700}}, owner_.token).status, 200);
    }

    // The owner's data as it was after SetUp.
    void ExpectOwnerUntouched() {
        // A new sign-in shows that the device and its secret still work, and gives a token that
        // doesn't depend on what the test did to the old one.
        const std::string token = api_->SignIn(owner_.deviceId, owner_.secret);
        const auto me = api_->Call("GET", "/v1/me", nullptr, token);
        // A fatal failure here ends this helper but not the test that called it.
        ASSERT_EQ(me.status, 200);
        EXPECT_EQ(me.body["displayName"], "Owner");
        // Reading by version id finds the very version stored in SetUp; a newer save in the same
        // slot would not hide its loss.
        const auto read = api_->Call("GET", "/v1/saves/game/versions/" + version_, nullptr, token);
        ASSERT_EQ(read.status, 200);
        EXPECT_EQ(read.body["data"], "c2VjcmV0");
        EXPECT_EQ(read.body["playedTimeMs"], 9);
        const auto rank = api_->Call("GET", "/v1/leaderboards/board/me", nullptr, token);
        EXPECT_EQ(rank.body["me"]["score"], 700);
    }

    std::unique_ptr<ApiHarness> api_;
    ApiHarness::Player owner_;
    std::string version_;
};

TEST_F(ApiAccessTest, EveryAuthenticatedRouteRefusesABadToken) {
    // This token is well formed, names the real owner and device and expires an hour ahead of the
    // harness clock, so the signing key is the one thing wrong with it.
    const SessionTokens otherKey(std::string(64, 'k'));
    const std::int64_t later = api_->now + 3600'000;
    const std::string foreignKey = otherKey.Issue({owner_.accountId, owner_.deviceId, later});
    std::string flipped = owner_.token;
    // The replacement depends on the old character, so the token is certain to change: a final 0
    // becomes 1, and any other character becomes 0.
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    // The payload changed to another account, the signature kept.
    std::string swapped = owner_.token;
    // The account id fills the first 32 characters. Replacing it with another 32 keeps the length
    // and the later fields in place, so the signature has to catch the change.
    swapped.replace(0, 32, std::string(32, 'a'));
    const std::vector<std::pair<std::string, std::string>> tokens = {
        {"none", ""},
        {"garbage", "not-a-token"},
        {"signature flipped", flipped},
        {"account swapped", swapped},
        {"another key", foreignKey},
    };
    // The clock stands still and the calls share one address: 13 routes with 5 tokens and one raw
    // header each make 78 requests. With the few around them they stay under the flood limit's
    // burst of 100; many more rows would bring 429 instead of 401.
    for (const Route& route : AuthenticatedRoutes(owner_.deviceId, version_)) {
        for (const auto& [what, token] : tokens) {
            const auto answer = api_->Call(route.method, route.target, route.body, token);
            EXPECT_EQ(answer.status, 401) << route.method << " " << route.target << " with " << what;
            EXPECT_EQ(answer.body["error"], "unauthorized") << route.target;
        }
        // A raw header without the scheme.
        ApiRequest request{route.method, route.target, owner_.token, "", "", "", "10.0.0.1"};
        // Handle is called directly because Call would put the scheme in front of the token. The
        // token itself is valid here, so the missing scheme alone causes the refusal.
        EXPECT_EQ(api_->api->Handle(request, *api_->store).status, 401) << route.target;
    }
    ExpectOwnerUntouched();
}

TEST_F(ApiAccessTest, ExpiredRevokedAndDeletedSessionsEnd) {
    const std::string token = owner_.token;
    // Sessions last 24 hours, or 86,400,000 ms; the added millisecond takes the clock past the
    // end.
    api_->now += 24LL * 3600 * 1000 + 1;
    const auto expired = api_->Call("GET", "/v1/me", nullptr, token);
    EXPECT_EQ(expired.status, 401);
    // An expired token has its own error code, unlike the plain "unauthorized" of a forged one, so
    // a client can tell that signing in again will help.
    EXPECT_EQ(expired.body["error"], "token_expired");

    // A second device revokes the first: the first's token and secret stop working at once.
    const std::string fresh = api_->SignIn(owner_.deviceId, owner_.secret);
    // The first device's session issues the code, and redeeming it adds a device with its own id
    // and secret to the same account. That gives the account a second session able to revoke the
    // first.
    const auto code = api_->Call("POST", "/v1/transfer-codes", nullptr, fresh);
    const auto linked = api_->Call("POST", "/v1/transfer-codes/redeem", {{"code", code.body["code"]}});
    ASSERT_EQ(linked.status, 201);
    const std::string second = api_->SignIn(linked.body["deviceId"], linked.body["deviceSecret"]);
    EXPECT_EQ(api_->Call("DELETE", "/v1/devices/" + owner_.deviceId, nullptr, second).status, 204);
    // The token was issued at the present clock time and its signature still holds, so these
    // refusals must come from the device's state and not from the token's contents.
    for (const Route& route : AuthenticatedRoutes(owner_.deviceId, version_)) {
        EXPECT_EQ(api_->Call(route.method, route.target, route.body, fresh).status, 401)
            << route.method << " " << route.target << " with a revoked device's token";
    }
    EXPECT_EQ(
        api_->Call("POST", "/v1/sessions", {{"deviceId", owner_.deviceId}, {"deviceSecret", owner_.secret}}).status,
        401);

    // Deleting the account ends the other device's session too.
    EXPECT_EQ(api_->Call("DELETE", "/v1/me", nullptr, second).status, 204);
    // The device id in these paths is already revoked, yet the answer is 401: the session is
    // judged before the target of the request.
    for (const Route& route : AuthenticatedRoutes(owner_.deviceId, version_)) {
        EXPECT_EQ(api_->Call(route.method, route.target, route.body, second).status, 401)
            << route.method << " " << route.target << " after the account was deleted";
    }
    // The board can be read without a token, so the check still works once no account is left to
    // sign in.
    EXPECT_EQ(api_->Call("GET", "/v1/leaderboards/board").body["total"], 0) << "its scores went with it";
}

TEST_F(ApiAccessTest, AnotherAccountSeesAndChangesOnlyItsOwn) {
    // This token is valid, so the answers below depend on who owns the data and not on
    // authentication. The /v1/me routes take the account from the token, which is why renaming
    // affects the caller alone.
    const auto other = api_->NewPlayer("Other");
    const std::string& t = other.token;
    EXPECT_EQ(api_->Call("GET", "/v1/me", nullptr, t).body["accountId"], other.accountId);
    EXPECT_EQ(api_->Call("PATCH", "/v1/me", {{"displayName", "Thief"}}, t).body["accountId"], other.accountId);
    const auto revoke = api_->Call("DELETE", "/v1/devices/" + owner_.deviceId, nullptr, t);
    EXPECT_EQ(revoke.status, 403);
    // An account without saves gets empty lists, and opening gives a null version with nothing to
    // resolve, although the owner has a save under the same name.
    EXPECT_EQ(api_->Call("GET", "/v1/saves", nullptr, t).body["saves"], json::array());
    EXPECT_EQ(api_->Call("GET", "/v1/saves/game", nullptr, t).body["versions"], json::array());
    const auto open = api_->Call("POST", "/v1/saves/game/open", {{"policy", "longest_played"}}, t);
    EXPECT_TRUE(open.body["version"].is_null());
    EXPECT_EQ(open.body["resolved"], json::array());
    // Another account's version answers 404, as an unknown one would, whereas revoking another
    // account's device gives 403.
    EXPECT_EQ(api_->Call("GET", "/v1/saves/game/versions/" + version_, nullptr, t).status, 404);
    // Naming the owner's version as replaced does not remove it.
    EXPECT_EQ(api_->Call("PUT", "/v1/saves/game", {{"data", "eA=="}, {"replaces", {version_}}}, t).status, 200);
    EXPECT_TRUE(api_->Call("GET", "/v1/leaderboards/board/me", nullptr, t).body["me"].is_null());
    EXPECT_EQ(api_->Call("GET", "/v1/leaderboards/board/around-me", nullptr, t).body["me"], nullptr);
    // The second account is deleted before the final check, so that check also shows the deletion
    // stays within one account.
    EXPECT_EQ(api_->Call("DELETE", "/v1/me", nullptr, t).status, 204);
    ExpectOwnerUntouched();
}

TEST(SessionTokensTest, OnlyAnUntouchedTokenIsValid) {
    const SessionTokens tokens(std::string(32, 'x'));
    const std::string account(32, 'a');
    const std::string device(32, 'b');
    const std::string token = tokens.Issue({account, device, 5'000'000});
    SessionTokens::Claims claims;
    // Verify fills the claims from a valid token, and they must give back the ids passed to Issue.
    EXPECT_EQ(tokens.Verify(token, 1000, claims), SessionTokens::Check::Valid);
    EXPECT_EQ(claims.accountId, account);
    EXPECT_EQ(claims.deviceId, device);
    // The expiry moment itself already counts as expired: a token for 5,000,000 is valid up to
    // 4,999,999.
    EXPECT_EQ(tokens.Verify(token, 5'000'000, claims), SessionTokens::Check::Expired);
    // Changing one position at a time covers the ids, the expiry, the separators and the
    // signature. The new character is c, or d where c already stood, so no copy equals the
    // original.
    for (std::size_t i = 0; i < token.size(); ++i) {
        std::string changed = token;
        changed[i] = changed[i] == 'c' ? 'd' : 'c';
        EXPECT_EQ(tokens.Verify(changed, 1000, claims), SessionTokens::Check::Invalid) << "byte " << i;
    }
    // A later expiry under the old signature.
    std::string extended = token;
    // The expiry starts at 66, after two ids of 32 characters with one separator each. The new
    // digits turn 5000000 into 9999000, leaving the length as it was.
    extended.replace(66, 4, "9999");
    EXPECT_EQ(tokens.Verify(extended, 1000, claims), SessionTokens::Check::Invalid);
    EXPECT_EQ(tokens.Verify("", 1000, claims), SessionTokens::Check::Invalid);
    // A token followed by more text is refused, even though its beginning would pass alone.
    EXPECT_EQ(tokens.Verify(token + "." + token, 1000, claims), SessionTokens::Check::Invalid);
}

} // namespace
