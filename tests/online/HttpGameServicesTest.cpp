// The game server's client against the API served in memory on 127.0.0.1: the device account and
// its private file, silent sign-in in the next run, scores kept while the server is away and sent
// once, a session that ended, the three boards with the player's own row, the display name,
// transfer codes linking a second device, and saved games across the two.

#include "online/HttpGameServices.h"

#include "app/OnlineWiring.h"
#include "online/CloudFolderFormat.h"
#include "online/FakeGameServer.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Label.h"
#include "platform/io/Files.h"
#include "platform/net/HttpClient.h"
#include "rules/BestGameFile.h"
#include "rules/BoardRules.h"
#include "rules/Replay.h"
#include "screens/LocalLeaderboardScreen.h"
#include "state/SaveFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Status = GameServicesClient::SavedGameStatus;
using SavedGame = GameServicesClient::SavedGame;
using Resolution = GameServicesClient::ConflictResolution;
// The clients report under this id and the checks read the fake server's board by it, so one
// constant keeps both on the same board.
constexpr const char* Board = "zoodrop_top_score";

// Reads the file whole as bytes. A file that cannot be opened gives an empty string, so a check
// that some text is absent also holds when the file is gone.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Answers arrive on another thread and their callbacks run in engine frames, so each helper starts
// a request and then steps frames until its callback has filled a local variable. The callbacks
// hold references to those locals, which is why a helper waits before it returns.
struct HttpGameServicesTest : ::testing::Test {
    FakeGameServer server;
    HeadlessHarness harness;
    std::vector<std::string> logLines;
    std::vector<LeaderboardView> shown;

    // The empty scene gives the engine a root under which the leaderboard screen can be shown and
    // found.
    void SetUp() override {
        harness.GetEngine().RegisterScene("S", [](SceneObject&) {});
        harness.GetEngine().StartScene("S");
    }
    // The installed client is reached through static functions and its callbacks write to this
    // fixture, so it is taken out while the harness, the server and the vectors still exist.
    void TearDown() override { GameServicesClient::Uninstall(); }

    // One run of the game on one device (`folder` is its data folder), installed so that the
    // frame loop takes its answers.
    std::shared_ptr<HttpGameServices> Run(const fs::path& folder, const std::string& displayName = {},
                                          const std::string& saves = {}) {
        // With `saves` empty no replay source is set. Otherwise the path is captured by value,
        // because the function is called long after this one has returned, and the best-game file
        // is opened again for each score asked about.
        HttpGameServices::Settings settings;
        if (!saves.empty()) {
            settings.replayFor = [saves](std::int64_t score) { return BestGameFile(saves).ReplayFor(score); };
        }
        settings.serverUrl = server.Address();
        settings.dataDirectory = folder.string();
        settings.displayName = displayName;
        settings.deviceName = "test";
        settings.leaderboardId = Board;
        settings.log = [this](const std::string& line) { logLines.push_back(line); };
        // Records the view for the tests and then shows the real screen, so a test can check both
        // the data and the labels made from it.
        settings.showLeaderboard = [this](Engine& engine, const LeaderboardView& view) {
            shown.push_back(view);
            LocalLeaderboardScreen::Show(engine, view);
        };
        // Shorter than the 5 s that Until waits, so a request that times out can still answer with
        // its failure before the test gives up.
        settings.http.timeout = std::chrono::milliseconds(3000);
        auto client = std::make_shared<HttpGameServices>(settings);
        // The tests rely on what follows Activate: a device with a stored account is signed in
        // without a call to Authenticate, while a new device stays signed out.
        GameServicesClient::Install(harness.GetEngine(), client);
        client->Configure({.savedGamesEnabled = true});
        client->Initialize(true);
        client->Activate();
        return client;
    }
    // The same name in two runs stands for the same device, which finds its account file and
    // unsent scores again. Another name is another device.
    fs::path Device(const std::string& name) { return harness.DataDirectory() / name; }

    // Frames until `done` holds (the answers come from another thread), at most 5 s.
    bool Until(const std::function<bool()>& done) {
        // The steady clock keeps the limit at 5 s even if the system time is changed during the
        // wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            // The frame runs callbacks that are ready, and the short sleep leaves the network
            // thread time to bring the next answer.
            harness.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Two more frames run what the awaited answer itself has queued, before the test looks at
        // the results. On a timeout they are skipped.
        harness.StepFrames(2);
        return true;
    }
    // Both conditions are needed: an answer may have arrived, so that nothing is waited for, while
    // its callback is still queued for a frame.
    void Settle(const std::shared_ptr<HttpGameServices>& client) {
        ASSERT_TRUE(Until([&] { return !client->IsWaitingForAnswers() && !client->HasPendingCallbacks(); }));
    }
    // For sign-ins that must succeed. ASSERT works only in functions returning void, so the
    // helpers below that return a value use EXPECT instead, and an ASSERT here ends this helper
    // but not the calling test.
    void SignIn(const std::shared_ptr<HttpGameServices>& client) {
        std::optional<bool> ok;
        client->Authenticate([&](bool success, const std::string&) { ok = success; });
        ASSERT_TRUE(Until([&] { return ok.has_value(); }));
        ASSERT_TRUE(*ok);
    }
    // Tells three outcomes apart: true, false and no answer at all. An empty optional equals
    // neither true nor false, so a comparison with either one fails when the callback never came.
    std::optional<bool> Report(const std::shared_ptr<HttpGameServices>& client, std::int64_t score) {
        std::optional<bool> ok;
        client->ReportScore(score, Board, [&](bool success) { ok = success; });
        EXPECT_TRUE(Until([&] { return ok.has_value(); }));
        return ok;
    }
    // Only for opens that must succeed, as the callback itself expects Success. A test of a
    // failing open calls the client directly.
    SavedGame Open(const std::shared_ptr<HttpGameServices>& client, const std::string& name) {
        std::optional<SavedGame> game;
        client->OpenWithAutomaticConflictResolution(name, GameServicesClient::DataSource::ReadNetworkOnly,
                                                    Resolution::UseLongestPlaytime,
                                                    [&](Status status, const SavedGame& g) {
                                                        EXPECT_EQ(status, Status::Success);
                                                        game = g;
                                                    });
        EXPECT_TRUE(Until([&] { return game.has_value(); }));
        return game.value_or(SavedGame{});
    }
    // Returns the status unchecked, so failing commits can use it too. Without an answer it
    // returns InternalError, but the EXPECT on the wait has then already failed the test. The
    // description is "desc " plus the text, so a later open can tell which commit it sees.
    Status Commit(const std::shared_ptr<HttpGameServices>& client, const SavedGame& game, const std::string& text,
                  std::chrono::milliseconds played) {
        std::optional<Status> status;
        client->CommitUpdate(game, {.description = "desc " + text, .playedTime = played},
                             std::vector<std::uint8_t>(text.begin(), text.end()),
                             [&](Status s, const SavedGame&) { status = s; });
        EXPECT_TRUE(Until([&] { return status.has_value(); }));
        return status.value_or(Status::InternalError);
    }
    std::string Read(const std::shared_ptr<HttpGameServices>& client, const SavedGame& game) {
        std::optional<std::string> text;
        client->ReadBinaryData(game, [&](Status s, const std::vector<std::uint8_t>& data) {
            EXPECT_EQ(s, Status::Success);
            text = std::string(data.begin(), data.end());
        });
        EXPECT_TRUE(Until([&] { return text.has_value(); }));
        return text.value_or("");
    }
};

TEST_F(HttpGameServicesTest, FirstSignInCreatesTheAccountAndTheNextRunSignsInSilently) {
    // No account file exists yet, so this run must not create an account by itself. Settle lets
    // any request made at start finish before the zero is checked.
    auto first = Run(Device("phone"));
    EXPECT_FALSE(first->IsAuthenticated()) << "a device without an account waits for the menu's sign-in";
    Settle(first);
    EXPECT_EQ(server.CountRequests("POST /v1/accounts"), 0);
    SignIn(first);
    const std::string id = first->GetLocalPlayer().id;
    EXPECT_EQ(server.AccountCount(), 1U);
    // The default name ends with the id from position 26 on, so an id of 32 characters would give
    // its last six. An id shorter than 26 would make substr throw.
    EXPECT_EQ(first->GetLocalPlayer().userName, "Player-" + id.substr(26));

    const std::string file = first->Store().AccountFile();
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
    // owner and nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600U) << "only the owner reads the device secret";
    const std::string secret = nlohmann::json::parse(ReadText(file)).at("deviceSecret");
    // The secret is taken from the file, so the search is for the very value in use. It must not
    // turn up in a line logged so far.
    for (const std::string& line : logLines) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    first.reset();
    auto second = Run(Device("phone"));
    EXPECT_TRUE(second->IsAuthenticated()) << "the device's account is the player from the start";
    Settle(second);
    EXPECT_EQ(second->GetLocalPlayer().id, id);
    // The counts run over both runs: one account made in the first, and one session opened in
    // each.
    EXPECT_EQ(server.CountRequests("POST /v1/accounts"), 1);
    EXPECT_EQ(server.CountRequests("POST /v1/sessions"), 2);
}

TEST_F(HttpGameServicesTest, AStoredAccountTheServerDoesNotKnowIsForgottenAndAFreshOneMade) {
    auto first = Run(Device("pc"));
    SignIn(first);
    const std::string file = first->Store().AccountFile();
    first.reset();
    auto account = nlohmann::json::parse(ReadText(file));
    // The id stays as it was and only the secret changes, so the server knows the account but
    // refuses this device.
    account["deviceSecret"] = std::string(64, 'f'); // revoked, or another server's
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the next run reads it.
    std::ofstream(file, std::ios::trunc) << account.dump();

    auto second = Run(Device("pc"));
    // A stored account counts as signed in from the start, so the refusal shows only once the
    // server's answer has been handled.
    Settle(second);
    EXPECT_FALSE(second->IsAuthenticated());
    EXPECT_FALSE(fs::exists(file));
    SignIn(second);
    // The first account is still on the server. The refused run only dropped its local file, and
    // the new account came with the explicit sign-in.
    EXPECT_EQ(server.AccountCount(), 2U);
}

TEST_F(HttpGameServicesTest, TheBestScoreCarriesTheReplayOfItsGame) {
    // A finished game in the game log, kept as the best game.
    const fs::path saves = Device("pc") / "Data";
    fs::create_directories(saves);
    BoardRules rules;
    rules.StartNewGame(4242);
    GameLog log;
    // The log needs the seed the rules were started with, since the replay is recorded from the
    // seed and the moves alone.
    log.seed = 4242;
    // Tries the columns in turn, 0 to 4 and round again: n = 7 tries column 2. A full column is
    // passed over without a move, and the loop ends when the rules say the game is over.
    for (std::int32_t n = 0; !rules.IsOver(); ++n) {
        if (rules.ColumnHasRoom(n % 5)) {
            log.moves.push_back({GameLog::Move::Kind::Drop, n % 5, -1, 0});
            rules.Apply(log.moves.back());
        }
    }
    log.score = rules.Record().Score_;
    // The log must be written before KeepFromGameLog, which takes the finished game from it.
    SaveFiles(saves.string()).WriteGameLog(log);
    const Replay game = Replay::Record(log.seed, log.moves);
    ASSERT_TRUE(BestGameFile(saves.string()).KeepFromGameLog(game.score));

    auto client = Run(Device("pc"), {}, saves.string());
    SignIn(client);
    ASSERT_EQ(Report(client, static_cast<std::int64_t>(game.score)), true);
    // The replay travels as base64 inside JSON. Decoding what the server received and comparing it
    // with the recorded game covers the whole way from the saved file to the post.
    const std::vector<std::uint8_t> sent = CloudFolderFormat::Base64Decode(server.LastReplay(Board));
    EXPECT_EQ(Replay::Decode(std::string(sent.begin(), sent.end())), game);
    // A score that is not the kept game's goes without a replay.
    ASSERT_EQ(Report(client, static_cast<std::int64_t>(game.score) + 1), true);
    // One point more beats the first score, so it is posted as well, but no kept game has that
    // score. The server holds the replay of the last post only, so the earlier one is replaced by
    // nothing.
    EXPECT_EQ(server.LastReplay(Board), "");
}

TEST_F(HttpGameServicesTest, AScoreReportedWhileTheServerIsAwayIsKeptAndSentOnceLater) {
    auto client = Run(Device("pc"));
    SignIn(client);
    server.SetUnavailable(true);
    // False means that the server has not accepted the score. The client still keeps it, as the
    // pending count shows.
    EXPECT_EQ(Report(client, 1200), false) << "not taken yet";
    EXPECT_EQ(Report(client, 900), false);
    EXPECT_EQ(client->PendingScores(), 1U) << "the board keeps the best: the lower one adds nothing";
    const std::string outbox = client->Store().OutboxFile();
    // The score must already be on disk, as the next run has only this file to learn it from.
    EXPECT_NE(ReadText(outbox).find("1200"), std::string::npos);
    // Taken now because the client that knows it is dropped before the check.
    const std::string id = client->GetLocalPlayer().id;

    // The next run, with the server back: sent at start without being asked.
    client.reset();
    server.SetUnavailable(false);
    // The failed attempts also reached the server and were counted, so only the difference from
    // here on shows what the next run sends.
    const int postsBefore = server.CountRequests("POST /v1/leaderboards/");
    auto next = Run(Device("pc"));
    ASSERT_TRUE(Until([&] { return next->PendingScores() == 0; }));
    Settle(next);
    EXPECT_EQ(server.BestOf(Board, id), 1200);
    EXPECT_EQ(server.CountRequests("POST /v1/leaderboards/") - postsBefore, 1);
    EXPECT_EQ(ReadText(outbox).find("1200"), std::string::npos);

    next.reset();
    auto third = Run(Device("pc"));
    Settle(third);
    // Extra frames give an unwanted second post a chance to show before the count is compared.
    harness.StepFrames(5);
    EXPECT_EQ(server.CountRequests("POST /v1/leaderboards/") - postsBefore, 1) << "never sent again";
}

TEST_F(HttpGameServicesTest, WithoutTheServerTheFirstSignInFailsWithItsReason) {
    std::string address;
    {
        // The server lives only in this block. Its address stays well formed, but nothing listens
        // there afterwards, so the connection is refused.
        LoopbackHttpServer closed;
        address = closed.Address();
    }
    HttpGameServices::Settings settings;
    settings.serverUrl = address;
    settings.dataDirectory = Device("offline").string();
    settings.log = [this](const std::string& line) { logLines.push_back(line); };
    // Built by hand because Run would point the client at the fixture's working server.
    auto client = std::make_shared<HttpGameServices>(settings);
    GameServicesClient::Install(harness.GetEngine(), client);
    client->Activate();
    std::optional<std::pair<bool, std::string>> signIn;
    client->Authenticate([&](bool ok, const std::string& error) { signIn = {ok, error}; });
    ASSERT_TRUE(Until([&] { return signIn.has_value(); }));
    EXPECT_FALSE(signIn->first) << "no account can be made without the server";
    EXPECT_NE(signIn->second.find("cannot be reached"), std::string::npos) << signIn->second;
}

TEST_F(HttpGameServicesTest, AnEndedSessionSignsInAgainAndTheRequestIsRetriedOnce) {
    auto client = Run(Device("pc"));
    SignIn(client);
    // Accounts and devices stay, and only the tokens go. The post is refused, the client opens a
    // new session with its stored secret and posts again, so the caller sees just one success.
    server.ForgetSessions();
    EXPECT_EQ(Report(client, 500), true);
    EXPECT_EQ(server.BestOf(Board, client->GetLocalPlayer().id), 500);
    EXPECT_EQ(server.CountRequests("POST /v1/sessions"), 2);
    EXPECT_EQ(server.CountRequests("POST /v1/leaderboards/"), 2) << "the refused one and its retry";
}

TEST_F(HttpGameServicesTest, TheLeaderboardShowsThreeBoardsAndThePlayersOwnRowOutsideTheTop) {
    // The rivals score 1000 to 1011. The player's 5 comes after all twelve, which gives rank 13
    // and a row outside the top ten.
    for (int i = 0; i < 12; ++i) {
        server.AddScore(Board, "Rival " + std::to_string(i), 1000 + i);
    }
    auto client = Run(Device("pc"));
    SignIn(client);
    ASSERT_EQ(Report(client, 5), true);
    client->ShowLeaderboardUI();
    ASSERT_TRUE(Until([&] { return !shown.empty(); }));
    const LeaderboardView& view = shown.back();
    ASSERT_EQ(view.boards.size(), 3U);
    // The fake server uses the same scores for the three periods, so the same checks hold for each
    // board.
    for (const auto& board : view.boards) {
        EXPECT_FALSE(board.failed);
        EXPECT_EQ(board.top.size(), 10U);
        ASSERT_TRUE(board.mine.has_value());
        EXPECT_EQ(board.mine->rank, 13);
    }
    SceneObject& screen = harness.GetEngine().SceneRoot().FindOrThrow(LocalLeaderboardScreen::ObjectName);
    EXPECT_EQ(screen.FindOrThrow("RowMine").FindOrThrow("Rank").GetComponent<Label>()->text, "13");
    // The best rival has 1000 + 11, shown with its digits grouped.
    EXPECT_EQ(screen.FindOrThrow("Row1").FindOrThrow("Score").GetComponent<Label>()->text, "1,011");
    EXPECT_NE(screen.Find("TabWeek"), nullptr);
    EXPECT_NE(screen.Find("TabDay"), nullptr);

    // Every score of the board is what the game's own score load sees too.
    std::vector<GameServicesClient::ScoreEntry> loaded;
    bool answered = false;
    client->LoadScores(Board, [&](const std::vector<GameServicesClient::ScoreEntry>& entries) {
        loaded = entries;
        answered = true;
    });
    ASSERT_TRUE(Until([&] { return answered; }));
    // All thirteen entries come back, not just the ten the view lists. The size is asserted first
    // because back() needs a non-empty list, and the last entry is the lowest score.
    ASSERT_EQ(loaded.size(), 13U);
    EXPECT_EQ(loaded.back().userId, client->GetLocalPlayer().id);
    EXPECT_EQ(loaded.back().formattedValue, "5");
}

TEST_F(HttpGameServicesTest, TheServersBoardWithoutAnAnswerSaysSoInsteadOfNoScores) {
    auto client = Run(Device("pc"));
    SignIn(client);
    // Puts a score on the board first, so that a "no scores" message would really be wrong once
    // the server stops answering.
    Report(client, 10);
    server.SetUnavailable(true);
    client->ShowLeaderboardUI();
    ASSERT_TRUE(Until([&] { return !shown.empty(); }));
    for (const auto& board : shown.back().boards) {
        EXPECT_TRUE(board.failed);
    }
    SceneObject& screen = harness.GetEngine().SceneRoot().FindOrThrow(LocalLeaderboardScreen::ObjectName);
    EXPECT_EQ(screen.FindOrThrow("Empty").GetComponent<Label>()->text, "The leaderboard could not be loaded");
}

TEST_F(HttpGameServicesTest, TheDisplayNameIsSetOnTheServerAndABadOneIsRefused) {
    auto client = Run(Device("pc"), "Mina");
    SignIn(client);
    // The name from the settings goes to the server in a request of its own, which may still be
    // under way when sign-in has answered.
    Settle(client);
    EXPECT_EQ(server.DisplayNameOf(client->GetLocalPlayer().id), "Mina");
    EXPECT_EQ(client->GetLocalPlayer().userName, "Mina");

    std::optional<std::pair<bool, std::string>> answer;
    // A name of 30 characters is refused with a text fit for the player, and the name set before
    // must stay.
    client->SetDisplayName(std::string(30, 'x'), [&](bool ok, const std::string& text) { answer = {ok, text}; });
    ASSERT_TRUE(Until([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->first);
    EXPECT_EQ(answer->second, "that name cannot be used");
    EXPECT_EQ(server.DisplayNameOf(client->GetLocalPlayer().id), "Mina");
}

TEST_F(HttpGameServicesTest, ATransferCodeLinksAPhoneThatThenLoadsTheDesktopsSavedGame) {
    auto desktop = Run(Device("desktop"), "Mina");
    SignIn(desktop);
    const SavedGame opened = Open(desktop, "zoodrop");
    EXPECT_EQ(opened.totalTimePlayed.count(), 0) << "a new saved game";
    ASSERT_EQ(Commit(desktop, opened, "desktop game", std::chrono::milliseconds(60000)), Status::Success);
    std::optional<std::string> code;
    // A failure is stored as an empty string, so the wait ends at once and the check for a
    // non-empty code reports it.
    desktop->MakeTransferCode([&](bool ok, const std::string& text) { code = ok ? text : ""; });
    ASSERT_TRUE(Until([&] { return code.has_value(); }));
    ASSERT_FALSE(code->empty());

    // Run installs the phone's client in place of the desktop's, so from here on the frames
    // deliver the phone's answers.
    auto phone = Run(Device("phone"));
    SignIn(phone); // its own account first, as a new player would have
    std::optional<bool> linked;
    phone->RedeemTransferCode(*code, [&](bool ok, const std::string&) { linked = ok; });
    ASSERT_TRUE(Until([&] { return linked.has_value(); }));
    ASSERT_TRUE(*linked);
    // Redeeming moves the phone from its own new account to the desktop's, and so the name and the
    // saved games follow.
    EXPECT_EQ(phone->GetLocalPlayer().id, desktop->GetLocalPlayer().id);
    EXPECT_EQ(phone->GetLocalPlayer().userName, "Mina");
    const SavedGame onPhone = Open(phone, "zoodrop");
    EXPECT_EQ(onPhone.description, "desc desktop game");
    EXPECT_EQ(onPhone.totalTimePlayed, std::chrono::milliseconds(60000));
    EXPECT_EQ(Read(phone, onPhone), "desktop game");

    // The phone's commit replaces the version it opened: one version left, the phone's.
    ASSERT_EQ(Commit(phone, onPhone, "phone game", std::chrono::milliseconds(90000)), Status::Success);
    // The fake server keeps one version per device, so a commit that did not name the version it
    // replaces would leave two here.
    EXPECT_EQ(server.VersionCount(phone->GetLocalPlayer().id, "zoodrop"), 1U);
    // Only the installed client gets its callbacks run, so the desktop must be installed before it
    // is asked, and the phone again afterwards.
    GameServicesClient::Install(harness.GetEngine(), desktop); // the desktop's turn
    EXPECT_EQ(Read(desktop, Open(desktop, "zoodrop")), "phone game");
    GameServicesClient::Install(harness.GetEngine(), phone);

    std::optional<std::pair<bool, std::string>> again;
    phone->RedeemTransferCode(*code, [&](bool ok, const std::string& text) { again = {ok, text}; });
    ASSERT_TRUE(Until([&] { return again.has_value(); }));
    EXPECT_FALSE(again->first) << "a code links once";
}

TEST_F(HttpGameServicesTest, AFailedCommitAnswersWithItsErrorAndRequestsNeedASignedInPlayer) {
    auto client = Run(Device("pc"));
    SignIn(client);
    // Opened while the server works, so the next two failures come from the commits and not from
    // the opening.
    const SavedGame game = Open(client, "zoodrop");
    server.SetFailCommits(true);
    EXPECT_EQ(Commit(client, game, "lost?", std::chrono::milliseconds(1)), Status::InternalError);
    server.SetFailCommits(false);
    server.SetUnavailable(true);
    EXPECT_EQ(Commit(client, game, "lost?", std::chrono::milliseconds(1)), Status::InternalError);
    server.SetUnavailable(false);
    // No open returned the handle 999. The server is answering again by now, so the error comes
    // from the handle alone.
    EXPECT_EQ(Commit(client, SavedGame{"zoodrop", {}, {}, 999}, "x", std::chrono::milliseconds(1)),
              Status::BadInputError)
        << "a game that was not opened";

    // A request from a signed-out player still gets its callback, with an error status, so a
    // caller waiting for it is not left hanging.
    client->SignOut();
    std::optional<Status> status;
    client->OpenWithAutomaticConflictResolution("zoodrop", GameServicesClient::DataSource::ReadNetworkOnly,
                                                Resolution::UseLongestPlaytime,
                                                [&](Status s, const SavedGame&) { status = s; });
    ASSERT_TRUE(Until([&] { return status.has_value(); }));
    EXPECT_EQ(*status, Status::AuthenticationError);
}

TEST(HttpClientAddresses, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
    const std::pair<const char*, bool> cases[] = {
        {"https://games.example/v1", true},
        {"https://games.example:8443", true},
        {"http://127.0.0.1:8080/v1", true},
        {"http://localhost:8080", true},
        {"http://[::1]:8080", true},
        {"http://games.example", false},
        {"http://127.0.0.1.evil.example", false},
        {"http://127.0.0.1@evil.example", false},
        {"https://", false},
        {"https://user@games.example", false},
        {"ftp://127.0.0.1", false},
        {"https://games.example/a b", false},
    };
    for (const auto& [url, allowed] : cases) {
        EXPECT_EQ(HttpClient::IsAllowedUrl(url), allowed) << url;
    }
}

} // namespace
