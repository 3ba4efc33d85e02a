// The API's behaviour through GameApi over a SQLite store: accounts and names, transfer codes,
// leaderboards, saved games with their conflict policies, errors, limits and CORS.

#include "ApiHarness.h"
#include "StoreEngines.h"

#include <gtest/gtest.h>

using json = nlohmann::json;

namespace {

class ApiTest : public testing::Test {
protected:
    // Building the harness in the fixture gives each test its own clock, request counts and
    // players.
    ApiTest() : api(StoreEngines::NewDatabase("sqlite")) {}
    ApiHarness api;
};

TEST_F(ApiTest, ADeviceAccountSignsInWithItsSecretOnly) {
    // An account can be created without a body. Its name then comes from the account id: an id
    // starting with 3f9a1c gives Player-3f9a1c.
    const auto created = api.Call("POST", "/v1/accounts", nullptr);
    ASSERT_EQ(created.status, 201);
    const std::string secret = created.body["deviceSecret"];
    EXPECT_EQ(secret.size(), 64U) << "256 bits as hex";
    EXPECT_EQ(created.body["displayName"], "Player-" + created.body["accountId"].get<std::string>().substr(0, 6));
    EXPECT_NE(api.Call("POST", "/v1/accounts", nullptr).body["deviceSecret"], secret);
    // The secret is not stored: only its hash.
    EXPECT_NE(api.store->FindDevice(created.body["deviceId"])->secretHash, secret);

    std::string wrong = secret;
    // One character differs while length and alphabet stay the same, so the secret is refused for
    // its value and not for its form.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    const std::string device = created.body["deviceId"];
    EXPECT_EQ(api.Call("POST", "/v1/sessions", {{"deviceId", device}, {"deviceSecret", wrong}}).status, 401);
    // An unknown device gets the same 401 as a wrong secret, so the answer doesn't reveal which
    // ids exist. A request without the secret is malformed instead and gets 400.
    EXPECT_EQ(api.Call("POST", "/v1/sessions", {{"deviceId", std::string(32, 'f')}, {"deviceSecret", secret}}).status,
              401);
    EXPECT_EQ(api.Call("POST", "/v1/sessions", {{"deviceId", device}}).status, 400);
    const auto session = api.Call("POST", "/v1/sessions", {{"deviceId", device}, {"deviceSecret", secret}});
    ASSERT_EQ(session.status, 200);
    EXPECT_EQ(session.body["accountId"], created.body["accountId"]);
    EXPECT_EQ(session.body["expiresAt"], api.now + 24LL * 3600 * 1000);
    const auto me = api.Call("GET", "/v1/me", nullptr, session.body["token"]);
    // The refused sign-ins and the second account created above add no device to this one.
    EXPECT_EQ(me.body["devices"].size(), 1U);
    EXPECT_EQ(me.body["deviceId"], device);
}

TEST_F(ApiTest, DisplayNamesAreNormalisedAndBounded) {
    const auto player = api.NewPlayer();
    struct Case {
        std::string input;
        std::string stored; // empty: refused
    };
    // Runs of white space, tabs included, shrink to one space and vanish at the ends, while other
    // control and invisible characters are dropped without leaving a space. The limit is 24: that
    // many x pass and 25 are refused. A name with nothing left after cleaning is refused as well.
    const std::vector<Case> cases = {
        {"  Mina   Kim ", "Mina Kim"},
        {"Mi\tna\n", "Mi na"},
        {"Jose\xcc\x81", "Jos\xc3\xa9"},                          // e + combining acute
        {"\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab", "\xed\x95\x9c"}, // Hangul jamo composed
        {"Evil\xe2\x80\xae"
         "txt.exe",
         "Eviltxt.exe"}, // right-to-left override
        {"zero\xe2\x80\x8bwidth", "zerowidth"},
        {"bell\x07", "bell"},
        {"\xec\xa3\xbc\xeb\x94\x94", "\xec\xa3\xbc\xeb\x94\x94"}, // Hangul kept
        {std::string(24, 'x'), std::string(24, 'x')},
        {std::string(25, 'x'), ""},
        {"   ", ""},
        {"\xe2\x80\x8b", ""},
        {"bad\xff", ""},
        {"\xc0\xaf", ""}, // overlong
    };
    for (const Case& c : cases) {
        // The request is filled by hand because Call serialises its body strictly, and that throws
        // on the invalid UTF-8 in some inputs.
        ApiRequest request{"PATCH",
                           "/v1/me",
                           "Bearer " + player.token,
                           "application/json",
                           "",
                           R"({"displayName":")" + c.input + "\"}",
                           "10.9.0.1"};
        // JSON escapes for the control characters in the inputs.
        json body{{"displayName", c.input}};
        // With the ignore handler, dump leaves out invalid bytes instead of throwing.
        request.body = body.dump(-1, ' ', false, json::error_handler_t::ignore);
        // Dropping the bad byte would turn bad\xff into the acceptable name bad and the case would
        // test nothing. For such inputs the body is therefore put together as plain text, with the
        // bytes left in.
        if (c.input.find('\xff') != std::string::npos || c.input.find('\xc0') != std::string::npos) {
            request.body = R"({"displayName":")" + c.input + "\"}"; // invalid UTF-8 as sent
        }
        // The 14 cases move the clock by 854 seconds in total, far less than the 24 hours the
        // player's token lasts.
        api.now += 61'000; // past the name-change limit
        const ApiResponse response = api.api->Handle(request, *api.store);
        if (c.stored.empty()) {
            EXPECT_EQ(response.status, 400) << c.input;
        } else {
            ASSERT_EQ(response.status, 200) << c.input << ": " << response.body;
            EXPECT_EQ(json::parse(response.body)["displayName"], c.stored) << c.input;
        }
    }
}

TEST_F(ApiTest, ATransferCodeLinksOneNewDeviceToTheAccount) {
    const auto phone = api.NewPlayer("Mina");
    ASSERT_EQ(api.Call("PUT", "/v1/saves/game", {{"data", "cGhvbmU="}, {"playedTimeMs", 100}}, phone.token).status,
              200);
    const auto code = api.Call("POST", "/v1/transfer-codes", nullptr, phone.token);
    ASSERT_EQ(code.status, 201);
    const std::string text = code.body["code"];
    // A code is two groups of four characters around a hyphen. It lives for 600,000 ms, which is
    // ten minutes.
    ASSERT_EQ(text.size(), 9U);
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(code.body["expiresAt"], api.now + 600'000);

    // This retypes the code as a person might: ABCD-EFGH is sent as abcdefgh with a space in
    // front, and must still be recognised.
    std::string typed = text;
    for (char& c : typed) {
        // std::tolower is undefined for negative values other than EOF, hence the step through
        // unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    typed.erase(4, 1);
    const auto linked = api.Call("POST", "/v1/transfer-codes/redeem", {{"code", " " + typed}, {"deviceName", "PC"}});
    ASSERT_EQ(linked.status, 201) << linked.raw.body;
    EXPECT_EQ(linked.body["accountId"], phone.accountId);
    EXPECT_EQ(linked.body["displayName"], "Mina");
    // The linked device signs in with credentials of its own, then finds the save the phone made.
    const std::string laptop = api.SignIn(linked.body["deviceId"], linked.body["deviceSecret"]);
    const auto opened = api.Call("POST", "/v1/saves/game/open", {{"policy", "longest_played"}}, laptop);
    EXPECT_EQ(opened.body["version"]["data"], "cGhvbmU=");
    EXPECT_EQ(api.Call("GET", "/v1/me", nullptr, laptop).body["devices"].size(), 2U);

    // A code that existed but is used up or out of time gives 410, while one that was not issued
    // gives 404.
    EXPECT_EQ(api.Call("POST", "/v1/transfer-codes/redeem", {{"code", text}}).status, 410) << "used once";
    const auto late = api.Call("POST", "/v1/transfer-codes", nullptr, phone.token);
    // One millisecond more than the code's lifetime.
    api.now += 600'001;
    EXPECT_EQ(api.Call("POST", "/v1/transfer-codes/redeem", {{"code", late.body["code"]}}).status, 410);
    EXPECT_EQ(api.Call("POST", "/v1/transfer-codes/redeem", {{"code", "2222-2222"}}).status, 404);
    // Characters that don't belong in a code count as an unknown code and not as a malformed
    // request; leaving the field out is what brings 400.
    EXPECT_EQ(api.Call("POST", "/v1/transfer-codes/redeem", {{"code", "O0I1-!!"}}).status, 404);
    EXPECT_EQ(api.Call("POST", "/v1/transfer-codes/redeem", json::object()).status, 400);
}

TEST_F(ApiTest, GuessingTransferCodesIsRateLimitedPerAddress) {
    int refused = 0;
    long retryAfter = 0;
    // Ten attempts fit in a window, so of 12 the last two are refused. Failed guesses count, which
    // is what slows down a search for valid codes.
    for (int i = 0; i < 12; ++i) {
        const auto answer = api.Call("POST", "/v1/transfer-codes/redeem", {{"code", "2222-2222"}}, {}, "10.5.5.5");
        if (answer.status == 429) {
            ++refused;
            retryAfter = answer.body["retryAfter"];
            bool header = false;
            for (const auto& [name, value] : answer.raw.headers) {
                // The wait is given twice, as a number in the body and as text in the Retry-After
                // header, and the two must agree.
                header = header || (name == "Retry-After" && value == std::to_string(retryAfter));
            }
            EXPECT_TRUE(header);
        }
    }
    EXPECT_EQ(refused, 2);
    EXPECT_GT(retryAfter, 0);
    // The window lasts 600 seconds, so the wait until the next one can't be longer.
    EXPECT_LE(retryAfter, 600);
    EXPECT_EQ(api.Call("POST", "/v1/transfer-codes/redeem", {{"code", "2222-2222"}}, {}, "10.5.5.6").status, 404)
        << "another address has its own count";
    // Moving on by a full window length leaves the old window wherever in it the clock stood.
    api.now += 600'000;
    EXPECT_EQ(api.Call("POST", "/v1/transfer-codes/redeem", {{"code", "2222-2222"}}, {}, "10.5.5.5").status, 404)
        << "the next window";
}

TEST_F(ApiTest, AccountCreationIsRateLimitedAndTheScaleSwitchesItOff) {
    int created = 0;
    // Two attempts more than the 30 an address may make, sent from a fixed address since NewPlayer
    // would change it for each account.
    for (int i = 0; i < 32; ++i) {
        created += api.Call("POST", "/v1/accounts", nullptr, {}, "10.7.0.1").status == 201 ? 1 : 0;
    }
    EXPECT_EQ(created, 30);

    GameApi::Settings unlimited;
    // A scale of zero switches off the counted limits, and the flood limit has its own setting.
    // The 40 creations that follow would otherwise stop after 30.
    unlimited.rateLimitScale = 0;
    unlimited.floodRatePerSecond = 0;
    ApiHarness bench(StoreEngines::NewDatabase("sqlite"), unlimited);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(bench.Call("POST", "/v1/accounts", nullptr, {}, "10.7.0.1").status, 201);
    }
}

TEST_F(ApiTest, TheFloodLimitHoldsPerAddress) {
    int refused = 0;
    // The clock doesn't move during the loop, so no allowance comes back: 100 of the 150 requests
    // pass and 50 are refused.
    for (int i = 0; i < 150; ++i) {
        refused += api.Call("GET", "/v1/leaderboards/board", nullptr, {}, "10.8.0.1").status == 429 ? 1 : 0;
    }
    EXPECT_EQ(refused, 50) << "a burst of 100 passes";
    EXPECT_EQ(api.Call("GET", "/v1/leaderboards/board", nullptr, {}, "10.8.0.2").status, 200);
    // One second gives back enough allowance for at least one request.
    api.now += 1000;
    EXPECT_EQ(api.Call("GET", "/v1/leaderboards/board", nullptr, {}, "10.8.0.1").status, 200);
}

TEST_F(ApiTest, LeaderboardPagesRanksAndPeriods) {
    std::vector<ApiHarness::Player> players;
    // Scores fall by 10 from 1000 to 710, so player i holds rank i + 1 and no two are tied. The
    // checks below rely on this.
    for (int i = 0; i < 30; ++i) {
        players.push_back(api.NewPlayer("P" + std::to_string(i)));
        ASSERT_EQ(
            api.Call("POST", "/v1/leaderboards/b/scores", {{"score", 1000 - i * 10}}, players.back().token).status,
            200);
    }
    // A lower score is accepted but leaves the best at 1000, and the answer says that nothing
    // improved.
    const auto best = api.Call("POST", "/v1/leaderboards/b/scores", {{"score", 5}}, players[0].token);
    EXPECT_EQ(best.body["best"]["all"], 1000);
    EXPECT_FALSE(best.body["improved"]);

    // An offset of 2 skips the first two ranks, so the page begins with rank 3: player 2, with
    // 1000 - 20 = 980.
    const auto top = api.Call("GET", "/v1/leaderboards/b?limit=5&offset=2");
    EXPECT_EQ(top.body["total"], 30);
    ASSERT_EQ(top.body["entries"].size(), 5U);
    EXPECT_EQ(top.body["entries"][0]["rank"], 3);
    EXPECT_EQ(top.body["entries"][0]["displayName"], "P2");
    EXPECT_EQ(top.body["entries"][0]["formattedScore"], "980");

    // Players count from 0 and ranks from 1. Player 15 has rank 16, and a page of 5 around it runs
    // from 14 to 18. Player 28 has rank 29: a centred page of 11 would run from 24 to 34, but the
    // board ends at 30, so it moves up to start at 20.
    struct Case {
        int player;
        int limit;
        int firstRank;
        int count;
    };
    // In the middle the page is centred; near the top or bottom it fills from the other side.
    for (const Case& c : {Case{15, 5, 14, 5}, Case{0, 5, 1, 5}, Case{1, 5, 1, 5}, Case{29, 5, 26, 5},
                          Case{28, 11, 20, 11}, Case{10, 1, 11, 1}}) {
        const auto around = api.Call("GET", "/v1/leaderboards/b/around-me?limit=" + std::to_string(c.limit), nullptr,
                                     players[static_cast<std::size_t>(c.player)].token);
        ASSERT_EQ(around.status, 200);
        ASSERT_EQ(around.body["entries"].size(), static_cast<std::size_t>(c.count)) << "player " << c.player;
        EXPECT_EQ(around.body["entries"][0]["rank"], c.firstRank) << "player " << c.player;
        EXPECT_EQ(around.body["me"]["rank"], c.player + 1);
    }

    const auto me = api.Call("GET", "/v1/leaderboards/b/me", nullptr, players[2].token);
    EXPECT_EQ(me.body["me"]["rank"], 3);
    // The percentile is the share of players ranked at or below this one, to one decimal: rank 3
    // of 30 has 28 such players, and 28 / 30 gives 93.3. The last player counts just itself, and 1
    // / 30 gives 3.3.
    EXPECT_DOUBLE_EQ(me.body["percentile"].get<double>(), 93.3);
    const auto last = api.Call("GET", "/v1/leaderboards/b/me", nullptr, players[29].token);
    EXPECT_DOUBLE_EQ(last.body["percentile"].get<double>(), 3.3);

    // The next day's board starts empty; the week's keeps the scores.
    api.now += 86'400'000;
    EXPECT_EQ(api.Call("GET", "/v1/leaderboards/b?period=day").body["total"], 0);
    // The harness clock starts on a Wednesday, so a day later is still the same week. A start on
    // the week's last day would make this total 0.
    EXPECT_EQ(api.Call("GET", "/v1/leaderboards/b?period=week").body["total"], 30);
    // Exactly 24 hours have passed, and a token is already expired at its expiry moment.
    const std::string token = api.SignIn(players[0].deviceId, players[0].secret); // the old one expired
    const auto day = api.Call("GET", "/v1/leaderboards/b/me?period=day", nullptr, token);
    EXPECT_TRUE(day.body["me"].is_null());
    EXPECT_TRUE(day.body["percentile"].is_null());
    // Integer division cuts the clock down to midnight UTC; the harness stands at noon, so the
    // period began 12 hours earlier.
    EXPECT_EQ(day.body["periodStart"], (api.now / 86'400'000) * 86'400'000);
}

TEST_F(ApiTest, LeaderboardInputsAreChecked) {
    const auto player = api.NewPlayer();
    // A limit runs from 1 to 100, an offset is a whole number from 0, and a board name has at most
    // 64 characters. The %20 is decoded before the name is checked, so the space in it is refused.
    for (const std::string& target : std::vector<std::string>{
             "/v1/leaderboards/b?period=month", "/v1/leaderboards/b?limit=0", "/v1/leaderboards/b?limit=101",
             "/v1/leaderboards/b?offset=-1", "/v1/leaderboards/b?offset=1x", "/v1/leaderboards/b%20c",
             "/v1/leaderboards/" + std::string(65, 'b')}) {
        EXPECT_EQ(api.Call("GET", target).status, 400) << target;
    }
    // The upper bound on a score is 2^53 - 1, the largest whole number up to which a double holds
    // every integer exactly. 2^53 itself is refused here, and the value one lower is accepted
    // below. Fractions and numbers given as text are not converted.
    for (const json& body : {json{{"score", -1}}, json{{"score", 9007199254740992LL}}, json{{"score", 1.5}},
                             json{{"score", "12"}}, json::object(), json{{"score", 1}, {"replay", "!!"}},
                             json{{"score", 1}, {"replay", std::string(98'308, 'A')}}}) {
        EXPECT_EQ(api.Call("POST", "/v1/leaderboards/b/scores", body, player.token).status, 400) << body.dump();
    }
    EXPECT_EQ(api.Call("POST", "/v1/leaderboards/b/scores", {{"score", 9007199254740991LL}}, player.token).status, 200);
    const auto noReplayFile =
        api.Call("POST", "/v1/leaderboards/b/scores", {{"score", 1}, {"replay", "AAEC"}}, player.token);
    // The harness doesn't demand a replay, but one that is sent is still examined: this text
    // passes as base64 and is then refused as a replay.
    EXPECT_EQ(noReplayFile.body["error"], "replay_invalid");
}

TEST_F(ApiTest, OpeningResolvesConflictsByThePolicy) {
    const auto phone = api.NewPlayer();
    // Linking a second device through a transfer code gives two devices that write to the same
    // save.
    const auto code = api.Call("POST", "/v1/transfer-codes", nullptr, phone.token);
    const auto linked = api.Call("POST", "/v1/transfer-codes/redeem", {{"code", code.body["code"]}});
    const std::string laptop = api.SignIn(linked.body["deviceId"], linked.body["deviceSecret"]);
    // The phone saved first with the longer play; the laptop saved later with less.
    ASSERT_EQ(
        api.Call("PUT", "/v1/saves/g", {{"data", "cGhvbmU="}, {"playedTimeMs", 500}, {"description", "p"}}, phone.token)
            .status,
        200);
    // A second between the commits gives most_recent a clear order to go by.
    api.now += 1000;
    ASSERT_EQ(api.Call("PUT", "/v1/saves/g", {{"data", "bGFwdG9w"}, {"playedTimeMs", 100}}, laptop).status, 200);

    struct Case {
        const char* policy;
        const std::string* token;
        const char* data;
    };
    // The phone's 500 ms of play beat the laptop's 100, while the laptop's save is the later one.
    // The original policy depends on the caller: each device gets back its own version. Opening
    // changes nothing in the store, as the two versions are still listed on the fourth call.
    for (const Case& c :
         {Case{"longest_played", &phone.token, "cGhvbmU="}, Case{"most_recent", &phone.token, "bGFwdG9w"},
          Case{"original", &phone.token, "cGhvbmU="}, Case{"original", &laptop, "bGFwdG9w"}}) {
        const auto opened = api.Call("POST", "/v1/saves/g/open", {{"policy", c.policy}}, *c.token);
        ASSERT_EQ(opened.status, 200);
        EXPECT_EQ(opened.body["version"]["data"], c.data) << c.policy;
        EXPECT_EQ(opened.body["resolved"].size(), 2U);
    }
    EXPECT_EQ(api.Call("POST", "/v1/saves/g/open", {{"policy", "newest"}}, phone.token).status, 400);

    // The laptop commits what it resolved: one version stays, the laptop's.
    const auto opened = api.Call("POST", "/v1/saves/g/open", {{"policy", "longest_played"}}, laptop);
    // Naming both resolved ids in replaces removes the two old versions as the merged one is
    // stored. A plain commit keeps the other device's version, which is how the conflict arose
    // above.
    const auto committed = api.Call("PUT", "/v1/saves/g",
                                    {{"data", "bWVyZ2Vk"},
                                     {"playedTimeMs", 600},
                                     {"description", "Saved\x01 game"},
                                     {"replaces", opened.body["resolved"]}},
                                    laptop);
    ASSERT_EQ(committed.status, 200);
    EXPECT_EQ(committed.body["version"]["description"], "Saved game");
    // Bytes are counted after decoding: 8 base64 characters without padding make 8 / 4 * 3 = 6.
    EXPECT_EQ(committed.body["version"]["bytes"], 6);
    const auto versions = api.Call("GET", "/v1/saves/g", nullptr, phone.token);
    ASSERT_EQ(versions.body["versions"].size(), 1U);
    EXPECT_EQ(versions.body["versions"][0]["deviceId"], linked.body["deviceId"]);
    const auto list = api.Call("GET", "/v1/saves", nullptr, phone.token);
    EXPECT_EQ(list.body["saves"][0]["name"], "g");
    EXPECT_EQ(list.body["saves"][0]["versions"], 1);
}

TEST_F(ApiTest, CommitsAreChecked) {
    const auto player = api.NewPlayer();
    const std::string largest((std::size_t{1024} * 1024 / 3 + 1) * 4, 'A'); // 1 MiB + 2: too large as well
    // 1,048,576 / 3 rounds down to 349,525 groups of four characters, or 1,048,575 bytes, and the
    // padded group adds the last one. This text and the one above are equally long, 1,398,104
    // characters each, so the limit must look at the decoded size.
    std::string exact(std::size_t{1024} * 1024 / 3 * 4, 'A');
    exact += "AA=="; // exactly 1 MiB
    struct Case {
        json body;
        int status;
    };
    // Status 413 is kept for data over the limit; wrong types, bad base64, negative times and
    // malformed version ids give 400.
    for (const Case& c :
         {Case{{{"data", "!!!!"}}, 400}, Case{json::object(), 400}, Case{{{"data", 5}}, 400},
          Case{{{"data", "eA=="}, {"playedTimeMs", -5}}, 400}, Case{{{"data", "eA=="}, {"replaces", {"x"}}}, 400},
          Case{{{"data", "eA=="}, {"description", 7}}, 400}, Case{{{"data", largest}}, 413},
          Case{{{"data", exact}}, 200}}) {
        const auto answer = api.Call("PUT", "/v1/saves/g", c.body, player.token);
        EXPECT_EQ(answer.status, c.status) << c.body.dump().substr(0, 80);
    }
    // A leading dot, a space and a length of 101 break the naming rule and give 400. The slash
    // splits the path into one more segment, which matches no route, hence 404.
    for (const std::string& name : std::vector<std::string>{".hidden", "a/b", std::string(101, 'n'), "sp ace"}) {
        EXPECT_EQ(api.Call("PUT", "/v1/saves/" + name, {{"data", "eA=="}}, player.token).status,
                  name == "a/b" ? 404 : 400)
            << name;
    }
    EXPECT_EQ(api.Call("PUT", "/v1/saves/RgSz5lPeRhu8Lkv3ouNx5S01.icfg", {{"data", "eA=="}}, player.token).status, 200);
    // A malformed version id in the path is just a version that isn't found, whereas in replaces
    // it makes the commit a bad request.
    EXPECT_EQ(api.Call("GET", "/v1/saves/g/versions/nothex", nullptr, player.token).status, 404);
}

TEST_F(ApiTest, ErrorsFollowTheDocumentedShape) {
    const auto player = api.NewPlayer();
    struct Case {
        const char* method;
        const char* target;
        std::string body;
        const char* type;
        int status;
        const char* error;
    };
    for (const Case& c : {
             // Unknown paths give 404, and a known path with the wrong method gives 405. A body
             // must be an object in acceptable JSON sent with a JSON content type; the last case
             // gets 400 and not 415, so a charset parameter doesn't spoil the type.
             Case{"GET", "/v1/nothing", "", "", 404, "not_found"},
             Case{"GET", "/v2/me", "", "", 404, "not_found"},
             Case{"GET", "/v1/accounts", "", "", 405, "method_not_allowed"},
             Case{"POST", "/v1/sessions", "{}", "text/plain", 415, "unsupported_media_type"},
             Case{"POST", "/v1/sessions", "{nope", "application/json", 400, "bad_request"},
             Case{"POST", "/v1/sessions", "[1]", "application/json", 400, "bad_request"},
             Case{"POST", "/v1/sessions", std::string(40, '[') + std::string(40, ']'), "application/json", 400,
                  "bad_request"},
             Case{"PATCH", "/v1/me", R"({"displayName":{"a":{"b":{"c":{"d":{"e":{"f":{"g":{"h":1}}}}}}}}})",
                  "application/json; charset=utf-8", 400, "bad_request"},
         }) {
        // CallRaw is needed because some bodies are not JSON and the content type varies. The
        // valid token keeps a 401 from hiding the error under test.
        const auto answer = api.CallRaw(c.method, c.target, c.body, c.type, player.token);
        EXPECT_EQ(answer.status, c.status) << c.method << " " << c.target << " " << c.body.substr(0, 20);
        EXPECT_EQ(answer.body["error"], c.error) << c.target;
        EXPECT_TRUE(answer.body["message"].is_string());
    }
    // No token is sent, yet the answer is 405: the method is checked before the session.
    const auto allow = api.Call("PUT", "/v1/me");
    ASSERT_EQ(allow.status, 405);
    EXPECT_EQ(allow.raw.headers.at(0), (std::pair<std::string, std::string>{"Allow", "GET, PATCH, DELETE"}));
    EXPECT_EQ(api.Call("GET", "/healthz").body["status"], "ok");
}

TEST(ApiCorsTest, OnlyAllowedOriginsGetCorsHeaders) {
    GameApi::Settings settings;
    settings.allowedOrigins = {"https://play.example"};
    ApiHarness api(StoreEngines::NewDatabase("sqlite"), settings);
    // Collects the response headers by name and adds the status under a key of its own, so one map
    // serves the checks below. It calls Handle directly because Call has no parameter for the
    // origin.
    auto headers = [&](const std::string& method, const std::string& origin) {
        ApiRequest request{method, "/v1/leaderboards/b", "", "", origin, "", "10.0.0.1"};
        const ApiResponse response = api.api->Handle(request, *api.store);
        std::map<std::string, std::string> found(response.headers.begin(), response.headers.end());
        found["status"] = std::to_string(response.status);
        return found;
    };
    auto allowed = headers("GET", "https://play.example");
    EXPECT_EQ(allowed["Access-Control-Allow-Origin"], "https://play.example");
    // The allowed origin is repeated in the answer, so the answer differs by origin; Vary tells
    // caches to keep such answers apart.
    EXPECT_EQ(allowed["Vary"], "Origin");
    auto preflight = headers("OPTIONS", "https://play.example");
    EXPECT_EQ(preflight["status"], "204");
    // Browsers ask beforehand about the Authorization header and a JSON content type, so a
    // preflight answer without these names would block the game's calls.
    EXPECT_EQ(preflight["Access-Control-Allow-Headers"], "Authorization, Content-Type");
    // count shows that the header is absent; reading it with [] would give an empty string for a
    // missing header and an empty one alike.
    EXPECT_EQ(headers("GET", "https://evil.example").count("Access-Control-Allow-Origin"), 0U);
    EXPECT_EQ(headers("OPTIONS", "https://evil.example").count("Access-Control-Allow-Origin"), 0U);
    EXPECT_EQ(headers("GET", "").count("Access-Control-Allow-Origin"), 0U);
}

} // namespace
