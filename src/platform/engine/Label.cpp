#include "platform/engine/Label.h"

#include "platform/engine/Canvas.h"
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
    const float scale = Owner().WorldScale();
    float scaledSize = fontSize * scale;
    std::vector<std::string> lines;
    if (fitWidth && !wordWrap) {
        auto [line, fitted] = FitLine(text, scaledSize, smallestFit, rect.size.x, canvas);
        lines.push_back(std::move(line));
        scaledSize = fitted;
    } else {
        auto measure = [&canvas, scaledSize](std::string_view s) { return canvas.MeasureText(s, scaledSize); };
        lines = wordWrap ? TextLayout::Wrap(text, rect.size.x, measure) : TextLayout::Wrap(text, 1e9f, measure);
    }
    const float lineHeight = canvas.LineHeight(scaledSize) * lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = rect.Top();
    if (vAlign == VAlign::Middle) {
        top = rect.centre.y + blockHeight / 2;
    } else if (vAlign == VAlign::Bottom) {
        top = rect.Bottom() + blockHeight;
    }
    for (const std::string& line : lines) {
        const float width = canvas.MeasureText(line, scaledSize);
        float left = rect.Left();
        if (hAlign == HAlign::Centre) {
            left = rect.centre.x - width / 2;
        } else if (hAlign == HAlign::Right) {
            left = rect.Right() - width;
        }
        canvas.DrawText(line, {left, top}, scaledSize, color);
        top -= lineHeight;
    }
}

std::pair<std::string, float> Label::FitLine(const std::string& text, float size, float smallest, float width,
                                             const Canvas& canvas) {
    const float natural = canvas.MeasureText(text, size);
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
        const std::size_t mid = (lo + hi + 1) / 2;
        if (canvas.MeasureText(prefix(mid) + std::string(Dots), fitted) <= width) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return {prefix(lo) + std::string(Dots), fitted};
}
