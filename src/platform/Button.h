#pragma once
// A tappable area that calls its handler; pair it with an Image or Label for its look.

#include "platform/Widget.h"

#include <functional>

class Button : public Widget {
public:
    std::function<void()> onClick;
    bool interactable = true;

    bool TakesTaps() const override { return interactable; }
    void OnTap(Vec2 canvasPoint) override;
    // What a tap does, for code and tests that press the button directly.
    void Click();
};
