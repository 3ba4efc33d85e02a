#pragma once
// The score a merge earned, rising from the merge position and fading: "+24" over the board,
// larger and golden for an animal rescued off the top. Pure feedback: it owns its own object,
// takes no taps and destroys itself after RiseSeconds. ActCell's merge step spawns it.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Vec2.h"

class SceneObject;

class ScoreRise : public Component {
public:
    static constexpr double RiseSeconds = 0.9;
    static constexpr float RiseDistance = 150;
    static constexpr const char* ObjectName = "ScoreRise";

    // A rising "+gain" under `layer`, starting at `at` (the layer's coordinates).
    static void Spawn(SceneObject& layer, Vec2 at, double gain, bool topRescue);

    Handle<Label> text;

private:
    Sequence IERise(Vec2 from);
};
