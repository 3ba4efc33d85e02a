/*
 * Reaches a record's four item counters by number through one table of member pointers, shared by
 * both ItemUse overloads and SetItemUses.
 */
#include "state/GamePlayInfoS.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

constexpr std::array<std::int32_t GamePlayInfoS::*, GamePlayInfoS::ItemKinds> ItemUseMembers = {
    &GamePlayInfoS::ItemUse1_, &GamePlayInfoS::ItemUse2_, &GamePlayInfoS::ItemUse3_, &GamePlayInfoS::ItemUse4_};

std::int32_t GamePlayInfoS::*ItemUseMember(int item) {
    if (item < 1 || item > GamePlayInfoS::ItemKinds) {
        throw std::out_of_range("no item " + std::to_string(item));
    }
    // Items count from 1 but the table from 0: item 4 is slot 3, ItemUse4_. The check above keeps
    // the index inside it.
    return ItemUseMembers[static_cast<std::size_t>(item - 1)];
}

} // namespace

std::int32_t& ItemUse(GamePlayInfoS& record, int item) { return record.*ItemUseMember(item); }

std::int32_t ItemUse(const GamePlayInfoS& record, int item) { return record.*ItemUseMember(item); }

void SetItemUses(GamePlayInfoS& record, std::int32_t uses) {
    for (const auto member : ItemUseMembers) {
        record.*member = uses;
    }
}
