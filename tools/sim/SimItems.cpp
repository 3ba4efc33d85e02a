#include "SimItems.h"

#include "board/BaseCell.h"
#include "screens/ClsPlayClick.h"

#include <stdexcept>
#include <string>

// After game over the game-over popup covers the play screen: its buttons are out of reach
// until the scene is loaded again (a reload step).
bool SimItems::GameOver(SimBoard& sim) { return sim.Play().PlayState_ == ClsPlay::PlayState::IsEnd; }

void SimItems::Undo(SimBoard& sim, const Json& /*step*/) {
    sim.Settle();
    if (GameOver(sim)) {
        return;
    }
    if (ClsPlayClick::UndoPressTaken()) {
        ClsPlayClick::TakeBackOneStep();
    }
}

void SimItems::Item(SimBoard& sim, const Json& step) {
    const int item = step.at("item").get<int>();
    if (item < 1 || item > 4) {
        throw std::runtime_error("no item " + std::to_string(item));
    }
    if (item != 1 && !step.contains("at")) {
        throw std::runtime_error("item " + std::to_string(item) + " needs \"at\"");
    }
    if (item == 4 && !step.contains("with")) {
        throw std::runtime_error("item 4 needs \"with\"");
    }
    sim.Settle();
    ClsPlay& play = sim.Play();
    if (GameOver(sim) || !ClsPlayClick::ItemAvailable(item)) {
        return; // the button does nothing
    }
    Arm(play, item);
    if (item == 1) {
        play.BonusShakeOKClick();
        ClsPlayClick::CountShakeUse();
    } else {
        TapPosition(sim, step.at("at").get<std::int32_t>());
        if (item == 4) {
            TapPosition(sim, step.at("with").get<std::int32_t>());
        }
    }
    if (play.PlayState_ != ClsPlay::PlayState::IsPlay || play.HasExchangeSelection()) {
        play.ExchCellDataCancel();
        play.PlayState_ = ClsPlay::PlayState::IsPlay;
    }
}

// The item popup's opener: it arms the item by setting the board's state.
void SimItems::Arm(ClsPlay& play, int item) {
    const ClsPlay::PlayState states[] = {ClsPlay::PlayState::Bonus1, ClsPlay::PlayState::Bonus2,
                                         ClsPlay::PlayState::Bonus3, ClsPlay::PlayState::Bonus4};
    play.PlayState_ = states[item - 1];
}

void SimItems::TapPosition(SimBoard& sim, std::int32_t index) {
    ClsPlay& play = sim.Play();
    if (index < 0 || index >= play.PositionCount()) {
        throw std::runtime_error("no position " + std::to_string(index));
    }
    play.PositionAt(index % play.Basecols, index / play.Basecols).OnClick();
    sim.Settle();
}
