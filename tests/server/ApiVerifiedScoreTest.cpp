// Verified scores through GameApi on both engines: a score counts only when its replay, played on
// the rules model, gives it; what does not follow is refused with its reason in the request log;
// the day's board takes only verified games of the day's seed.

#include "ApiHarness.h"
#include "StoreEngines.h"
#include "base/Base64.h"
#include "rules/BoardRules.h"
#include "rules/DailySeed.h"
#include "rules/Replay.h"

#include <gtest/gtest.h>

using json = nlohmann::json;

namespace {

using Move = GameLog::Move;

// A whole game played on the model: drops across the columns until the board is full.
Replay PlayedGame(std::uint64_t seed) {
    // A drop enters the list just when the model has room for it and is applied at once, so the
    // list and the model stay in step.
    BoardRules rules;
    rules.StartNewGame(seed);
    std::vector<Move> moves;
    for (std::int32_t n = 0; !rules.IsOver(); ++n) {
        // Stepping by 3 over 5 columns visits 0, 3, 1, 4, 2 and then starts again. n also grows
        // when a column is full, so the walk moves on instead of sticking there.
        const std::int32_t col = (n * 3) % 5;
        if (rules.ColumnHasRoom(col)) {
            moves.push_back({Move::Kind::Drop, col, -1, 0});
            rules.Apply(moves.back());
        }
    }
    // Record gets the seed and the moves but not the model played above, so the replay rests on
    // those two inputs.
    return Replay::Record(seed, moves);
}

// The reported score is passed apart from the replay's own, so a test can make the two disagree.
json Body(std::int64_t score, const Replay& replay) {
    return json{{"score", score}, {"replay", Base64::Encode(Replay::Encode(replay))}};
}

// The parameter is the name of a store engine, so each test runs once per engine, on a database
// and a player of its own.
class ApiVerifiedScoreTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        database_ = StoreEngines::NewDatabase(GetParam());
        // An empty path means the engine is missing. GTEST_SKIP returns from SetUp and the test
        // body does not run, so no test meets the null api_.
        if (database_.empty()) {
            GTEST_SKIP() << GetParam() << " is not installed";
        }
        api_ = std::make_unique<ApiHarness>(database_, GameApi::Settings{});
        player_ = api_->NewPlayer("Mina");
        // The harness clock counts milliseconds and the seed function takes seconds. today_ keeps
        // the starting day's seed even when a test moves the clock.
        today_ = DailySeedForUtcDay(api_->now / 1000);
    }

    ApiHarness::Answer Report(const json& body) {
        return api_->Call("POST", "/v1/leaderboards/b/scores", body, player_.token);
    }
    std::int64_t Total(const std::string& period) {
        return api_->Call("GET", "/v1/leaderboards/b?period=" + period).body["total"];
    }

    std::string database_;
    std::unique_ptr<ApiHarness> api_;
    ApiHarness::Player player_;
    std::uint64_t today_ = 0;
};

TEST_P(ApiVerifiedScoreTest, AGameOfTheDaysSeedCountsOnEveryBoardMarkedVerified) {
    const Replay game = PlayedGame(today_);
    const auto score = static_cast<std::int64_t>(game.score);
    // A best of 0 stands for no result, so the game must score more for the checks below to mean
    // that it counted.
    ASSERT_GT(score, 0);
    const auto answer = Report(Body(score, game));
    ASSERT_EQ(answer.status, 200) << answer.raw.body;
    EXPECT_EQ(answer.body["verified"], true);
    EXPECT_EQ(answer.body["daily"], true);
    EXPECT_EQ(answer.body["best"]["day"], score);
    for (const std::string period : {"all", "week", "day"}) {
        const auto page = api_->Call("GET", "/v1/leaderboards/b?period=" + period);
        ASSERT_EQ(page.body["entries"].size(), 1U) << period;
        EXPECT_EQ(page.body["entries"][0]["score"], score);
        EXPECT_EQ(page.body["entries"][0]["verified"], true);
    }
}

TEST_P(ApiVerifiedScoreTest, AnotherDaysSeedStaysOffTheDaysBoard) {
    // Yesterday's daily game and a free game: verified, on all time and the week only.
    for (const std::uint64_t seed : {DailySeedForUtcDay(api_->now / 1000 - 86400), std::uint64_t{987654321}}) {
        const Replay game = PlayedGame(seed);
        const auto answer = Report(Body(static_cast<std::int64_t>(game.score), game));
        ASSERT_EQ(answer.status, 200) << answer.raw.body;
        EXPECT_EQ(answer.body["verified"], true);
        EXPECT_EQ(answer.body["daily"], false);
        EXPECT_EQ(answer.body["best"]["day"], 0);
    }
    EXPECT_EQ(Total("day"), 0);
    // One player reported two games and the total is 1: a board counts players, not reports.
    EXPECT_EQ(Total("all"), 1);
    // The next UTC day has another seed: today's game reported then is not that day's game.
    const Replay game = PlayedGame(today_);
    // 86'400'000 ms is one day. The player signs in again at the new time, while today_ still
    // holds the seed of the day before.
    api_->now += 86'400'000;
    player_.token = api_->SignIn(player_.deviceId, player_.secret);
    EXPECT_EQ(Report(Body(static_cast<std::int64_t>(game.score), game)).body["daily"], false);
    EXPECT_EQ(Total("day"), 0);
}

TEST_P(ApiVerifiedScoreTest, WhatDoesNotFollowIsRefusedWithItsReasonLogged) {
    const Replay game = PlayedGame(today_);
    const auto score = static_cast<std::int64_t>(game.score);

    Replay movedOther = game;
    // The wrap turns column 4 into 0, so the changed move still names one of the five columns and
    // is wrong only for this game.
    movedOther.moves[0].at = (movedOther.moves[0].at + 1) % 5;
    Replay scoreRaised = game;
    scoreRaised.score += 100;
    Replay boardChanged = game;
    // 1 becomes 2 and anything else becomes 1, so the cell differs whatever the game left there.
    boardChanged.board[0] = boardChanged.board[0] == 1 ? 2 : 1;
    Replay laterRules = game;
    laterRules.rulesVersion = BoardRules::RulesVersion + 1;

    struct Case {
        const char* what;
        json body;
        const char* code;
        const char* logged; // a part of the reason the request log must show
    };
    // The raised replay is reported with the same 100 points added, so report and replay agree and
    // only playing the moves shows the lie. The report of score + 1 comes with an unchanged replay
    // instead. The file that cannot be read is proper base64, so its refusal is about the decoded
    // content.
    for (const Case& c : {
             Case{"a tampered move", Body(score, movedOther), "replay_mismatch", "the moves"},
             Case{"a raised score in the replay", Body(score + 100, scoreRaised), "replay_mismatch", "the moves give"},
             Case{"a reported score above the game's", Body(score + 1, game), "replay_mismatch", "the report says"},
             Case{"a changed board", Body(score, boardChanged), "replay_mismatch", "position 0"},
             Case{"a later rules version", Body(score, laterRules), "replay_rules_version", "rules version"},
             Case{"no replay file", json{{"score", 5}, {"replay", Base64::Encode("zoodrop-game 1\n")}},
                  "replay_invalid", "cannot be read"},
             Case{"no replay", json{{"score", 5}}, "replay_required", "replay"},
         }) {
        const auto answer = Report(c.body);
        EXPECT_EQ(answer.status, 400) << c.what;
        EXPECT_EQ(answer.body["error"], c.code) << c.what << ": " << answer.raw.body;
        // Four rows share the code replay_mismatch; the logged note is what tells their reasons
        // apart.
        EXPECT_NE(answer.raw.note.find(c.logged), std::string::npos) << c.what << ": " << answer.raw.note;
    }
    EXPECT_EQ(Total("all"), 0) << "nothing refused counts";
    EXPECT_EQ(Report(Body(score, game)).status, 200) << "the genuine game still counts";
}

TEST_P(ApiVerifiedScoreTest, WithoutTheRequirementUnverifiedScoresMissOnlyTheDay) {
    // A second server on the same database with other settings. api_ stays open beside it and its
    // player reports nothing here.
    ApiHarness open(database_, ApiHarness::Unverified());
    const auto player = open.NewPlayer("Open");
    const auto answer = open.Call("POST", "/v1/leaderboards/b/scores", {{"score", 77}}, player.token);
    ASSERT_EQ(answer.status, 200) << answer.raw.body;
    EXPECT_EQ(answer.body["verified"], false);
    EXPECT_EQ(answer.body["best"]["week"], 77);
    EXPECT_EQ(answer.body["best"]["day"], 0);
    const auto top = open.Call("GET", "/v1/leaderboards/b");
    ASSERT_EQ(top.body["entries"].size(), 1U);
    EXPECT_EQ(top.body["entries"][0]["verified"], false);
    // Total asks through api_, so the strict server also finds no game on the day's board.
    EXPECT_EQ(Total("day"), 0);
    // A replay that does not follow is refused here too.
    Replay game = PlayedGame(today_);
    // Body reads the raised score too, so the report matches the replay and the refusal has to
    // come from playing the moves.
    game.score += 1;
    EXPECT_EQ(
        open.Call("POST", "/v1/leaderboards/b/scores", Body(static_cast<std::int64_t>(game.score), game), player.token)
            .body["error"],
        "replay_mismatch");
}

// The lambda puts the engine's name into the test name in place of an index, so each value must be
// unique and valid there.
INSTANTIATE_TEST_SUITE_P(Engines, ApiVerifiedScoreTest, testing::Values("sqlite", "postgres"),
                         [](const testing::TestParamInfo<std::string>& engine) { return engine.param; });

} // namespace
