#pragma once
// A Canvas that draws nothing: text is measured as half the font size per code point, and
// drawn lines are recorded. The headless harness uses it when no picture is wanted.

#include "platform/engine/Canvas.h"
#include "platform/engine/TextLayout.h"

#include <string>
#include <vector>

class MeasuringCanvas : public Canvas {
public:
    explicit MeasuringCanvas(Vec2 size) : size_(size) {}

    Vec2 Size() const override { return size_; }
    void Clear(Color /*color*/) override { textLines.clear(); }
    void FillRect(const Rect& /*rect*/, Color /*color*/, float /*cornerRadius*/) override {}
    void DrawPicture(std::string_view picture, const Rect& /*dest*/, float /*rotation*/, Color /*tint*/,
                     const Rect& /*source*/) override {
        pictures.emplace_back(picture);
    }
    Vec2 PictureSize(std::string_view /*picture*/) const override { return {}; }
    float MeasureText(std::string_view utf8, float fontSize) const override {
        return static_cast<float>(TextLayout::CodePoints(utf8).size()) * fontSize / 2;
    }
    float LineHeight(float fontSize) const override { return fontSize * 1.2f; }
    void DrawText(std::string_view utf8, Vec2 /*topLeft*/, float /*fontSize*/, Color /*color*/) override {
        textLines.emplace_back(utf8);
    }

    std::vector<std::string> textLines;
    std::vector<std::string> pictures;

private:
    Vec2 size_;
};
