#pragma once
// A tappable area that calls its handler; pair it with an Image or Label for its look. A tap
// also darkens the button for a moment (drawn over the looks before it on its object, under
// its children's icon or caption): the pressed state, which never delays the handler.

#include "platform/engine/Color.h"
#include "platform/engine/Widget.h"

#include <functional>
#include <optional>

class Button : public Widget {
public:
    static constexpr double PressedSeconds = 0.15;

    std::function<void()> onClick;
    bool interactable = true;
    Color pressedShade{0, 0, 0, 56};
    // Corner radius of the pressed shade; negative: half the smaller side (a pill or a disc).
    float pressedCornerRadius = -1;

    bool TakesTaps() const override { return interactable; }

    bool IsControl() const override { return true; }
    void OnTap(Vec2 canvasPoint) override;
    void Draw(Canvas& canvas) const override;
    bool DescribeDrawing(DrawnState& state) const override;
    // What a tap does, for code and tests that press the button directly.
    void Click();
    // Whether the pressed shade shows at this frame.
    bool IsPressedLookShown() const;

private:
    std::optional<double> pressedAt_;
};
