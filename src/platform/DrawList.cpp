/*
 * Records drawing calls as commands and replays them on a canvas in the same order, so later
 * drawings still cover earlier ones. The kinds share their fields: `value` is a corner radius, a
 * rotation or a font size, and `name` is a picture or a text. Each recording method and its case
 * in Replay must therefore agree on the meaning.
 */
#include "platform/DrawList.h"

void DrawList::Clear(Color color) {
    Command c;
    c.kind = Command::Kind::Clear;
    c.color = color;
    commands_.push_back(std::move(c));
}

void DrawList::FillRect(const Rect& rect, Color color, float cornerRadius) {
    Command c;
    c.kind = Command::Kind::Fill;
    c.color = color;
    c.rect = rect;
    c.value = cornerRadius;
    commands_.push_back(std::move(c));
}

void DrawList::DrawPicture(std::string_view picture, const Rect& dest, float rotationDegrees, Color tint,
                           const Rect& source) {
    Command c;
    c.kind = Command::Kind::Picture;
    c.color = tint;
    c.rect = dest;
    c.value = rotationDegrees;
    c.source = source;
    c.name = picture;
    commands_.push_back(std::move(c));
}

void DrawList::DrawText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color) {
    Command c;
    c.kind = Command::Kind::Text;
    c.color = color;
    // A text has no size here; its top-left point travels in the rectangle's `centre`, where
    // Replay picks it up.
    c.rect = {topLeft, {}};
    c.value = fontSize;
    c.name = utf8;
    commands_.push_back(std::move(c));
}

void DrawList::Replay(Canvas& target) const {
    for (const Command& c : commands_) {
        // There is no default case: a new kind draws nothing until it gets one here.
        switch (c.kind) {
        case Command::Kind::Clear:
            target.Clear(c.color);
            break;
        case Command::Kind::Fill:
            target.FillRect(c.rect, c.color, c.value);
            break;
        case Command::Kind::Picture:
            target.DrawPicture(c.name, c.rect, c.value, c.color, c.source);
            break;
        case Command::Kind::Text:
            target.DrawText(c.name, c.rect.centre, c.value, c.color);
            break;
        }
    }
}
