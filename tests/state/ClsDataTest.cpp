// The item counters by number: each number reaches its own counter, in the game in progress and
// in the stock, and nothing else.

#include "state/GameState.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

using Record = GamePlayInfoS;

// Reads the fields directly instead of through ItemUse, so the mapping under test isn't used to
// check itself.
std::array<std::int32_t, 4> Named(const Record& r) { return {r.ItemUse1_, r.ItemUse2_, r.ItemUse3_, r.ItemUse4_}; }

TEST(ItemCounters, EachNumberReachesItsOwnCounterAndNoOther) {
    GameState gameState;
    for (int item = 1; item <= GamePlayInfoS::ItemKinds; ++item) {
        SCOPED_TRACE(item);
        Record record;
        // A neighbouring field with a known value shows up a write that misses the counters.
        record.MaxValue_ = 7;
        // ItemUse returns a reference that can be assigned. Item 2 stores 42, and the fields must
        // then read 0, 42, 0, 0.
        ItemUse(record, item) = 40 + item;
        std::array<std::int32_t, 4> expected{};
        expected[static_cast<std::size_t>(item - 1)] = 40 + item;
        EXPECT_EQ(Named(record), expected);
        EXPECT_EQ(ItemUse(static_cast<const Record&>(record), item), 40 + item);
        EXPECT_EQ(record.MaxValue_, 7);
    }
    Record record;
    // Numbers start at 1, so 0 and 5 lie just outside the range; both access and spending must
    // throw.
    for (const int item : {0, 5, -1}) {
        EXPECT_THROW(ItemUse(record, item), std::out_of_range) << item;
        EXPECT_THROW(gameState.SpendItemUse(item), std::out_of_range) << item;
    }
}

TEST(ItemCounters, SettingAllAndSpendingOne) {
    Record record;
    record.NextValue1_ = -1;
    SetItemUses(record, 99);
    EXPECT_EQ(Named(record), (std::array<std::int32_t, 4>{99, 99, 99, 99}));
    EXPECT_EQ(record.NextValue1_, -1);

    GameState gameState;
    SetItemUses(gameState.GamePlayCurr, 4);
    SetItemUses(gameState.GamePlayTotal, 20);
    // One spend takes from the game in progress and from the stock together: 4 becomes 3 and 20
    // becomes 19, for the third counter only.
    gameState.SpendItemUse(3);
    EXPECT_EQ(Named(gameState.GamePlayCurr), (std::array<std::int32_t, 4>{4, 4, 3, 4}));
    EXPECT_EQ(Named(gameState.GamePlayTotal), (std::array<std::int32_t, 4>{20, 20, 19, 20}));
}

} // namespace
