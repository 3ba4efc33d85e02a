/*
 * Runs a button's handler at the tap and derives the pressed shade from that tap's time on the
 * scheduler's clock.
 */
#include "platform/engine/Button.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/DrawnState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

void Button::OnTap(Vec2 /*canvasPoint*/) {
    if (interactable) {
        pressedAt_ = GetEngine().Scheduler().Now();
    }
    Click();
}

void Button::Click() {
    if (interactable && onClick) {
        onClick();
    }
}

bool Button::IsPressedLookShown() const {
    // The handler may have hidden or destroyed the button's scene; nothing is then drawn anyway.
    return pressedAt_ && IsAlive() && GetEngine().Scheduler().Now() - *pressedAt_ < PressedSeconds;
}

void Button::Draw(Canvas& canvas) const {
    if (!IsPressedLookShown()) {
        return;
    }
    const Rect rect = WorldRect();
    // A set radius of 10 at world scale 2 gives 20; the default -1 on a 100 by 40 rectangle also
    // gives 20, half the smaller side.
    const float radius =
        pressedCornerRadius >= 0 ? pressedCornerRadius * Owner().WorldScale() : std::min(rect.size.x, rect.size.y) / 2;
    canvas.FillRect(rect, pressedShade, radius);
}

bool Button::DescribeDrawing(DrawnState& state) const {
    // Placement and shade are added only while pressed, so moving an unpressed button does not
    // count as a change.
    const bool pressed = IsPressedLookShown();
    state.Add(pressed);
    if (pressed) {
        DescribePlacement(state);
        state.Add(pressedShade);
        state.Add(pressedCornerRadius);
    }
    return true;
}
