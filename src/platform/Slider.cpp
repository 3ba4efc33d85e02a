/*
 * Keeps a value within its range and maps taps onto it; only SetValue notifies, and only when the
 * clamped value differs.
 */
#include "platform/engine/Slider.h"

#include <algorithm>
#include <cmath>

float Slider::Clamp(float value) const {
    // std::clamp needs ordered bounds, so a reversed range is sorted first.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamp(value); }

void Slider::SetValue(float value) {
    const float clamped = Clamp(value);
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    if (onValueChanged) {
        onValueChanged(value_);
    }
}

void Slider::OnTap(Vec2 canvasPoint) {
    if (wholeNumbers && minValue == 0 && maxValue == 1) {
        SetValue(value_ >= 1 ? 0.0f : 1.0f);
        return;
    }
    const Rect rect = WorldRect();
    const float t = rect.size.x > 0 ? (canvasPoint.x - rect.Left()) / rect.size.x : 0;
    // With a range of 0 to 10, a tap a quarter of the way across gives 2.5, or 3 with
    // wholeNumbers.
    SetValue(minValue + (maxValue - minValue) * t);
}
