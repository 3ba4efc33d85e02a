#pragma once
// A text widget: UTF-8 (Korean and Latin), font size, colour, alignment and optional word
// wrap inside its width; wrapped text follows TextLayout (a long run of blanks starts a line).
// A one-line label that must stay inside its card (texts that grow: names, traces) sets
// `fitWidth`: a line wider than the label is drawn smaller, down to `smallestFit` of its size,
// and what is still too wide is cut, ending in "...".

#include "platform/engine/Color.h"
#include "platform/engine/Widget.h"

#include <string>
#include <utility>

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
    bool fitWidth = false;
    float smallestFit = 0.6f;

    void Draw(Canvas& canvas) const override;

private:
    // The one line of `text` and its size, fitted into `width` as `fitWidth` asks.
    static std::pair<std::string, float> FitLine(const std::string& text, float size, float smallest, float width,
                                                 const Canvas& canvas);
};
