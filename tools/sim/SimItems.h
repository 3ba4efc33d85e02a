#pragma once
// The replay steps of the undo and the four items: what the play screen's buttons and the
// board's taps do, on the lean board of SimBoard. `{"undo": true}` presses the undo button;
// `{"item": 1}` arms the next-animal change and confirms it; `{"item": 2, "at": 17}` and
// `{"item": 3, "at": 17}` arm the upgrade or downgrade and tap position 17; `{"item": 4, "at": 12,
// "with": 13}` arms the exchange and taps 12, then 13. A button whose counters do not allow the
// item does nothing. An item still armed when its taps are done (an exchange whose second
// position was no candidate, a tap on a free position) is closed as the popup's close button
// would, so that the next step is an ordinary drop again. After game over both do nothing: the
// game-over popup covers their buttons.

#include "SimBoard.h"

#include <nlohmann/json.hpp>

class SimItems {
public:
    using Json = nlohmann::ordered_json;

    static void Undo(SimBoard& sim, const Json& step);
    static void Item(SimBoard& sim, const Json& step);

private:
    static bool GameOver(SimBoard& sim);
    static void TapPosition(SimBoard& sim, std::int32_t index);
    static void Arm(ClsPlay& play, int item);
};
