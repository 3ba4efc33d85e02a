/*
 * Charges an item use to both records; a bad number throws before either changes.
 */
#include "state/GameState.h"

void GameState::SpendItemUse(int item) {
    ItemUse(GamePlayCurr, item) -= 1;
    ItemUse(GamePlayTotal, item) -= 1;
}
