// The command line: every flag with its value forms, the defaults from the build settings,
// and the lines for a bad command line.

#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parsing reports through the return value and fills either the options or the error text, so the
// tests check the result before they read one or the other.
bool Parse(std::vector<std::string> args, LaunchOptions& out, std::string& error) {
    return LaunchOptions::Parse(args, out, error);
}

// An empty command line has to parse, since no flag is required. The expected addresses and
// leaderboard id are the ZOODROP_ macros themselves, so a build with other settings needs no
// change here.
TEST(LaunchOptions, DefaultsComeFromTheBuildSettings) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(Parse({}, o, error));
    EXPECT_EQ(o.screenWidth, 1440);
    EXPECT_EQ(o.screenHeight, 2560);
    // Zero means that no scale was given. The flag itself refuses 0, so the default cannot be
    // confused with a chosen scale.
    EXPECT_EQ(o.windowScale, 0);
    EXPECT_EQ(o.databaseUrl, ZOODROP_DATABASE_URL);
    EXPECT_EQ(o.storeUrl, ZOODROP_STORE_URL);
    EXPECT_EQ(o.leaderboardId, ZOODROP_LEADERBOARD_ID);
    EXPECT_FALSE(o.RunsOffscreen());
}

TEST(LaunchOptions, EveryFlagIsRead) {
    LaunchOptions o;
    std::string error;
    // Both value forms are mixed on purpose: "--window-scale=0.5" in one argument, "--screen" and
    // "1080x1920" in two. "Kim Min" is a single argument, so its space does not split it.
    // --transfer-code stands directly before --trace, which shows that it does not take the next
    // argument as its value. --offscreen has to be present because --frames is refused without it.
    ASSERT_TRUE(Parse({"--screen",
                       "1080x1920",
                       "--window-scale=0.5",
                       "--data-dir",
                       "/tmp/d",
                       "--assets=/a",
                       "--cloud-dir",
                       "/c",
                       "--player",
                       "Kim Min",
                       "--database-url",
                       "http://127.0.0.1:9/db",
                       "--store-url",
                       "",
                       "--leaderboard-id",
                       "lb",
                       "--services-url",
                       "http://127.0.0.1:8080",
                       "--player-name=Mina",
                       "--link-code",
                       "K7QM-P3XD",
                       "--transfer-code",
                       "--trace",
                       "/tmp/t",
                       "--replay",
                       "/tmp/game.replay",
                       "--offscreen",
                       "--frames",
                       "3",
                       "--announce-first-frame"},
                      o, error))
        << error;
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 1920);
    EXPECT_FLOAT_EQ(o.windowScale, 0.5f);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.cloudDir, "/c");
    EXPECT_EQ(o.playerName, "Kim Min");
    EXPECT_EQ(o.databaseUrl, "http://127.0.0.1:9/db");
    EXPECT_EQ(o.storeUrl, ""); // an empty address is allowed: no store page
    EXPECT_EQ(o.leaderboardId, "lb");
    EXPECT_EQ(o.servicesUrl, "http://127.0.0.1:8080");
    // --player-name fills displayName, while --player fills playerName. The two flags share a
    // prefix but must stay apart, hence the different values "Mina" and "Kim Min".
    EXPECT_EQ(o.displayName, "Mina");
    EXPECT_EQ(o.linkCode, "K7QM-P3XD");
    EXPECT_TRUE(o.showTransferCode);
    EXPECT_EQ(o.traceFile, "/tmp/t");
    EXPECT_EQ(o.replayFile, "/tmp/game.replay");
    EXPECT_TRUE(o.offscreen);
    EXPECT_EQ(o.frames, 3);
    EXPECT_TRUE(o.announceFirstFrame);

    // The word "out" must be taken as the value of --tour, since a bare word is refused as an
    // unknown option.
    ASSERT_TRUE(Parse({"--tour", "out", "--help"}, o, error));
    EXPECT_TRUE(o.RunsTour());
    EXPECT_TRUE(o.RunsOffscreen());
    EXPECT_TRUE(o.help);
}

TEST(LaunchOptions, ABadCommandLineGivesOneLineNamingTheProblem) {
    // One command line with the exact text it must produce, so rewording a message in the parser
    // means changing its row here.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The size rows cover a missing height, a zero, a negative number, a number that is too large
    // and a space inside a number. "nan" has its own row because it compares false with
    // everything, so a plain "not above zero" test would let it pass. The -1 row adds --offscreen
    // so that the value is the only thing wrong. "--data-dir=" counts as an empty value, not as a
    // missing one, and is refused, whereas --store-url accepts an empty text.
    const std::vector<Case> cases{
        {{"--bogus"}, "unknown option --bogus"},
        {{"game.sav"}, "unknown option game.sav"},
        {{"--screen"}, "option --screen needs a value"},
        {{"--screen", "1080"}, "bad value for --screen: \"1080\""},
        {{"--screen", "1080x"}, "bad value for --screen: \"1080x\""},
        {{"--screen", "0x1920"}, "bad value for --screen: \"0x1920\""},
        {{"--screen", "-1080x1920"}, "bad value for --screen: \"-1080x1920\""},
        {{"--screen", "99999x1920"}, "bad value for --screen: \"99999x1920\""},
        {{"--screen", "10 80x1920"}, "bad value for --screen: \"10 80x1920\""},
        {{"--window-scale", "0"}, "bad value for --window-scale: \"0\""},
        {{"--window-scale", "nan"}, "bad value for --window-scale: \"nan\""},
        {{"--window-scale", "0.5x"}, "bad value for --window-scale: \"0.5x\""},
        {{"--frames", "-1", "--offscreen"}, "bad value for --frames: \"-1\""},
        {{"--frames", "2"}, "option --frames needs --offscreen"},
        {{"--data-dir="}, "bad value for --data-dir: \"\""},
        {{"--replay", ""}, "bad value for --replay: \"\""},
        {{"--offscreen=yes"}, "option --offscreen takes no value"},
        {{"--announce-first-frame=1"}, "option --announce-first-frame takes no value"},
    };
    for (const Case& c : cases) {
        // Fresh options and a fresh error text for each row, so that a message left by the row
        // before cannot satisfy this one.
        LaunchOptions o;
        std::string error;
        // The first argument labels a failure, so each row needs at least one argument: front() on
        // an empty vector is undefined.
        EXPECT_FALSE(Parse(c.args, o, error)) << c.args.front();
        EXPECT_EQ(error, c.error);
        // This also guards the table: a row whose expected text held a line break would match
        // above and still fail here.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(LaunchOptions, TheCurrentOptionsAreWhatMainSet) {
    LaunchOptions o;
    o.playerName = "Lee";
    o.cloudDir = "/cloud";
    // The current options are shared by the whole process and not tied to an object, so what is
    // set here stays set after the test unless it is replaced.
    LaunchOptions::SetCurrent(o);
    EXPECT_EQ(LaunchOptions::Current().playerName, "Lee");
    EXPECT_EQ(LaunchOptions::Current().cloudDir, "/cloud");
    // Puts default options back, so that tests running later in the same process do not see "Lee"
    // or "/cloud".
    LaunchOptions::SetCurrent(LaunchOptions{});
    EXPECT_EQ(LaunchOptions::Current().playerName, "");
}

TEST(LaunchOptions, UsageListsEveryFlag) {
    const std::string usage = LaunchOptions::Usage("zoodrop");
    // The list is kept by hand. A new flag has to be added here as well, or its absence from the
    // usage text goes unnoticed.
    for (const char* flag : {"--screen",         "--window-scale",
                             "--data-dir",       "--assets",
                             "--cloud-dir",      "--player",
                             "--database-url",   "--store-url",
                             "--leaderboard-id", "--trace",
                             "--tour",           "--offscreen",
                             "--frames",         "--announce-first-frame",
                             "--services-url",   "--player-name",
                             "--transfer-code",  "--link-code",
                             "--replay",         "--help"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

} // namespace
