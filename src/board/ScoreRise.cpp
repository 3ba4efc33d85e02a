/*
 * Floats a gained score upwards as a fading label that removes its own object at the end. Spawn
 * chooses the layer to draw on, converts the wanted start into that layer's coordinates, has
 * ClearOfOthers move it below the rises still there, then builds the label and starts IERise. Live
 * rises are found by object name among the layer's children, so no separate list is kept.
 */
#include "board/ScoreRise.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "state/DisplayFormat.h"

#include <cmath>

namespace {

constexpr Color Gain = Color::Rgb(0xE4572E);
constexpr Color TopGain = Color::Rgb(0xF5A300);

} // namespace

namespace {

// The rise layer above `layer`: a child of `layer` or of one of its ancestors; nullptr if none.
SceneObject* RiseLayerAbove(SceneObject& layer) {
    // The children of the layer itself are searched before those of its ancestors, so the nearest
    // match wins.
    for (SceneObject* level = &layer; level != nullptr; level = level->Parent()) {
        for (const auto& child : level->Children()) {
            if (child->IsAlive() && child->Name() == ScoreRise::LayerName) {
                return child.get();
            }
        }
    }
    return nullptr;
}

} // namespace

void ScoreRise::Spawn(SceneObject& layer, Vec2 at, double gain, bool topRescue) {
    SceneObject* target = &layer;
    // The scale divides below, so a layer scaled to zero is passed over and the rise stays in its
    // own layer. With origin (100, 50) and scale 2, world point (300, 250) becomes (100, 100).
    if (SceneObject* above = RiseLayerAbove(layer); above != nullptr && above->WorldScale() > 0) {
        const Vec2 world = layer.LocalToWorld(at);
        const Vec2 origin = above->WorldPosition();
        const float scale = above->WorldScale();
        at = {(world.x - origin.x) / scale, (world.y - origin.y) / scale};
        target = above;
    }
    const float fontSize = topRescue ? 110.0f : 64.0f;
    const Vec2 size{topRescue ? 900.0f : 400.0f, fontSize * 1.4f};
    at = ClearOfOthers(*target, at, size.y);
    SceneObject& object = target->AddChild(ObjectName);
    object.SetLocalPosition(at);
    Label& label = object.AddComponent<Label>();
    label.text = "+" + DisplayFormat::Grouped(gain);
    label.fontSize = fontSize;
    label.size = size;
    label.color = topRescue ? TopGain : Gain;
    ScoreRise& rise = object.AddComponent<ScoreRise>();
    rise.text = label.Self<Label>();
    rise.StartSequence(rise.IERise(at), "IERise");
}

Vec2 ScoreRise::ClearOfOthers(const SceneObject& layer, Vec2 at, float height) {
    // One line of text apart; the glyphs fill about two thirds of a label's height.
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& child : layer.Children()) {
            const Label* other =
                child->IsAlive() && child->Name() == ObjectName ? child->GetComponent<Label>() : nullptr;
            if (other == nullptr) {
                continue;
            }
            const Vec2 p = child->LocalPosition();
            // Two normal rises are each 64 * 1.4 = 89.6 high, so they start 67.2 apart.
            const float apart = (height + other->size.y) / 2 * 0.75f;
            const bool sideBySide = std::abs(p.x - at.x) < other->size.x / 2;
            // The half unit of tolerance keeps float rounding from counting a start just placed as
            // overlapping again. Each move therefore lowers the start by more than 0.5, which lets
            // the repeated passes end.
            if (sideBySide && std::abs(p.y - at.y) < apart - 0.5f) {
                at.y = p.y - apart;
                moved = true;
            }
        }
    }
    return at;
}

Sequence ScoreRise::IERise(Vec2 from) {
    const double startTime = GetEngine().Scheduler().Now();
    for (;;) {
        const double t = (GetEngine().Scheduler().Now() - startTime) / RiseSeconds;
        if (t >= 1) {
            Owner().Destroy();
            co_return;
        }
        // Computed from the start point and elapsed time, not added per frame, so the frame rate
        // does not change the path.
        Owner().SetLocalPosition(from + Vec2{0, RiseDistance * static_cast<float>(t)});
        if (Label* label = text.TryGet()) {
            // Fully visible for the first half, then fading out.
            const double fade = t < 0.5 ? 1.0 : 1.0 - (t - 0.5) / 0.5;
            // At t = 0.75 fade is 0.5 and alpha becomes 127.
            label->color.a = static_cast<std::uint8_t>(255 * fade);
        }
        co_await WaitFrame();
    }
}
