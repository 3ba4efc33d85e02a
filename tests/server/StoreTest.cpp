// The store on both engines: every behaviour the service relies on, run once on SQLite and once
// on a private PostgreSQL server.

#include "StoreEngines.h"
#include "store/Migrations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// In milliseconds, like the other times in these tests: 24 * 3600 * 1000.
constexpr std::int64_t Day = 86'400'000;
// Wednesday 2027-01-06 12:00 UTC.
constexpr std::int64_t Noon = 1'799'236'800'000;

// Each test runs once per engine. gtest builds a new fixture every time, so a test begins with its
// own migrated database, an empty device map and ids that count from 1.
class StoreTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        database_ = StoreEngines::NewDatabase(GetParam());
        // The skip returns from SetUp, and gtest then leaves out the test body, which would have
        // no store to work on.
        if (database_.empty()) {
            GTEST_SKIP() << GetParam() << " is not installed";
        }
        store_ = StoreEngines::OpenMigrated(database_);
    }

    // Creates an account with one device, notes the device in devices_ and returns the account id.
    // Both ids come from one counter: the first account of a test gets 1 and its device 2, the
    // next account 3 and 4. Ids written out in the tests, such as Id(50), therefore have to stay
    // above what the counter reaches there.
    std::string Account(const std::string& name, const std::string& id = {}) {
        std::string accountId = id.empty() ? Id(++ids_) : id;
        AccountRecord account{accountId, name, Noon};
        DeviceRecord device{Id(++ids_), accountId, "device", "hash", Noon, Noon, false};
        store_->CreateAccount(account, device);
        devices_[accountId] = device.id;
        return accountId;
    }
    // A verified game of the day's seed: it enters every period's board.
    ReportOutcome Report(const std::string& board, const std::string& accountId, std::int64_t score, std::int64_t now,
                         const std::string& replay) {
        return store_->ReportScore({board, accountId, score, now, replay, true, true});
    }
    // Pads with zeros on the left to 32 characters: Id(7) is 31 zeros and a 7. As the lengths are
    // equal, ids sort as text in the order of their numbers.
    static std::string Id(int n) {
        std::string text = std::to_string(n);
        return std::string(32 - text.size(), '0') + text;
    }
    // Takes a new id on each call, so two versions built in one test never share one, even for the
    // same device.
    SaveVersionRecord Version(const std::string& device, std::int64_t played, std::int64_t savedAt,
                              const std::string& data) {
        return SaveVersionRecord{Id(++ids_), device, "desc", played, savedAt, 0, data};
    }

    std::string database_;
    std::unique_ptr<Store> store_;
    // From account id to the id of the device that Account made with it.
    std::map<std::string, std::string> devices_;
    int ids_ = 0;
};

TEST_P(StoreTest, MigrationsApplyOnceAndConcurrently) {
    // The last migration in the list is taken as the newest. SetUp has already migrated, so the
    // next call has nothing to apply and still has to return that version.
    const int latest = Migrations::All().back().version;
    EXPECT_EQ(store_->Migrate(), latest);
    // Several processes starting at once over one database: each change is applied once.
    std::vector<std::thread> starters;
    starters.reserve(4);
    std::atomic<int> failures{0};
    for (int i = 0; i < 4; ++i) {
        // Each thread opens its own store, as a separate process would. Exceptions are counted
        // inside the thread, since one that left the thread function would end the whole program.
        starters.emplace_back([&] {
            try {
                if (SqlStore::Open(database_)->Migrate() != latest) {
                    ++failures;
                }
            } catch (const std::exception&) {
                ++failures;
            }
        });
    }
    for (auto& t : starters) {
        t.join();
    }
    EXPECT_EQ(failures, 0);
}

// The first write wins across connections: the second store offers another value and gets the
// stored one back.
TEST_P(StoreTest, SharedSettingKeepsTheFirstValue) {
    EXPECT_EQ(store_->SharedSetting("token_key", "first"), "first");
    auto other = SqlStore::Open(database_);
    EXPECT_EQ(other->SharedSetting("token_key", "second"), "first");
}

TEST_P(StoreTest, AccountsDevicesAndRevocation) {
    const std::string a = Account("Mina");
    const auto device = store_->FindDevice(devices_[a]);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->accountId, a);
    EXPECT_EQ(device->secretHash, "hash");
    EXPECT_FALSE(device->revoked);
    // The quotes and the SQL in the name must come back unchanged, which they do only if the text
    // is passed as a value and not pasted into a statement.
    store_->SetDisplayName(a, "Mina's \"name\"; DROP TABLE accounts; --");
    EXPECT_EQ(store_->FindAccount(a)->displayName, "Mina's \"name\"; DROP TABLE accounts; --");

    const std::string b = Account("Other");
    // Asked while the device is still linked, so that the wrong account is the only possible
    // reason for the refusal.
    EXPECT_FALSE(store_->RevokeDevice(b, devices_[a], Noon)) << "another account's device";
    EXPECT_TRUE(store_->RevokeDevice(a, devices_[a], Noon));
    EXPECT_FALSE(store_->RevokeDevice(a, devices_[a], Noon)) << "already revoked";
    // A revoked device can still be found by its id, but its account no longer lists it.
    EXPECT_TRUE(store_->FindDevice(devices_[a])->revoked);
    EXPECT_TRUE(store_->ListDevices(a).empty());
    EXPECT_EQ(store_->ListDevices(b).size(), 1U);
}

TEST_P(StoreTest, DeletingAnAccountDeletesEverythingItOwns) {
    const std::string a = Account("Mina");
    const std::string b = Account("Other");
    Report("board", a, 100, Noon, "replay");
    Report("board", b, 50, Noon, "");
    store_->CommitVersion(a, "save", Version(devices_[a], 1, Noon, "data"), {}, 100, 64);
    store_->AddTransferCode("code", a, Noon + Day);

    store_->DeleteAccount(a);
    EXPECT_FALSE(store_->FindAccount(a));
    EXPECT_FALSE(store_->FindDevice(devices_[a]));
    EXPECT_TRUE(store_->ListSaves(a).empty());
    DeviceRecord device{Id(99), "", "", "h", Noon, Noon, false};
    // The code was valid for another day, so NotFound rather than Expired shows that it went with
    // the account.
    EXPECT_EQ(store_->RedeemTransferCode("code", Noon, device), RedeemOutcome::NotFound);
    const BoardKey all{"board", Period::All, 0};
    // The other account's entry has to survive and is now the only one on the board.
    EXPECT_EQ(store_->CountEntries(all), 1);
    EXPECT_EQ(store_->TopEntries(all, 0, 10).at(0).accountId, b);
}

TEST_P(StoreTest, TransferCodesAreSingleUseAndExpire) {
    const std::string a = Account("Mina");
    store_->AddTransferCode("live", a, Noon + 1000);
    // Ends one millisecond before Noon, the time that the redeem calls below pass.
    store_->AddTransferCode("old", a, Noon - 1);
    DeviceRecord device{Id(50), "", "laptop", "h", Noon, Noon, false};
    EXPECT_EQ(store_->RedeemTransferCode("old", Noon, device), RedeemOutcome::Expired);
    EXPECT_EQ(store_->RedeemTransferCode("nope", Noon, device), RedeemOutcome::NotFound);
    EXPECT_EQ(store_->RedeemTransferCode("live", Noon, device), RedeemOutcome::Linked);
    // A successful redeem also fills in the account in the caller's record, which was empty
    // before.
    EXPECT_EQ(device.accountId, a);
    EXPECT_EQ(store_->FindDevice(Id(50))->accountId, a);
    DeviceRecord again{Id(51), "", "", "h", Noon, Noon, false};
    // A used code answers Expired, unlike an unknown one, and the refused device must not be
    // stored.
    EXPECT_EQ(store_->RedeemTransferCode("live", Noon, again), RedeemOutcome::Expired);
    EXPECT_FALSE(store_->FindDevice(Id(51)));
}

TEST_P(StoreTest, ATransferCodeRedeemedAtOnceLinksOneDevice) {
    const std::string a = Account("Mina");
    store_->AddTransferCode("race", a, Noon + 1000);
    std::atomic<int> linked{0};
    std::vector<std::thread> racers;
    racers.reserve(6);
    for (int i = 0; i < 6; ++i) {
        // The index is captured by value, because the loop goes on changing it while the threads
        // run. It gives each racer its own device id, 200 to 205, so a clash of ids cannot be what
        // stops the losers.
        racers.emplace_back([&, i] {
            auto store = SqlStore::Open(database_);
            DeviceRecord device{Id(200 + i), "", "", "h", Noon, Noon, false};
            try {
                if (store->RedeemTransferCode("race", Noon, device) == RedeemOutcome::Linked) {
                    ++linked;
                }
            } catch (const StoreError&) { // NOLINT(bugprone-empty-catch): a busy database refuses, which is fine
            }
        });
    }
    for (auto& t : racers) {
        t.join();
    }
    // Exactly one racer may see Linked; the others get another outcome or a StoreError, and
    // neither is counted.
    EXPECT_EQ(linked, 1);
}

TEST_P(StoreTest, RequestCountsPerWindow) {
    // Counts are kept per key and window, so neither another key nor another window continues this
    // one.
    EXPECT_EQ(store_->CountRequest("k", 1000), 1);
    EXPECT_EQ(store_->CountRequest("k", 1000), 2);
    EXPECT_EQ(store_->CountRequest("other", 1000), 1);
    EXPECT_EQ(store_->CountRequest("k", 2000), 1) << "a new window starts again";
    // Window 2000 lies before 3000 and loses its count, so the next request there gives 1 again
    // and not 2.
    store_->PruneRequestCounts(3000);
    EXPECT_EQ(store_->CountRequest("k", 2000), 1);
}

TEST_P(StoreTest, TheBestScoreCountsInEachPeriod) {
    const std::string a = Account("Mina");
    auto first = Report("board", a, 500, Noon, "");
    EXPECT_TRUE(first.improved);
    auto lower = Report("board", a, 300, Noon + 1, "");
    // A lower score on the same day changes no board, and the outcome reports the standing best of
    // 500, not the 300 just sent.
    EXPECT_FALSE(lower.improved);
    EXPECT_EQ(lower.bestAll, 500);
    // The next day: a lower score leads the new day's board, the week and all time keep 500.
    auto nextDay = Report("board", a, 300, Noon + Day, "");
    // One improved period is enough: only the day's board changed here.
    EXPECT_TRUE(nextDay.improved);
    EXPECT_EQ(nextDay.bestDay, 300);
    EXPECT_EQ(nextDay.bestWeek, 500);
    EXPECT_EQ(nextDay.bestAll, 500);
    // The next Monday starts a new week.
    auto nextWeek = Report("board", a, 200, Noon + 5 * Day, "");
    // Wednesday the 6th plus five days is Monday the 11th, so the 500 belongs to the week before
    // and 200 leads the new one.
    EXPECT_EQ(nextWeek.bestWeek, 200);
    EXPECT_EQ(store_->FindEntry({"board", Period::All, 0}, a)->score, 500);
    EXPECT_EQ(store_->CountEntries({"other-board", Period::All, 0}), 0);
}

TEST_P(StoreTest, UnverifiedAndOtherSeedsStayOffTheDayBoard) {
    const std::string a = Account("Mina");
    const std::string b = Account("Other");
    const BoardKey all{"board", Period::All, 0};
    // A day's board is keyed by the start of its UTC day, whatever the time of the game within
    // that day.
    const BoardKey day{"board", Period::Day, UtcPeriods::Start(Period::Day, Noon)};
    // Unverified, and verified of another seed: all time and the week only.
    const auto unverified = store_->ReportScore({"board", a, 400, Noon, "", false, false});
    EXPECT_TRUE(unverified.improved);
    // No entry on the day's board is reported as a best of 0.
    EXPECT_EQ(unverified.bestDay, 0);
    EXPECT_EQ(store_->ReportScore({"board", b, 300, Noon, "r", true, false}).bestWeek, 300);
    EXPECT_EQ(store_->CountEntries(day), 0);
    EXPECT_FALSE(store_->FindEntry(all, a)->verified);
    EXPECT_TRUE(store_->FindEntry(all, b)->verified);

    // The same score as a verified game of the day replaces the unverified entry and enters the day.
    const auto verified = store_->ReportScore({"board", a, 400, Noon + 1, "replay", true, true});
    EXPECT_TRUE(verified.improved);
    EXPECT_EQ(verified.bestDay, 400);
    const auto entries = store_->TopEntries(all, 0, 10);
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_TRUE(entries[0].verified);
    // The entry also takes over the time of the verified game, although the score is unchanged.
    EXPECT_EQ(entries[0].achievedAt, Noon + 1);
    // Still two: the verified game took the place of the account's earlier entry instead of adding
    // one.
    EXPECT_EQ(store_->CountEntries(all), 2);
    EXPECT_EQ(store_->CountEntries(day), 1);
    // An unverified equal score does not push the verified one out.
    EXPECT_FALSE(store_->ReportScore({"board", a, 400, Noon + 2, "", false, false}).improved);
    EXPECT_TRUE(store_->FindEntry(all, a)->verified);
}

TEST_P(StoreTest, RanksOrderByScoreThenWhoReachedItFirst) {
    // Scores with ties: c and d share 300, d reached it first.
    const std::string a = Account("a");
    const std::string b = Account("b");
    const std::string c = Account("c");
    const std::string d = Account("d");
    const std::string e = Account("e");
    Report("board", a, 100, Noon, "");
    Report("board", b, 900, Noon, "");
    // d was created after c but reports first and with the earlier time, so sorting by id or by
    // creation would give the wrong order here.
    Report("board", d, 300, Noon + 1, "");
    Report("board", c, 300, Noon + 2, "");
    Report("board", e, 50, Noon, "");
    const BoardKey all{"board", Period::All, 0};
    const auto top = store_->TopEntries(all, 0, 10);
    std::vector<std::string> order;
    for (const auto& entry : top) {
        order.push_back(entry.accountId);
        // Compared after the push, so the size is the position counted from 1. Ties do not share a
        // rank: d is 2 and c is 3.
        EXPECT_EQ(entry.rank, static_cast<std::int64_t>(order.size()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{b, d, c, a, e}));
    // An offset of 3 skips b, d and c. Ranks still count from the top of the board, so a is 4 and
    // not 1.
    EXPECT_EQ(store_->TopEntries(all, 3, 10).at(0).accountId, a);
    EXPECT_EQ(store_->TopEntries(all, 3, 10).at(0).rank, 4);
    EXPECT_EQ(store_->CountEntries(all), 5);
    EXPECT_EQ(store_->FindEntry(all, c)->rank, 3);
    EXPECT_EQ(store_->FindEntry(all, e)->rank, 5);
    EXPECT_FALSE(store_->FindEntry(all, Id(999)));

    // One entry above c and one below it.
    const auto around = store_->EntriesAround(all, *store_->FindEntry(all, c), 1, 1);
    ASSERT_EQ(around.size(), 3U);
    EXPECT_EQ(around[0].accountId, d);
    EXPECT_EQ(around[0].rank, 2);
    EXPECT_EQ(around[1].accountId, c);
    EXPECT_EQ(around[2].accountId, a);
    EXPECT_EQ(around[2].rank, 4);
    // Nothing stands above the first entry, so three above and two below give just b, d and c.
    const auto atTop = store_->EntriesAround(all, *store_->FindEntry(all, b), 3, 2);
    ASSERT_EQ(atTop.size(), 3U);
    EXPECT_EQ(atTop[0].accountId, b);
    EXPECT_EQ(atTop[0].rank, 1);
}

TEST_P(StoreTest, RanksAndTotalsStayExactAcrossScoreRanges) {
    // Scores on both sides of range edges (255/256, 511/512, ...), ties, improvements that move
    // an entry to another range, and a deleted account: every rank equals a plain count.
    const std::vector<std::int64_t> scores = {
        0,   1,  255, 256, 256, 257, 511, 512, 513, 1000, 1023, 1024, 65535, 65536, 70000, 70001, 9'007'199'254'740'991,
        300, 300};
    std::vector<std::string> players;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        players.push_back(Account("p" + std::to_string(i)));
        // Each report is a millisecond later than the one before, which gives equal scores a
        // definite order.
        Report("board", players.back(), scores[i], Noon + static_cast<std::int64_t>(i), "");
    }
    Report("board", players[0], 600, Noon + 100, "");  // 0 -> 600
    Report("board", players[9], 1023, Noon + 101, ""); // 1000 -> a tie with 1023, later
    // Removes the entry with 257, so the accounts ranked below it must each move up by one.
    store_->DeleteAccount(players[5]);
    const BoardKey all{"board", Period::All, 0};
    // The limit of 100 is above the 18 entries left of 19, so this is the whole board.
    const auto top = store_->TopEntries(all, 0, 100);
    ASSERT_EQ(static_cast<std::int64_t>(top.size()), store_->CountEntries(all));
    EXPECT_EQ(store_->CountEntries(all), static_cast<std::int64_t>(scores.size()) - 1);
    for (const ScoreRecord& entry : top) {
        // The rank looked up for a single account has to agree with its place in the full list.
        EXPECT_EQ(store_->FindEntry(all, entry.accountId)->rank, entry.rank) << "score " << entry.score;
    }
    // The reports lie within 101 ms of Noon, so this one day holds the same 18 accounts.
    const BoardKey day{"board", Period::Day, UtcPeriods::Start(Period::Day, Noon)};
    EXPECT_EQ(store_->CountEntries(day), static_cast<std::int64_t>(scores.size()) - 1);
}

TEST_P(StoreTest, SavedGamesKeepOneVersionPerDeviceAndReplaceResolvedOnes) {
    const std::string a = Account("Mina");
    const std::string phone = devices_[a];
    // An id without a device record: a version can be committed under it all the same.
    const std::string laptop = Id(77);
    // The explicit length is needed, as a string made from the bare literal would end at the
    // leading zero byte and be empty. The bytes are also not valid UTF-8, so the data has to be
    // kept as binary.
    auto v1 = Version(phone, 10, Noon, std::string("\0\x01\xff", 3));
    ASSERT_EQ(store_->CommitVersion(a, "game", v1, {}, 100, 64), CommitOutcome::Written);
    auto v2 = Version(laptop, 20, Noon + 1, "laptop");
    ASSERT_EQ(store_->CommitVersion(a, "game", v2, {}, 100, 64), CommitOutcome::Written);
    auto versions = store_->ListVersions(a, "game", false);
    ASSERT_EQ(versions.size(), 2U);
    EXPECT_EQ(versions[0].versionId, v2.versionId) << "newest first";
    // The last argument of ListVersions decides whether the data comes along; without it only the
    // description of each version is read.
    EXPECT_FALSE(versions[0].data);
    EXPECT_EQ(store_->ReadVersion(a, "game", v1.versionId)->data, std::string("\0\x01\xff", 3));
    // The size counts the zero byte as well.
    EXPECT_EQ(store_->ReadVersion(a, "game", v1.versionId)->bytes, 3);

    // The phone commits again, replacing what it saw: the laptop's version goes, its own is
    // rewritten under a new id.
    auto v3 = Version(phone, 30, Noon + 2, "merged");
    // The versions this commit replaces; the earlier commits passed an empty list and so left
    // other devices' versions alone.
    const std::vector<std::string> seen{v1.versionId, v2.versionId};
    ASSERT_EQ(store_->CommitVersion(a, "game", v3, seen, 100, 64), CommitOutcome::Written);
    versions = store_->ListVersions(a, "game", true);
    ASSERT_EQ(versions.size(), 1U);
    EXPECT_EQ(versions[0].versionId, v3.versionId);
    EXPECT_EQ(versions[0].data, "merged");
    EXPECT_FALSE(store_->ReadVersion(a, "game", v1.versionId));

    // Another account's version is neither readable nor removable through these ids.
    const std::string b = Account("Other");
    auto theirs = Version(devices_[b], 1, Noon, "theirs");
    store_->CommitVersion(b, "game", theirs, {}, 100, 64);
    EXPECT_FALSE(store_->ReadVersion(a, "game", theirs.versionId));
    const std::vector<std::string> foreign{theirs.versionId};
    // Account a names b's version as one to replace; the next line checks that it is still there.
    store_->CommitVersion(a, "game", Version(phone, 1, Noon + 3, "x"), foreign, 100, 64);
    EXPECT_TRUE(store_->ReadVersion(b, "game", theirs.versionId));
    EXPECT_EQ(store_->ListSaves(a).size(), 1U);
    // The phone's new version took the place of its "merged" one, as a device keeps one version
    // per name.
    EXPECT_EQ(store_->ListSaves(a)[0].versions, 1);
}

TEST_P(StoreTest, SavedGameLimits) {
    const std::string a = Account("Mina");
    // Both limits are 2 in this test: the names an account may have and the versions a name may
    // have.
    ASSERT_EQ(store_->CommitVersion(a, "one", Version(devices_[a], 0, Noon, ""), {}, 2, 2), CommitOutcome::Written);
    ASSERT_EQ(store_->CommitVersion(a, "two", Version(devices_[a], 0, Noon, ""), {}, 2, 2), CommitOutcome::Written);
    EXPECT_EQ(store_->CommitVersion(a, "three", Version(devices_[a], 0, Noon, ""), {}, 2, 2),
              CommitOutcome::TooManyNames);
    EXPECT_EQ(store_->CommitVersion(a, "one", Version(devices_[a], 5, Noon, ""), {}, 2, 2), CommitOutcome::Written)
        << "rewriting an existing name is always allowed";
    // A second device fills "one" to its limit, so the third device, Id(82), is refused.
    ASSERT_EQ(store_->CommitVersion(a, "one", Version(Id(81), 0, Noon, ""), {}, 2, 2), CommitOutcome::Written);
    EXPECT_EQ(store_->CommitVersion(a, "one", Version(Id(82), 0, Noon, ""), {}, 2, 2), CommitOutcome::TooManyVersions);
}

// The engine's name becomes the end of each test's name, so a failure shows which engine it came
// from.
INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, testing::Values("sqlite", "postgres"),
                         [](const testing::TestParamInfo<std::string>& engine) { return engine.param; });

} // namespace
