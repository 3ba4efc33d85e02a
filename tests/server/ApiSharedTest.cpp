// Several server processes over one database share nothing but the database: a session made by
// one is honoured by the other, a revocation through one ends it in the other, and the shared
// rate limits count the requests of both. Run on both engines.

#include "ApiHarness.h"
#include "StoreEngines.h"

#include <gtest/gtest.h>

namespace {

class ApiSharedTest : public testing::TestWithParam<std::string> {};

TEST_P(ApiSharedTest, TwoProcessesOverOneDatabaseActAsOne) {
    const std::string database = StoreEngines::NewDatabase(GetParam());
    if (database.empty()) {
        GTEST_SKIP() << GetParam() << " is not installed";
    }
    ApiHarness first(database);
    ApiHarness second(database); // its own connection and GameApi: the key comes from the database
    const auto player = first.NewPlayer("Mina");
    EXPECT_EQ(second.Call("GET", "/v1/me", nullptr, player.token).body["displayName"], "Mina");
    ASSERT_EQ(second.Call("POST", "/v1/leaderboards/b/scores", {{"score", 42}}, player.token).status, 200);
    EXPECT_EQ(first.Call("GET", "/v1/leaderboards/b").body["entries"][0]["score"], 42);

    EXPECT_EQ(second.Call("DELETE", "/v1/devices/" + player.deviceId, nullptr, player.token).status, 204);
    EXPECT_EQ(first.Call("GET", "/v1/me", nullptr, player.token).status, 401);

    int created = 0;
    for (int i = 0; i < 20; ++i) {
        created += first.Call("POST", "/v1/accounts", nullptr, {}, "10.3.3.3").status == 201 ? 1 : 0;
        created += second.Call("POST", "/v1/accounts", nullptr, {}, "10.3.3.3").status == 201 ? 1 : 0;
    }
    EXPECT_EQ(created, 30) << "one limit of 30 per address across both";
}

INSTANTIATE_TEST_SUITE_P(Engines, ApiSharedTest, testing::Values("sqlite", "postgres"),
                         [](const testing::TestParamInfo<std::string>& engine) { return engine.param; });

} // namespace
