/*
 * Draws a label's text line by line inside its world rectangle, measuring with the same scaled
 * font size it draws with so that wrapping and alignment match the result.
 */
#include "platform/engine/Label.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLayout.h"

void Label::Draw(Canvas& canvas) const {
    if (text.empty()) {
        return;
    }
    const Rect rect = WorldRect();
    const float scale = Owner().WorldScale();
    const float scaledSize = fontSize * scale;
    auto measure = [&canvas, scaledSize](std::string_view s) { return canvas.MeasureText(s, scaledSize); };
    // Without word wrap the text still goes through Wrap, with a limit far wider than any real
    // line.
    std::vector<std::string> lines =
        wordWrap ? TextLayout::Wrap(text, rect.size.x, measure) : TextLayout::Wrap(text, 1e9f, measure);
    const float lineHeight = canvas.LineHeight(scaledSize) * lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = rect.Top();
    if (vAlign == VAlign::Middle) {
        // Y grows upwards: a block 100 high centred on y = 500 starts at 550, and later lines are
        // reached by subtracting lineHeight.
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
