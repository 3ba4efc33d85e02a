/*
 * Turns a text into placed lines and hands them to the canvas. Draw scales the font size by the
 * owner's world scale, gets lines and widths from LaidOut, and applies alignment and line spacing
 * itself. LaidOut keeps just its latest result in layout_, so even a const Draw writes to the
 * label, and drawing one label at two sizes in turn lays it out each time.
 */
#include "platform/engine/Label.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/DrawnState.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

void Label::Draw(Canvas& canvas) const {
    if (text.empty()) {
        return;
    }
    const Rect rect = WorldRect();
    const Layout& layout = LaidOut(fontSize * Owner().WorldScale(), rect.size.x, canvas);
    const float lineHeight = layout.lineHeight * lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(layout.lines.size());
    float top = rect.Top();
    if (vAlign == VAlign::Middle) {
        // With y growing upwards, the top is the block's upper edge and lines step down from it:
        // three lines of height 50 around centre 0 start at 75, 25 and -25.
        top = rect.centre.y + blockHeight / 2;
    } else if (vAlign == VAlign::Bottom) {
        top = rect.Bottom() + blockHeight;
    }
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const float width = layout.lineWidths[i];
        float left = rect.Left();
        if (hAlign == HAlign::Centre) {
            left = rect.centre.x - width / 2;
        } else if (hAlign == HAlign::Right) {
            left = rect.Right() - width;
        }
        canvas.DrawMeasuredText(layout.lines[i], {left, top}, layout.fittedSize, color, width);
        top -= lineHeight;
    }
}

bool Label::DescribeDrawing(DrawnState& state) const {
    state.SetText(text);
    // An empty label draws nothing, so its placement and style stay out of the state, and moving
    // it changes nothing.
    if (text.empty()) {
        return true;
    }
    DescribePlacement(state);
    state.Add(fontSize);
    state.Add(color);
    state.Add(static_cast<std::uint32_t>(hAlign));
    state.Add(static_cast<std::uint32_t>(vAlign));
    state.Add(wordWrap);
    state.Add(lineSpacing);
    state.Add(fitWidth);
    state.Add(smallestFit);
    return true;
}

const Label::Layout& Label::LaidOut(float scaledSize, float width, const Canvas& canvas) const {
    // Whatever the lines depend on must be both stored in Layout and compared here, or stale lines
    // would be drawn. Colour, alignment and line spacing are absent because Draw applies them
    // afterwards.
    if (layout_ && layout_->text == text && layout_->size == scaledSize && layout_->width == width &&
        layout_->wordWrap == wordWrap && layout_->fitWidth == fitWidth && layout_->smallestFit == smallestFit &&
        layout_->measures == canvas.MeasuresKey()) {
        return *layout_;
    }
    // The values are positional, in the order of Layout's fields. The fitted size starts as the
    // full size, which the wrapping branch keeps.
    Layout layout{text, scaledSize, width,      wordWrap, fitWidth, smallestFit, canvas.MeasuresKey(),
                  {},   {},         scaledSize, 0};
    if (fitWidth && !wordWrap) {
        auto [line, fitted] = FitLine(text, scaledSize, smallestFit, width, canvas);
        layout.lines.push_back(std::move(line));
        layout.fittedSize = fitted;
    } else {
        auto measure = [&canvas, scaledSize](std::string_view s) { return canvas.MeasureText(s, scaledSize); };
        // Without word wrap the huge width leaves line feeds and long runs of blanks as the
        // breaks.
        layout.lines = wordWrap ? TextLayout::Wrap(text, width, measure) : TextLayout::Wrap(text, 1e9f, measure);
    }
    for (const std::string& line : layout.lines) {
        layout.lineWidths.push_back(canvas.MeasureText(line, layout.fittedSize));
    }
    layout.lineHeight = canvas.LineHeight(layout.fittedSize);
    layout_ = std::move(layout);
    return *layout_;
}

std::pair<std::string, float> Label::FitLine(const std::string& text, float size, float smallest, float width,
                                             const Canvas& canvas) {
    const float natural = canvas.MeasureText(text, size);
    // The second test also keeps a zero width out of the division below.
    if (natural <= width || natural <= 0) {
        return {text, size};
    }
    // Text widths grow about in step with the size; the smaller size is checked, not assumed.
    const float fitted = std::max(size * std::clamp(smallest, 0.1f, 1.0f), std::floor(size * width / natural));
    if (canvas.MeasureText(text, fitted) <= width) {
        return {text, fitted};
    }
    // Cut whole code points off the end until the rest and the dots fit.
    static constexpr std::string_view Dots = "...";
    const std::vector<std::string_view> points = TextLayout::CodePoints(text);
    std::size_t lo = 0;
    std::size_t hi = points.size();
    auto prefix = [&points](std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) {
            out += points[i];
        }
        return out;
    };
    while (lo < hi) { // the longest prefix that fits with the dots
        // Rounding up keeps mid above lo; rounded down, lo 3 and hi 4 would give 3 again and never
        // end. A count of 0 is not measured, so if nothing fits, the dots are returned alone, even
        // when they are too wide.
        const std::size_t mid = (lo + hi + 1) / 2;
        if (canvas.MeasureText(prefix(mid) + std::string(Dots), fitted) <= width) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return {prefix(lo) + std::string(Dots), fitted};
}
