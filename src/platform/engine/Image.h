#pragma once
// A picture (or, without one, a coloured block) with a tint and a fill amount 0..1 that
// reveals it from one side, as progress bars and cool-down gauges need.

#include "platform/engine/Color.h"
#include "platform/engine/Widget.h"

#include <string>

class Image : public Widget {
public:
    enum class Fill { None, LeftToRight, BottomToTop };

    std::string picture;
    Color tint{255, 255, 255, 255};
    float fillAmount = 1;
    Fill fill = Fill::None;
    float cornerRadius = 0;
    bool preserveAspect = true;

    void Draw(Canvas& canvas) const override;
    bool DescribeDrawing(DrawnState& state) const override;
};
