#pragma once
// Checks for layout tests: every widget under an object lies inside a screen of a given size
// (centred on the origin, as the canvas is), half a pixel of rounding allowed.

#include "platform/engine/SceneObject.h"
#include "platform/engine/Widget.h"

#include <gtest/gtest.h>

#include <functional>

namespace WidgetBounds {

// Returns how many widgets were checked; `skip` leaves objects out (their children are still seen).
inline int ExpectInside(
    SceneObject& root, Vec2 screen,
    const std::function<bool(const SceneObject&)>& skip = [](const SceneObject&) { return false; }) {
    int checked = 0;
    root.Visit([&](SceneObject& object) {
        if (skip(object)) {
            return;
        }
        for (const auto& component : object.Components()) {
            if (const auto* widget = dynamic_cast<const Widget*>(component.get())) {
                const Rect r = widget->WorldRect();
                EXPECT_LE(r.Right(), screen.x / 2 + 0.5f) << object.Name();
                EXPECT_GE(r.Left(), -screen.x / 2 - 0.5f) << object.Name();
                EXPECT_LE(r.Top(), screen.y / 2 + 0.5f) << object.Name();
                EXPECT_GE(r.Bottom(), -screen.y / 2 - 0.5f) << object.Name();
                ++checked;
            }
        }
    });
    return checked;
}

} // namespace WidgetBounds
