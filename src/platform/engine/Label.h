#pragma once
// A text widget: UTF-8 (Korean and Latin), font size, colour, alignment and optional word
// wrap inside its width; wrapped text follows TextLayout (a long run of blanks starts a line).
// A one-line label that must stay inside its card (texts that grow: names, traces) sets
// `fitWidth`: a line wider than the label is drawn smaller, down to `smallestFit` of its size,
// and what is still too wide is cut, ending in "...". The lines are laid out again only when
// what they depend on changed (the text, its size on the canvas, the width, the fitting, the
// canvas's measures): a label that stays as it is costs no measuring from frame to frame.

#include "platform/engine/Color.h"
#include "platform/engine/Widget.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    bool DescribeDrawing(DrawnState& state) const override;

private:
    // The lines of a text on a canvas, and what they were laid out from.
    struct Layout {
        std::string text;
        float size = 0; // on the canvas, before fitting
        float width = 0;
        bool wordWrap = false;
        bool fitWidth = false;
        float smallestFit = 0;
        std::uint64_t measures = 0;

        std::vector<std::string> lines;
        std::vector<float> lineWidths;
        float fittedSize = 0;
        float lineHeight = 0; // before the line spacing
    };
    const Layout& LaidOut(float scaledSize, float width, const Canvas& canvas) const;
    // The one line of `text` and its size, fitted into `width` as `fitWidth` asks.
    static std::pair<std::string, float> FitLine(const std::string& text, float size, float smallest, float width,
                                                 const Canvas& canvas);

    mutable std::optional<Layout> layout_;
};
