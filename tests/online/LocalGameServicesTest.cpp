// The folder-as-cloud client: callback delivery, sign-in, the leaderboard file, saved games with
// conflicts, damaged files, and the leaderboard screen.

#include "online/LocalGameServices.h"

#include "app/OnlineWiring.h"
#include "platform/engine/HeadlessHarness.h"
#include "platform/engine/Label.h"
#include "platform/engine/WidgetBounds.h"
#include "platform/io/Files.h"
#include "platform/net/GameServicesClient.h"
#include "screens/LocalLeaderboardScreen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>

namespace {

namespace fs = std::filesystem;
using Status = GameServicesClient::SavedGameStatus;
using SavedGame = GameServicesClient::SavedGame;

// Creates the missing parent folders and replaces an existing file. The temporary stream closes at
// the end of the statement, so a client can read the text at once.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// All clients of a test share one cloud folder, which is how several players, machines or runs
// meet. The helpers make a request, step two frames and then look at the result, since a callback
// runs in a later frame and only for the installed client. `cloud` is built from `harness` and
// must stay declared after it.
struct LocalGameServicesTest : ::testing::Test {
    HeadlessHarness harness;
    fs::path cloud = harness.DataDirectory() / "Cloud";
    std::vector<std::string> logLines;

    // The empty scene gives the leaderboard screen a place to be shown in.
    void SetUp() override {
        harness.GetEngine().RegisterScene("S", [](SceneObject&) {});
        harness.GetEngine().StartScene("S");
    }
    // Takes out the client, which is reached through static functions, before the harness and the
    // log lines its callbacks use are destroyed.
    void TearDown() override { GameServicesClient::Uninstall(); }

    // Builds a client without installing or signing it in, so its callbacks do not run yet. The
    // player chooses the folder below "players", and the device names the version file, as in
    // laptop.json.
    std::shared_ptr<LocalGameServices> Make(const std::string& player = "alice", const std::string& device = "pc1") {
        LocalGameServices::Settings settings;
        settings.cloudDirectory = cloud.string();
        settings.playerName = player;
        settings.deviceName = device;
        settings.leaderboardId = "zoodrop_top_score";
        settings.log = [this](const std::string& line) { logLines.push_back(line); };
        settings.showLeaderboard = OnlineWiring::LeaderboardScreen();
        auto client = std::make_shared<LocalGameServices>(settings);
        // Saved games must be switched on before Initialize, or opening one throws.
        client->Configure({.savedGamesEnabled = true});
        client->Initialize(true);
        client->Activate();
        return client;
    }
    // Installs the client so that the frame loop delivers its callbacks.
    std::shared_ptr<LocalGameServices> Install(std::shared_ptr<LocalGameServices> client) {
        GameServicesClient::Install(harness.GetEngine(), client);
        return client;
    }
    // Several clients stand for several runs or machines; the one in use gets the pump.
    void Use(const std::shared_ptr<LocalGameServices>& client) {
        // The address tells whether this very client is installed, and then nothing is done.
        // IsInstalled comes first, so that Installed is not asked when there is none.
        if (!GameServicesClient::IsInstalled() || &GameServicesClient::Installed() != client.get()) {
            Install(client);
        }
    }
    std::shared_ptr<LocalGameServices> SignedIn(const std::string& player = "alice",
                                                const std::string& device = "pc1") {
        auto client = Install(Make(player, device));
        // Stays false both when sign-in fails and when no callback comes, so the one check covers
        // both.
        bool done = false;
        client->Authenticate([&](bool ok, const std::string&) { done = ok; });
        harness.StepFrames(2);
        EXPECT_TRUE(done);
        return client;
    }
    SavedGame Open(const std::shared_ptr<LocalGameServices>& client, const std::string& name,
                   Status expected = Status::Success) {
        SavedGame result;
        // Counting the calls catches a callback that never comes as well as one that comes twice.
        // On an expected failure the result is whatever game came with the error, and callers
        // ignore it.
        int calls = 0;
        Use(client);
        client->OpenWithAutomaticConflictResolution(name, GameServicesClient::DataSource::ReadCacheOrNetwork,
                                                    GameServicesClient::ConflictResolution::UseLongestPlaytime,
                                                    [&](Status s, const SavedGame& g) {
                                                        ++calls;
                                                        EXPECT_EQ(s, expected) << name;
                                                        result = g;
                                                    });
        harness.StepFrames(2);
        EXPECT_EQ(calls, 1);
        return result;
    }
    // Checks the status inside the callback. The count makes sure that the callback, and with it
    // the check, really ran.
    void Commit(const std::shared_ptr<LocalGameServices>& client, const SavedGame& game, const std::string& text,
                std::int64_t playedMs, Status expected = Status::Success) {
        int calls = 0;
        Use(client);
        client->CommitUpdate(game,
                             {.description = "Saved game at test", .playedTime = std::chrono::milliseconds(playedMs)},
                             Bytes(text), [&](Status s, const SavedGame&) {
                                 ++calls;
                                 EXPECT_EQ(s, expected);
                             });
        harness.StepFrames(2);
        EXPECT_EQ(calls, 1);
    }
    // An empty text may mean a saved game without data, so the callback's own status check is what
    // tells a failed read apart.
    std::string Read(const std::shared_ptr<LocalGameServices>& client, const SavedGame& game) {
        std::string text;
        Use(client);
        client->ReadBinaryData(game, [&](Status s, const std::vector<std::uint8_t>& data) {
            EXPECT_EQ(s, Status::Success);
            text.assign(data.begin(), data.end());
        });
        harness.StepFrames(2);
        return text;
    }
    // Returns an empty list both for an empty board and when no callback came. Tests that expect
    // entries therefore check the size.
    std::vector<GameServicesClient::ScoreEntry> Scores(const std::shared_ptr<LocalGameServices>& client) {
        std::vector<GameServicesClient::ScoreEntry> out;
        Use(client);
        client->LoadScores("zoodrop_top_score", [&](const auto& entries) { out = entries; });
        harness.StepFrames(2);
        return out;
    }
    // False stands for a refused report and for a missing answer alike.
    bool Report(const std::shared_ptr<LocalGameServices>& client, std::int64_t score) {
        bool ok = false;
        Use(client);
        client->ReportScore(score, "zoodrop_top_score", [&](bool success) { ok = success; });
        harness.StepFrames(2);
        return ok;
    }
};

TEST_F(LocalGameServicesTest, CallbacksRunOnceInALaterFrameThroughThePump) {
    auto client = Install(Make());
    int calls = 0;
    std::uint64_t frame = 0;
    client->Authenticate([&](bool ok, const std::string& error) {
        EXPECT_TRUE(ok) << error;
        ++calls;
        frame = harness.GetEngine().FrameCount();
    });
    // No frame has been stepped since the request, so this is the frame it was made in, and the
    // callback must see a higher number.
    const std::uint64_t asked = harness.GetEngine().FrameCount();
    EXPECT_EQ(calls, 0) << "never inside the request";
    // More frames than needed, so that a callback left in the queue would run a second time and
    // show in the count.
    harness.StepFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(frame, asked);
    EXPECT_TRUE(client->IsAuthenticated());
    EXPECT_EQ(client->GetLocalPlayer().userName, "alice");
    EXPECT_TRUE(fs::exists(cloud / "players" / "alice" / "profile.json"));
    // Installing another client replaces the pump: the old one's callbacks are no longer run.
    auto other = Install(Make("bob"));
    int otherCalls = 0;
    other->AuthenticateSimple([&](bool) { ++otherCalls; });
    harness.StepFrames(3);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(&GameServicesClient::Installed(), other.get());
}

TEST_F(LocalGameServicesTest, SignInFailsWithTheSystemMessageWhenTheCloudFolderIsUnusable) {
    // A plain file takes the folder's path, so the client cannot create its folders below it.
    WriteText(cloud, "a file where the folder should be");
    auto client = Install(Make());
    bool called = false;
    client->Authenticate([&](bool ok, const std::string& error) {
        // Without this flag the checks inside the callback would pass unseen if it never ran.
        called = true;
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
    });
    harness.StepFrames(2);
    EXPECT_TRUE(called);
    EXPECT_FALSE(client->IsAuthenticated());
    EXPECT_FALSE(client->GetLocalPlayer().authenticated);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(LocalGameServicesTest, PlayerNameComesFromTheSystemUnlessChosen) {
    const char* saved = std::getenv("USER");
    // Copied at once, because setenv may invalidate the pointer that getenv returned. After that
    // the pointer is only compared with null.
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("USER", "desk\ttop-user", 1);
    EXPECT_EQ(LocalGameServices::OperatingSystemPlayerName(), "desktop-user") << "control characters dropped";
    // An empty player name in the settings makes the client take the system's.
    auto client = SignedIn("");
    EXPECT_EQ(client->GetLocalPlayer().userName, "desktop-user");
    // The environment belongs to the whole test process, so the old state is put back. A variable
    // that was not set is removed again instead of being set to an empty value.
    if (saved != nullptr) {
        ::setenv("USER", previous.c_str(), 1);
    } else {
        ::unsetenv("USER");
    }
    // Characters with a meaning in paths are written as % and their hex code: the space becomes
    // %20, each slash %2F and each dot %2E. The result is one plain file name, so ".." cannot lead
    // out of a folder.
    EXPECT_EQ(LocalGameServices::SafeId("a b/../c"), "a%20b%2F%2E%2E%2Fc");
    // An empty name would give no file name at all, so a fixed one takes its place.
    EXPECT_EQ(LocalGameServices::SafeId(""), "Player");
}

TEST_F(LocalGameServicesTest, LeaderboardKeepsEachPlayersBestAndRanksThem) {
    auto alice = SignedIn("alice");
    EXPECT_TRUE(Report(alice, 1200));
    // A lower score is accepted with true, but the stored best stays 1200, as the list below
    // shows.
    EXPECT_TRUE(Report(alice, 900));
    auto bob = SignedIn("bob");
    EXPECT_TRUE(Report(bob, 1500));
    // Bob's client reads the same folder, so he sees Alice's score too. Ranks start at 1 with the
    // highest score, here 1500 before 1200.
    const auto entries = Scores(bob);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].userId, "bob");
    EXPECT_EQ(entries[0].rank, 1);
    EXPECT_EQ(entries[1].userId, "alice");
    EXPECT_EQ(entries[1].formattedValue, "1200");
    EXPECT_EQ(entries[1].rank, 2);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(LocalGameServicesTest, SignedOutPlayerNeitherReportsNorLoads) {
    auto client = SignedIn();
    // Puts a score on the board first, so the empty list after signing out comes from the missing
    // sign-in and not from an empty board.
    EXPECT_TRUE(Report(client, 50));
    client->SignOut();
    EXPECT_FALSE(Report(client, 5000));
    EXPECT_TRUE(Scores(client).empty());
    EXPECT_EQ(client->GetLocalPlayer().id, "");
}

TEST_F(LocalGameServicesTest, DamagedLeaderboardFilesGiveOneLineAndAFallback) {
    struct Case {
        const char* name;
        std::string content;
        // How many entries can still be used from the damaged file. Zero means the file as a whole
        // is refused.
        std::size_t usableEntries;
    };
    // In bad_entries only z counts: x has a number as its name, y a score that is not whole, and w
    // is no object. The huge file would be a valid empty object, since JSON allows leading spaces,
    // so only its size can be the reason to refuse it.
    const Case cases[] = {
        {"not_json", "{ this is not json", 0},
        {"array", "[1, 2, 3]", 0},
        {"deep", std::string(500, '[') + std::string(500, ']'), 0},
        {"bad_entries",
         R"({"x": {"name": 5, "score": 1}, "y": {"name": "Y", "score": 2.5}, "z": {"name": "Z", "score": 7}, "w": 3})",
         1},
        {"huge", std::string(LocalGameServices::MaxLeaderboardBytes + 10, ' ') + "{}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder. Otherwise the .bad file set aside in one case
        // would satisfy the check in the next.
        fs::remove_all(cloud);
        logLines.clear();
        auto client = SignedIn();
        const fs::path board = cloud / "leaderboards" / "zoodrop_top_score.json";
        WriteText(board, c.content);
        EXPECT_EQ(Scores(client).size(), c.usableEntries);
        // One line per file, not per entry: bad_entries has three bad ones and still logs once.
        EXPECT_EQ(logLines.size(), 1u);
        // Reporting afterwards still works, keeping what was usable and the damaged file aside.
        EXPECT_TRUE(Report(client, 10));
        const auto after = Scores(client);
        // The player's new score joins what was usable, so bad_entries ends with two entries and
        // the other cases with one.
        EXPECT_EQ(after.size(), c.usableEntries + 1);
        // The file set aside is checked only where nothing could be used from it.
        if (c.usableEntries == 0) {
            EXPECT_TRUE(fs::exists(board.string() + ".bad"));
        }
    }
}

TEST_F(LocalGameServicesTest, SavedGameRoundTripWithMetadataAcrossClients) {
    auto client = SignedIn();
    // Opening a name that was never saved succeeds and gives a handle for the first commit.
    SavedGame game = Open(client, "RgSz5lPeRhu8Lkv3ouNx5S01.icfg");
    EXPECT_EQ(Read(client, game), "") << "a new saved game is empty";
    Commit(client, game, R"({"Score":12.0})", 4321);
    // Another run of the game (a new client) sees what was committed.
    auto later = SignedIn();
    SavedGame reopened = Open(later, "RgSz5lPeRhu8Lkv3ouNx5S01.icfg");
    EXPECT_EQ(reopened.description, "Saved game at test");
    EXPECT_EQ(reopened.totalTimePlayed.count(), 4321);
    EXPECT_EQ(Read(later, reopened), R"({"Score":12.0})");
    // Other players keep their own saved games.
    auto bob = SignedIn("bob");
    // Same name, other player: saved games lie below each player's own folder, so Bob starts with
    // an empty one.
    EXPECT_EQ(Read(bob, Open(bob, "RgSz5lPeRhu8Lkv3ouNx5S01.icfg")), "");
}

TEST_F(LocalGameServicesTest, ConflictBetweenMachinesKeepsTheLongestPlayedVersion) {
    const std::string name = "LcP5GkPse7db8mSgKct7h.icfg";
    auto laptop = SignedIn("alice", "laptop");
    // Both machines open the game before either commits. Neither has seen the other's version, so
    // neither commit may replace it.
    SavedGame a = Open(laptop, name);
    auto desktop = SignedIn("alice", "desktop");
    SavedGame b = Open(desktop, name);
    // Both machines wrote while the folder was not synced: two versions of one saved game.
    Commit(laptop, a, "laptop", 9000);
    Commit(desktop, b, "desktop", 5000);
    const fs::path versions = cloud / "players" / "alice" / "saves" / name;
    // Each device writes a file of its own, so two machines never overwrite each other while the
    // folder is not synced.
    EXPECT_TRUE(fs::exists(versions / "laptop.json"));
    EXPECT_TRUE(fs::exists(versions / "desktop.json"));

    SavedGame resolved = Open(desktop, name);
    // The laptop's 9000 ms beat the desktop's 5000, although the desktop committed last and is the
    // one opening.
    EXPECT_EQ(resolved.totalTimePlayed.count(), 9000);
    EXPECT_EQ(Read(desktop, resolved), "laptop");
    // The next commit settles the conflict: one version left.
    Commit(desktop, resolved, "desktop again", 100);
    EXPECT_FALSE(fs::exists(versions / "laptop.json"));
    EXPECT_EQ(Read(laptop, Open(laptop, name)), "desktop again");
}

TEST_F(LocalGameServicesTest, DamagedVersionFilesAreSkippedWithALine) {
    const std::string name = "Iop4RswS7XcBzq8Bmkd9Mgf.icfg";
    auto client = SignedIn();
    // The good version has only 10 ms of play. The second broken one claims 99999 and would win by
    // playtime if its data, which is not base64, were not checked first.
    Commit(client, Open(client, name), "good", 10);
    const fs::path versions = cloud / "players" / "alice" / "saves" / name;
    WriteText(versions / "broken1.json", "not json at all");
    WriteText(versions / "broken2.json", R"({"description":"x","playedTimeMs":99999,"savedAtMs":1,"data":"@@@="})");
    WriteText(versions / "broken3.json", R"({"description":"x","playedTimeMs":"long","savedAtMs":1,"data":""})");
    WriteText(versions / "huge.json", std::string(LocalGameServices::MaxVersionFileBytes + 1, ' '));
    // Drops earlier lines, so the four counted below are one for each damaged file, and the read
    // that follows the open adds none.
    logLines.clear();
    EXPECT_EQ(Read(client, Open(client, name)), "good");
    EXPECT_EQ(logLines.size(), 4u);
}

// A saved game that is there but cannot be read is answered with an error and one line per
// unreadable version, never as a new, empty game (which a load would take as "never saved").
TEST_F(LocalGameServicesTest, AnUnreadableSavedGameIsAnErrorNotAnEmptyOne) {
    const std::string name = "RgSz5lPeRhu8Lkv3ouNx5S04.icfg";
    const fs::path versions = cloud / "players" / "alice" / "saves" / name;
    struct Case {
        const char* name;
        // Run later, once per round, because the folders are deleted and made again before each
        // case.
        std::function<void()> plant;
        // Two lines are expected where a version file is at fault, and one where the game's folder
        // itself is.
        std::size_t lines;
    };
    // Some of these would hang a plain read: /dev/zero never ends, and opening a pipe waits for a
    // writer. The client has to refuse whatever is not a regular file before reading it. The
    // planted name pc2.json differs from this client's own device, pc1.
    const Case cases[] = {
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", versions / "pc2.json"); }, 2},
        {"link loop", [&] { fs::create_symlink(versions / "pc2.json", versions / "pc2.json"); }, 2},
        {"pipe", [&] { ASSERT_EQ(::mkfifo((versions / "pc2.json").c_str(), 0600), 0); }, 2},
        {"folder", [&] { fs::create_directories(versions / "pc2.json"); }, 2},
        {"empty data",
         [&] { WriteText(versions / "pc2.json", R"({"description":"x","playedTimeMs":1,"savedAtMs":1,"data":""})"); },
         2},
        {"malformed JSON", [&] { WriteText(versions / "pc2.json", R"({"description":"x", "playedTimeMs")"); }, 2},
        {"the game's folder is a file",
         [&] {
             // The folder made for this round must go first, as a file cannot take its place while
             // it exists.
             fs::remove_all(versions);
             WriteText(versions, "x");
         },
         1},
        {"the game's folder is a link",
         [&] {
             fs::remove_all(versions);
             fs::create_directories(cloud / "elsewhere");
             // The link leads to an existing, empty folder. Following it would find no versions
             // and make the game look like a new one.
             fs::create_symlink(cloud / "elsewhere", versions);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cloud);
        // The order matters: folders first, then sign-in, then the damage, and the log cleared
        // last so that only the lines of the open are counted.
        fs::create_directories(versions);
        auto client = SignedIn();
        c.plant();
        logLines.clear();
        Open(client, name, Status::InternalError);
        EXPECT_EQ(logLines.size(), c.lines);
    }
}

// The save of a saved game goes only into the cloud folder's own folders: one whose folder was
// replaced by a link to a folder elsewhere is refused, and nothing is written there.
TEST_F(LocalGameServicesTest, ASaveDoesNotFollowALinkedFolder) {
    const std::string name = "RgSz5lPeRhu8Lkv3ouNx5S01.icfg";
    auto client = SignedIn();
    // Opened while the path is still sound, so the commit has a valid handle and can only fail
    // because of the link.
    SavedGame game = Open(client, name);
    const fs::path outside = harness.DataDirectory() / "outside";
    fs::create_directories(outside);
    // This works only because opening a new game has not yet created the "saves" folder. If it
    // had, creating the link would throw.
    fs::create_symlink(outside, cloud / "players" / "alice" / "saves");
    logLines.clear();
    Commit(client, game, "x", 1, Status::InternalError);
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(LocalGameServicesTest, SavedGameRequestsThatCannotBeServed) {
    auto unconfigured =
        std::make_shared<LocalGameServices>(LocalGameServices::Settings{cloud.string(), "alice", "pc", "", {}, {}});
    Install(unconfigured);
    // Configure was not called, so saved games are off. That is a mistake in the calling code and
    // is thrown at once instead of being answered through the callback, so the null callback is
    // not needed.
    unconfigured->Initialize(false);
    EXPECT_THROW(unconfigured->OpenWithAutomaticConflictResolution(
                     "x", GameServicesClient::DataSource::ReadCacheOrNetwork,
                     GameServicesClient::ConflictResolution::UseLongestPlaytime, nullptr),
                 std::logic_error);

    // Made but not signed in. This is a state the player can be in, so it is answered with a
    // status and not thrown.
    auto signedOut = Install(Make());
    Open(signedOut, "RgSz5lPeRhu8Lkv3ouNx5S01.icfg", Status::AuthenticationError);

    auto client = SignedIn();
    // The name becomes part of a path, so one that leads upwards is refused, and so is an empty
    // one.
    Open(client, "../outside", Status::BadInputError);
    Open(client, "", Status::BadInputError);
    // The handle 12345 did not come from an open of this client, so there is no opened game to
    // commit to.
    SavedGame stale{"RgSz5lPeRhu8Lkv3ouNx5S01.icfg", "", {}, 12345};
    Commit(client, stale, "x", 1, Status::BadInputError);
    SavedGame game = Open(client, "RgSz5lPeRhu8Lkv3ouNx5S01.icfg");
    // One byte over the limit, on a properly opened game, so the size is the only reason left for
    // the refusal.
    Commit(client, game, std::string(LocalGameServices::MaxSavedGameBytes + 1, 'x'), 1, Status::BadInputError);
    EXPECT_FALSE(fs::exists(cloud / "outside"));
}

TEST_F(LocalGameServicesTest, LeaderboardScreenListsRanksAndMarksThePlayer) {
    // Twelve players with 1000 to 12000 points. p12 leads, and Alice's 5 points put her in place
    // 13.
    for (int i = 1; i <= 12; ++i) {
        auto other = SignedIn("p" + std::to_string(i));
        Report(other, std::int64_t{1000} * i);
    }
    auto client = SignedIn("alice");
    Report(client, 5); // last place, below the shown rows
    client->ShowLeaderboardUI();
    // Looked up without stepping a frame: the screen is built within the call that shows it.
    SceneObject& screen = harness.Find(LocalLeaderboardScreen::ObjectName);
    EXPECT_EQ(screen.FindOrThrow("Row1").FindOrThrow("Name").GetComponent<Label>()->text, "p12");
    EXPECT_EQ(screen.FindOrThrow("Row1").FindOrThrow("Score").GetComponent<Label>()->text, "12,000");
    // The list stops at ten rows. A player below them gets the extra RowMine with the true rank.
    EXPECT_EQ(screen.Find("Row11"), nullptr);
    SceneObject& mine = screen.FindOrThrow("RowMine");
    EXPECT_EQ(mine.FindOrThrow("Rank").GetComponent<Label>()->text, "13");
    // The mark stands only in the player's own row, so Row1, which belongs to p12, must not have
    // it.
    EXPECT_NE(mine.Find("Mine"), nullptr);
    EXPECT_EQ(screen.FindOrThrow("Row1").Find("Mine"), nullptr);
    harness.StepFrames(2);
    EXPECT_TRUE(harness.TapObject("BtnClose"));
    // Closing takes effect by the next frame, so the screen is looked for only after one.
    harness.StepFrames(1);
    EXPECT_EQ(harness.GetEngine().FindObject(LocalLeaderboardScreen::ObjectName), nullptr);
}

// Drawn by the game at any screen size: smaller screens get the whole card scaled down.
TEST(LocalLeaderboardScreen, StaysOnScreenAtEachWidth) {
    // All three sizes have the same 9:16 shape, so a card that fits the largest must fit the
    // others once it is scaled as a whole.
    for (const Vec2 size : {Vec2{1440, 2560}, Vec2{1080, 1920}, Vec2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(size.x));
        HeadlessHarness harness(size);
        harness.GetEngine().RegisterScene("S", [](SceneObject&) {});
        harness.GetEngine().StartScene("S");
        std::vector<GameServicesClient::ScoreEntry> entries(12);
        // Entry i gets rank i + 1 and 1000 points less than the one before, from 100000 down to
        // 89000, so the list is already in rank order.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i].rank = static_cast<int>(i + 1);
            entries[i].userId = "p" + std::to_string(i);
            entries[i].userName = "Player " + std::to_string(i);
            entries[i].value = 100000 - 1000 * static_cast<std::int64_t>(i);
        }
        // The player is the twelfth entry, below the ten listed rows, so the card has to make room
        // for the player's own row as well.
        SceneObject& screen = LocalLeaderboardScreen::Show(harness.GetEngine(), entries, "p11", false);
        const int checked = WidgetBounds::ExpectInside(screen.FindOrThrow("Card"), size);
        // The check of positions would also pass on a card with nothing in it. The count proves
        // that it looked at the rows and their labels.
        EXPECT_GT(checked, 30);
    }
}

TEST(LocalLeaderboardScreen, DisplayForms) {
    EXPECT_EQ(LocalLeaderboardScreen::GroupDigits(0), "0");
    EXPECT_EQ(LocalLeaderboardScreen::GroupDigits(999), "999");
    EXPECT_EQ(LocalLeaderboardScreen::GroupDigits(1234567), "1,234,567");
    EXPECT_EQ(LocalLeaderboardScreen::GroupDigits(-1234), "-1,234");
    // The smallest value has no positive counterpart in 64 bits, so the sign cannot be handled by
    // simply negating the number.
    EXPECT_EQ(LocalLeaderboardScreen::GroupDigits(std::numeric_limits<std::int64_t>::min()),
              "-9,223,372,036,854,775,808");
    // The length counts characters, not bytes. Each of these takes three bytes in UTF-8, so a cut
    // after three bytes would leave one character instead of three. The ellipsis is added on top
    // of the three.
    EXPECT_EQ(LocalLeaderboardScreen::Shorten("김철수김철수", 3), "김철수…");
    // A text of exactly the allowed length stays whole and gets no ellipsis.
    EXPECT_EQ(LocalLeaderboardScreen::Shorten("abc", 3), "abc");
}

} // namespace
