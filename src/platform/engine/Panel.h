#pragma once
// A rectangle behind other widgets; a blocking panel (a popup's backdrop) swallows taps that
// would reach what lies under it.

#include "platform/engine/Color.h"
#include "platform/engine/Widget.h"

class Panel : public Widget {
public:
    Color color{0, 0, 0, 0};
    float cornerRadius = 0;
    bool blocksTaps = false;

    void Draw(Canvas& canvas) const override;
    bool DescribeDrawing(DrawnState& state) const override;
    bool TakesTaps() const override { return blocksTaps; }
};
