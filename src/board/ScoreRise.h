#pragma once
// The score a merge earned, rising from the merge position and fading: "+24" over the board,
// larger and golden for an animal rescued off the top. Pure feedback: it owns its own object,
// takes no taps and destroys itself after RiseSeconds. ActCell's merge step spawns it.
// The steps of a chain merge each earn a score at nearly the same place and time: a new rise
// starts below the ones still near its start instead of over them, so that each number reads.
// When the screen has a layer named LayerName (above the flying rescued animals), the rises are
// drawn there, so that no flight covers a number.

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
    static constexpr const char* LayerName = "ScoreRiseLayer";

    // A rising "+gain" under `layer`, starting at `at` (the layer's coordinates).
    static void Spawn(SceneObject& layer, Vec2 at, double gain, bool topRescue);

    Handle<Label> text;

private:
    // Where a rise of this height, wanted at `at` in `layer`, starts clear of the live ones.
    static Vec2 ClearOfOthers(const SceneObject& layer, Vec2 at, float height);
    Sequence IERise(Vec2 from);
};
