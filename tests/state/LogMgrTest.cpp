// The error log: which calls reach the file and which the debug output, the line format, and
// what happens when the log itself cannot be written.

#include "state/LogMgr.h"

#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/SceneObject.h"
#include "platform/io/Files.h"
#include "platform/time/LocalDateTime.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/Guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct LogMgrTest : ::testing::Test {
    HeadlessHarness harness;
    std::string dataPath;

    void SetUp() override {
        LogMgr::Reset();
        dataPath = (harness.DataDirectory() / "Data").string();
        std::filesystem::create_directories(dataPath);
        LogMgr::SetDataFolder(dataPath);
        LocalDateTime::SetClock([] { return LocalDateTime::FromFields({2024, 3, 7, 9, 5, 2, 0}); });
    }
    void TearDown() override {
        LocalDateTime::SetClock({});
        LogMgr::Reset();
    }

    std::string LogText() const {
        std::ifstream in(dataPath + "/ErrorLog.log", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string>& Debug() { return harness.Environment().debugLines; }
};

struct RuleCase {
    bool showFlag;
    bool isShowDebug;
    int logLevel;
    int level;
    bool toFile;
    bool toDebug;
};

TEST_F(LogMgrTest, EachRuleDecidesBetweenFileAndDebugOutput) {
    const std::vector<RuleCase> cases = {
        {false, true, 3, 1, false, true},   // ShowFlag false: debug only
        {false, false, 3, 1, false, false}, // ... and nothing at all without debugging
        {false, true, 0, 3, false, true},   // ShowFlag false ignores the level
        {true, true, 3, 1, true, true},
        {true, false, 3, 1, true, false}, // level 1 reaches the file without debugging
        {true, true, 0, 1, true, false},  // ... and whatever the echo level says
        {true, true, 3, 2, false, true},  // levels 2 and 3 never reach the file
        {true, true, 3, 3, false, true},
        {true, true, 9, 3, false, true},
        {true, true, 2, 3, false, false}, // above the echo level: not echoed
        {true, false, 3, 3, false, false},
        {true, true, 3, 0, false, true}, // only exactly level 1 is written
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "ShowFlag " << c.showFlag << " echo " << c.isShowDebug << " echo level "
                                        << c.logLevel << " Level " << c.level);
        std::filesystem::remove(dataPath + "/ErrorLog.log");
        Debug().clear();
        LogMgr::SetEcho(c.isShowDebug, c.logLevel);
        LogMgr::Write("message", c.showFlag, c.level);
        EXPECT_EQ(LogText(), c.toFile ? "2024-03-07 09:05:02::message\n" : "");
        EXPECT_EQ(Debug(), c.toDebug ? std::vector<std::string>{"message"} : std::vector<std::string>{});
    }
}

TEST_F(LogMgrTest, LinesAreAppendedVerbatimInCallOrder) {
    LogMgr::Write("first", true, 1);
    LogMgr::Write("second", true, 1); // the same second: still its own line
    LogMgr::Write("", true, 1);
    LogMgr::Write("two\nlines  kept  ", true, 1);
    LogMgr::Write("한글 메시지", true, 1);
    EXPECT_EQ(LogText(), "2024-03-07 09:05:02::first\n"
                         "2024-03-07 09:05:02::second\n"
                         "2024-03-07 09:05:02::\n"
                         "2024-03-07 09:05:02::two\nlines  kept  \n"
                         "2024-03-07 09:05:02::한글 메시지\n");
}

// Messages quote bytes of damaged files; the log stays UTF-8: what is not becomes U+FFFD, and
// valid text of every length is kept as it is.
TEST_F(LogMgrTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    struct Case {
        const char* message;
        const char* written;
    };
    const Case cases[] = {
        {"ok \xff end", "ok \xEF\xBF\xBD end"},                                   // a byte that starts nothing
        {"\x80\xbf", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                 // stray continuation bytes
        {"cut \xc3", "cut \xEF\xBF\xBD"},                                         // a sequence cut by the end
        {"\xc3(", "\xEF\xBF\xBD("},                                               // ... or by another byte
        {"\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                 // an overlong '/'
        {"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                 // a surrogate
        {"\xf4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // past U+10FFFF
        {"\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80 \xef\xbf\xbf", "\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80 \xef\xbf\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::filesystem::remove(dataPath + "/ErrorLog.log");
        LogMgr::Write(c.message, true, 1);
        EXPECT_EQ(LogText(), std::string("2024-03-07 09:05:02::") + c.written + "\n");
    }
}

TEST_F(LogMgrTest, AnExistingLogIsNeverTruncated) {
    { std::ofstream(dataPath + "/ErrorLog.log") << "older entry\n"; }
    LogMgr::Write("new", true, 1);
    EXPECT_EQ(LogText(), "older entry\n2024-03-07 09:05:02::new\n");
}

// The log stays bounded: the entry that would pass the cap moves the log to the one old file
// and starts a new one; the next rotation replaces that old file. Nothing else is kept.
TEST_F(LogMgrTest, AFullLogBecomesTheOneOldFileAndANewLogStarts) {
    const std::string log = dataPath + "/ErrorLog.log";
    const std::string old = log + ".1";
    const std::string entry = "2024-03-07 09:05:02::last\n";
    const std::string filler(LogMgr::MaxLogBytes - entry.size(), 'x');
    { std::ofstream(log, std::ios::binary) << filler; }
    LogMgr::Write("last", true, 1); // exactly at the cap: still fits
    EXPECT_EQ(std::filesystem::file_size(log), LogMgr::MaxLogBytes);
    EXPECT_FALSE(std::filesystem::exists(old));

    LogMgr::Write("over", true, 1);
    EXPECT_EQ(LogText(), "2024-03-07 09:05:02::over\n");
    EXPECT_EQ(std::filesystem::file_size(old), LogMgr::MaxLogBytes);

    { std::ofstream(log, std::ios::binary | std::ios::app) << filler; }
    LogMgr::Write("again", true, 1);
    EXPECT_EQ(LogText(), "2024-03-07 09:05:02::again\n");
    std::ifstream in(old, std::ios::binary);
    std::string start(26, '\0');
    in.read(start.data(), 26);
    EXPECT_EQ(start, "2024-03-07 09:05:02::over\n") << "the older old file was replaced";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataPath), std::filesystem::directory_iterator()), 2);
}

// The log's folder is a copy of the game's data folder: setting the one through UseDataFolder
// moves the other with it, so a game that changes folders never logs into the old one.
TEST_F(LogMgrTest, TheLogMovesWithTheGamesDataFolder) {
    GameState game;
    const std::string moved = dataPath + "/Moved";
    std::filesystem::create_directories(moved);
    ClsGameCom::UseDataFolder(game, moved);
    EXPECT_EQ(game.G_RootPAthpersistentDataPath, moved);
    EXPECT_EQ(LogMgr::Current().dataFolder, moved);

    LogMgr::Write("after the move", true, 1);
    EXPECT_EQ(LogText(), "") << "nothing lands in the old folder";
    std::ifstream in(moved + "/ErrorLog.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "2024-03-07 09:05:02::after the move\n");
}

TEST_F(LogMgrTest, OwnFailureGoesToTheDebugOutputOnlyEvenWithDebuggingOff) {
    LogMgr::SetEcho(false, 3);

    LogMgr::SetDataFolder(""); // not set yet
    LogMgr::Write("lost", true, 1);
    ASSERT_EQ(Debug().size(), 1U);
    EXPECT_EQ(Debug()[0], "LogMgr::ShowLog Error=the data directory is not set");

    Debug().clear();
    const std::string file = dataPath + "/plain-file";
    { std::ofstream(file) << "x"; }
    LogMgr::SetDataFolder(file + "/Data"); // a folder that cannot exist, even for root
    LogMgr::Write("lost too", true, 1);
    ASSERT_EQ(Debug().size(), 1U);
    EXPECT_EQ(Debug()[0].rfind("LogMgr::ShowLog Error=", 0), 0U) << Debug()[0];
    EXPECT_NE(Debug()[0].find("ErrorLog.log"), std::string::npos) << Debug()[0];
}

TEST_F(LogMgrTest, GuardedRoutinesWriteOneLineWithTheirPrefix) {
    const bool completed = Guarded("ClsDemo::Run Error=", [] { throw std::runtime_error("boom"); });
    EXPECT_FALSE(completed);
    EXPECT_EQ(LogText(), "2024-03-07 09:05:02::ClsDemo::Run Error=boom\n");
}

// The Sequence form: the first step runs at once, and a failure that an awaited Sequence
// throws after a wait ends the routine at its co_await and is one line with the prefix.
class Stepper : public Component {
public:
    std::vector<std::string> steps;
    Sequence FailsLater() {
        co_await WaitFrame();
        throw std::runtime_error("late boom");
    }
    Sequence Routine() {
        steps.push_back("first");
        co_await FailsLater();
        steps.push_back("after the failure"); // must never run
    }
};

TEST_F(LogMgrTest, AGuardedSequenceLogsTheFailureOfAnyOfItsStepsOnce) {
    Stepper* stepper = nullptr;
    harness.GetEngine().RegisterScene(
        "S", [&](SceneObject& root) { stepper = &root.AddChild("O").AddComponent<Stepper>(); });
    harness.GetEngine().StartScene("S");
    stepper->StartSequence(GuardedSequence("ClsDemo::IERun error=", stepper->Routine()));
    EXPECT_EQ(stepper->steps, std::vector<std::string>{"first"});
    harness.StepFrames(4);
    EXPECT_EQ(stepper->steps, std::vector<std::string>{"first"});
    EXPECT_EQ(LogText(), "2024-03-07 09:05:02::ClsDemo::IERun error=late boom\n");
    EXPECT_EQ(harness.GetEngine().Scheduler().RunningCount(), 0u);
}

TEST_F(LogMgrTest, TheComponentFollowsTheSingleInstanceRuleAndLogsLikeWrite) {
    harness.GetEngine().RegisterScene("S", [](SceneObject& root) {
        root.AddChild("First").AddComponent<LogMgr>();
        root.AddChild("Second").AddComponent<LogMgr>();
    });
    harness.GetEngine().StartScene("S");
    ASSERT_TRUE(LogMgr::instance);
    EXPECT_TRUE(LogMgr::instance.Is(harness.Find("First").GetComponent<LogMgr>()));
    EXPECT_EQ(harness.GetEngine().FindObject("Second"), nullptr); // destroyed
    LogMgr::instance->ShowLog("via instance", true, 1);
    EXPECT_EQ(LogText(), "2024-03-07 09:05:02::via instance\n");
}

TEST(LogMgrWithoutEngine, EchoesToStandardError) {
    LogMgr::Reset();
    testing::internal::CaptureStderr();
    LogMgr::Write("no engine yet", false, 1);
    LogMgr::Write("nor a data directory", true, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "no engine yet\nnor a data directory\nLogMgr::ShowLog Error=the data directory is not set\n");
}

} // namespace
