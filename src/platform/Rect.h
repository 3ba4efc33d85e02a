#pragma once
// An axis-aligned rectangle on the canvas, given by its centre and size (y up).

#include "platform/engine/Vec2.h"

struct Rect {
    Vec2 centre;
    Vec2 size;

    float Left() const { return centre.x - size.x / 2; }
    float Right() const { return centre.x + size.x / 2; }
    float Bottom() const { return centre.y - size.y / 2; }
    float Top() const { return centre.y + size.y / 2; }
    bool Contains(Vec2 p) const { return p.x >= Left() && p.x <= Right() && p.y >= Bottom() && p.y <= Top(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};
