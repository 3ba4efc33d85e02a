#include "refill/RefillBadge.h"

#include "state/GameState.h"

void RefillBadge::Refresh() {
    const auto kind = static_cast<std::size_t>(Kind_);
    if (kind >= gameState.ADInfo.size()) {
        return; // no timer for this kind: nothing to show either way
    }
    const bool isReady = !(gameState.ADInfo[kind].timeRest_ > 0);
    if (SceneObject* badge = ready.TryGet()) {
        badge->SetShown(isReady);
    }
    if (SceneObject* glass = cooling.TryGet()) {
        glass->SetShown(!isReady);
    }
}
