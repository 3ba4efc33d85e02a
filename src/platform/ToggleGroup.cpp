/*
 * Switches off the other toggles when one goes on.
 */
#include "platform/engine/ToggleGroup.h"

#include "platform/engine/Toggle.h"

#include <algorithm>

void ToggleGroup::Remove(Toggle* toggle) { std::erase(toggles_, toggle); }

void ToggleGroup::TurnOthersOff(const Toggle& on) {
    // A copy, because callbacks may change toggles_ during the loop.
    auto toggles = toggles_;
    for (Toggle* t : toggles) {
        if (t != &on && t->IsOn()) {
            t->SetIsOn(false);
        }
    }
}
