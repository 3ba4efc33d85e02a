#pragma once
// A text widget: UTF-8 (Korean and Latin), font size, colour, alignment and optional word
// wrap inside its width; wrapped text follows TextLayout (a long run of blanks starts a line).

#include "platform/engine/Color.h"
#include "platform/engine/Widget.h"

#include <string>

class Label : public Widget {
public:
    enum class HAlign { Left, Centre, Right };
    enum class VAlign { Top, Middle, Bottom };

    std::string text;
    float fontSize = 48;
    Color color{0, 0, 0, 255};
    HAlign hAlign = HAlign::Centre;
    VAlign vAlign = VAlign::Middle;
    bool wordWrap = false;
    float lineSpacing = 1.0f;

    void Draw(Canvas& canvas) const override;
};
