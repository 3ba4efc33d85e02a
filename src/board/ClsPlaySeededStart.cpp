// ClsPlay: a new game from a given seed, for the games that must not touch the player's usual
// game (the daily game, a replay played back). The stored game in progress is neither read nor
// continued, and no file of it is written; the rest of the game runs as in a usual new game.

#include "board/ActCell.h"
#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "state/Guard.h"

void ClsPlay::StartSeededGame(std::uint64_t seed) {
    Guarded("ClsPlay::StartSeededGame error=", [this, seed] {
        StoreGameFiles = false;
        ActCellN2Script->SetPosition(ActCell::Next2Point);
        ActCellN1Script->SetPosition(ActCell::Next1Point);
        PlayState_ = PlayState::IsPlay;
        Draws.Reseed(seed);
        MoveLog.clear();
        InitPlayData();
        if (auto* view = PlayView::Current()) {
            view->ScoreChanged();
        }
        AddActCellNew(true);
    });
}
