// The version record's client against a local server: values, faults, time-out and quitting.

#include "platform/net/RealtimeDatabase.h"

#include "platform/net/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What ReadOnce hands back to a test. Both times start at the same instant: startCall ends when
// ReadValueOnce returns to its caller, elapsed when the completion has been received. If the read
// misses its limit, elapsed stays 0 and result keeps its defaults, beside the failure already
// recorded.
struct Outcome {
    RealtimeDatabase::Result result;
    std::chrono::milliseconds elapsed{0};
    std::chrono::milliseconds startCall{0};
};

// Starts a read and waits (here, in the test; the game never does) for its completion.
Outcome ReadOnce(RealtimeDatabase& database, const std::string& path, std::chrono::seconds limit = 10s) {
    // The completion may come from another thread, even after this function has given up and
    // returned, so the lambda shares ownership of the promise instead of referring to a local. A
    // promise can't be copied either; the shared pointer keeps the lambda copyable. The completion
    // must run once only, as a second set_value would throw.
    auto done = std::make_shared<std::promise<RealtimeDatabase::Result>>();
    auto future = done->get_future();
    const auto start = Clock::now();
    database.ReadValueOnce(path, [done](const RealtimeDatabase::Result& r) { done->set_value(r); });
    Outcome outcome;
    // Taken before the wait, so it holds only the cost of starting the read.
    outcome.startCall = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    if (future.wait_for(limit) != std::future_status::ready) {
        // A fatal ASSERT needs a function returning void, so the failure is only recorded here and
        // the caller goes on with the unfinished outcome.
        ADD_FAILURE() << "the read did not complete";
        return outcome;
    }
    outcome.result = future.get();
    outcome.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return outcome;
}

// One server answer and what the client must make of it. The name becomes part of the test's name,
// so it has to be unique and limited to letters, digits and underscores. The value is compared
// only when ok is true; failing rows leave it empty.
struct BodyCase {
    const char* name;
    int status;
    const char* body;
    bool ok;
    const char* value;
};

class RealtimeDatabaseBodies : public ::testing::TestWithParam<BodyCase> {};

// Each row gets its own server and database. A failing row must carry an error text, and failing
// or not, the server must have seen exactly one request, so a bad answer is not asked for again.
TEST_P(RealtimeDatabaseBodies, AnswerBecomesTextOrFailure) {
    const BodyCase& c = GetParam();
    LoopbackHttpServer server;
    server.SetReply(c.status, c.body);
    RealtimeDatabase database(server.Address());
    const Outcome outcome = ReadOnce(database, "TFVersion");
    EXPECT_EQ(outcome.result.ok, c.ok) << outcome.result.error;
    if (c.ok) {
        EXPECT_EQ(outcome.result.value, c.value);
    } else {
        EXPECT_FALSE(outcome.result.error.empty());
    }
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(server.RequestLines().size(), 1u);
    EXPECT_EQ(server.RequestLines()[0], "GET /TFVersion.json HTTP/1.1");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealtimeDatabaseBodies,
    ::testing::Values(
        BodyCase{"version_text", 200, "\"1.2.3\"", true, "1.2.3"},
        BodyCase{"text_with_blanks", 200, " \"1.0.3 \"\n", true, "1.0.3 "}, BodyCase{"number", 200, "10", true, "10"},
        BodyCase{"object", 200, "{\"a\":1}", true, "{\"a\":1}"}, BodyCase{"no_value", 200, "null", false, ""},
        BodyCase{"not_json", 200, "<html>hello</html>", false, ""}, BodyCase{"empty_body", 200, "", false, ""},
        BodyCase{"deep_nesting", 200, "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", false, ""},
        BodyCase{"not_found", 404, "\"1.2.3\"", false, ""}, BodyCase{"server_error", 500, "\"1.2.3\"", false, ""}),
    [](const ::testing::TestParamInfo<BodyCase>& param) { return std::string(param.param.name); });

// The body is 10 * 1024 * 1024 = 10,485,760 bytes. The error must mention the size, so a failure
// for another reason, such as a time-out, does not pass. Only "larger than" is matched, which
// leaves the limit itself free to change below that size.
TEST(RealtimeDatabase, TenMegabyteBodyIsCutOffAtTheLimit) {
    LoopbackHttpServer server;
    server.SetLargeBody(std::size_t{10} * 1024 * 1024);
    RealtimeDatabase database(server.Address());
    const Outcome outcome = ReadOnce(database, "TFVersion");
    EXPECT_FALSE(outcome.result.ok);
    EXPECT_NE(outcome.result.error.find("larger than"), std::string::npos) << outcome.result.error;
}

TEST(RealtimeDatabase, ConnectionRefusedFails) {
    int port = 0;
    {
        // Lives just long enough to learn a usable port number; once the block ends the server is
        // gone and a connection to that port should be refused.
        LoopbackHttpServer closed;
        port = closed.Port();
    }
    RealtimeDatabase database("http://127.0.0.1:" + std::to_string(port));
    const Outcome outcome = ReadOnce(database, "TFVersion");
    EXPECT_FALSE(outcome.result.ok);
    EXPECT_FALSE(outcome.result.error.empty());
}

// The server has a good answer ready, so only the library name in the options can make this read
// fail. The failure must arrive through the completion like a network fault, not as an exception
// at the call, and must name the library.
TEST(RealtimeDatabase, MissingNetworkLibraryFailsTheReadWithTheReason) {
    LoopbackHttpServer server;
    server.SetReply(200, "\"1.2.3\"");
    RealtimeDatabase::Options options;
    options.curlLibrary = "libzoodrop-no-such-curl.so.4";
    RealtimeDatabase database(server.Address(), options);
    const Outcome outcome = ReadOnce(database, "TFVersion");
    EXPECT_FALSE(outcome.result.ok);
    EXPECT_NE(outcome.result.error.find("libzoodrop-no-such-curl.so.4"), std::string::npos) << outcome.result.error;
    // Without the library no request may leave the client.
    EXPECT_TRUE(server.RequestLines().empty());
}

TEST(RealtimeDatabase, SilentServerEndsInTheClientsTimeOutWithoutBlockingTheCaller) {
    LoopbackHttpServer server;
    server.SetNeverAnswer();
    RealtimeDatabase::Options options;
    options.timeout = 400ms;
    RealtimeDatabase database(server.Address(), options);
    const Outcome outcome = ReadOnce(database, "TFVersion");
    EXPECT_LT(outcome.startCall, 50ms) << "starting a read must not wait for the network";
    EXPECT_FALSE(outcome.result.ok);
    // The lower bound shows that the read waited for its 400 ms time-out and did not fail early;
    // 50 ms are left for timer tolerance. The upper bound is wide so that a busy machine does not
    // fail the test.
    EXPECT_GE(outcome.elapsed, 350ms);
    EXPECT_LT(outcome.elapsed, 3000ms);
}

TEST(RealtimeDatabase, QuittingAbandonsARunningReadQuicklyAndSilently) {
    LoopbackHttpServer server;
    server.SetNeverAnswer();
    // Shared with the completion, so the flag outlives whichever of the two lets go last, and
    // atomic because the completion may run on the worker's thread.
    auto completed = std::make_shared<std::atomic<bool>>(false);
    auto database = std::make_unique<RealtimeDatabase>(server.Address());
    database->ReadValueOnce("TFVersion", [completed](const RealtimeDatabase::Result&) { *completed = true; });
    // Let the request reach the server, so that the worker is really waiting on the network.
    for (int i = 0; i < 200 && server.RequestLines().empty(); ++i) {
        // At most 200 naps of 5 ms, about one second, before the test goes on regardless.
        std::this_thread::sleep_for(5ms);
    }
    // If the read had already ended, the destruction below would prove nothing about abandoning
    // one.
    ASSERT_TRUE(database->IsRunning());
    const auto start = Clock::now();
    // Destroying the client is the quit. The server never answers, so the destructor itself has to
    // end the read, and it must do so without calling the completion.
    database.reset();
    EXPECT_LT(Clock::now() - start, 200ms);
    EXPECT_FALSE(*completed);
}

// One client is used for three calls: a finished read, a second that starts normally after it, and
// a third that is refused because the second still hangs. The refusal is a std::logic_error thrown
// at the call, unlike network faults, which go to the completion.
TEST(RealtimeDatabase, SecondReadWhileOneRunsIsRefusedAndALaterOneWorks) {
    LoopbackHttpServer server;
    server.SetReply(200, "\"2.0.0\"");
    RealtimeDatabase database(server.Address());
    EXPECT_EQ(ReadOnce(database, "TFVersion").result.value, "2.0.0");
    server.SetNeverAnswer();
    // A null completion is accepted. This read is still running when the test ends; the database
    // is declared after the server and so is destroyed first.
    database.ReadValueOnce("TFVersion", nullptr);
    EXPECT_THROW(database.ReadValueOnce("TFVersion", nullptr), std::logic_error);
}

TEST(RealtimeDatabase, OnlyHttpsOrTheLoopbackAddressIsUsed) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://zoodrop-db.example", true},
        {"https://zoodrop-db.example/root/", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.0.0.1", true},
        {"http://zoodrop-db.example", false},
        {"http://127.0.0.1.evil.example", false},
        {"http://127.0.0.1@evil.example", false},
        {"http://localhost:8080", false},
        {"ftp://zoodrop-db.example", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RealtimeDatabase::IsAllowedAddress(c.address), c.allowed) << c.address;
    }
    // A refused address fails in the completion, without any traffic.
    RealtimeDatabase database("http://zoodrop-db.example");
    const Outcome outcome = ReadOnce(database, "TFVersion");
    EXPECT_FALSE(outcome.result.ok);
    EXPECT_NE(outcome.result.error.find("refused"), std::string::npos);
}

// Exactly one slash joins the two parts, whether neither or both bring their own. An empty path
// addresses the root as "/.json".
TEST(RealtimeDatabase, ValueUrlJoinsAddressAndPath) {
    EXPECT_EQ(RealtimeDatabase::ValueUrl("https://db.example", "TFVersion"), "https://db.example/TFVersion.json");
    EXPECT_EQ(RealtimeDatabase::ValueUrl("https://db.example/", "/TFVersion"), "https://db.example/TFVersion.json");
    EXPECT_EQ(RealtimeDatabase::ValueUrl("https://db.example", ""), "https://db.example/.json");
}

} // namespace
