#include "board/ScoreRise.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "state/DisplayFormat.h"

namespace {

constexpr Color Gain = Color::Rgb(0xE4572E);
constexpr Color TopGain = Color::Rgb(0xF5A300);

} // namespace

void ScoreRise::Spawn(SceneObject& layer, Vec2 at, double gain, bool topRescue) {
    SceneObject& object = layer.AddChild(ObjectName);
    object.SetLocalPosition(at);
    Label& label = object.AddComponent<Label>();
    label.text = "+" + DisplayFormat::Grouped(gain);
    label.fontSize = topRescue ? 110 : 64;
    label.size = {topRescue ? 900.0f : 400.0f, label.fontSize * 1.4f};
    label.color = topRescue ? TopGain : Gain;
    ScoreRise& rise = object.AddComponent<ScoreRise>();
    rise.text = label.Self<Label>();
    rise.StartSequence(rise.IERise(at), "IERise");
}

Sequence ScoreRise::IERise(Vec2 from) {
    const double startTime = GetEngine().Scheduler().Now();
    for (;;) {
        const double t = (GetEngine().Scheduler().Now() - startTime) / RiseSeconds;
        if (t >= 1) {
            Owner().Destroy();
            co_return;
        }
        Owner().SetLocalPosition(from + Vec2{0, RiseDistance * static_cast<float>(t)});
        if (Label* label = text.TryGet()) {
            // Fully visible for the first half, then fading out.
            const double fade = t < 0.5 ? 1.0 : 1.0 - (t - 0.5) / 0.5;
            label->color.a = static_cast<std::uint8_t>(255 * fade);
        }
        co_await WaitFrame();
    }
}
