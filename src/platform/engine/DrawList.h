#pragma once
// A Canvas that records what is drawn on it instead of drawing, so that a frame can be compared
// with the one before and drawn on the real canvas only when it differs (FramePainter).
// Measurements (text widths, line heights, picture sizes) come from the canvas it stands for,
// so that the recorded frame is exactly the one that canvas would have drawn.

#include "platform/engine/Canvas.h"

#include <optional>
#include <string>
#include <vector>

class DrawList : public Canvas {
public:
    struct Command {
        enum class Kind { Clear, Fill, Picture, Text };
        Kind kind = Kind::Clear;
        Color color;
        Rect rect;        // Fill, Picture: where; Text: top-left corner in rect.centre
        float value = 0;  // Fill: corner radius; Picture: rotation; Text: font size
        Rect source;      // Picture
        std::string name; // Picture: its name; Text: the line
        Rect bounds;      // every pixel the command can touch (all of the canvas for Clear)
        friend bool operator==(const Command&, const Command&) = default;
    };

    explicit DrawList(const Canvas& measure) : measure_(&measure) {}

    Vec2 Size() const override { return measure_->Size(); }
    void Clear(Color color) override;
    void FillRect(const Rect& rect, Color color, float cornerRadius) override;
    void DrawPicture(std::string_view picture, const Rect& dest, float rotationDegrees, Color tint,
                     const Rect& source) override;
    Vec2 PictureSize(std::string_view picture) const override { return measure_->PictureSize(picture); }
    float MeasureText(std::string_view utf8, float fontSize) const override {
        return measure_->MeasureText(utf8, fontSize);
    }
    float LineHeight(float fontSize) const override { return measure_->LineHeight(fontSize); }
    std::uint64_t MeasuresKey() const override { return measure_->MeasuresKey(); }
    void DrawText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color) override;
    void DrawMeasuredText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color, float width) override;

    // Draws the recorded commands, in order, on `target`, leaving out those that a later opaque
    // fill covers whole (they could not be seen), and drawing a large fill that one covers in good
    // part only around that part (clipped strips), on a target that clips exactly.
    void Replay(Canvas& target) const;
    // Draws, limited to each of `clips` in turn, the commands that reach into it; Clear fills the clip.
    void ReplayInside(Canvas& target, const std::vector<Rect>& clips) const;
    const std::vector<Command>& Commands() const { return commands_; }
    void Reset() { commands_.clear(); }
    // Puts `with` in place of the `count` commands from `first` on (one widget's, redrawn).
    void Replace(std::size_t first, std::size_t count, const std::vector<Command>& with);
    void Reserve(std::size_t commands) { commands_.reserve(commands); }
    friend bool operator==(const DrawList& a, const DrawList& b) { return a.commands_ == b.commands_; }

private:
    struct Visibility {
        bool hidden = false;         // covered whole by a later opaque fill
        std::optional<Rect> covered; // Fill: the largest part a later opaque fill covers, worth leaving out
    };
    // What of each command can be seen; worked out only for the commands `wanted` marks, when given.
    std::vector<Visibility> Visibilities(const std::vector<bool>* wanted = nullptr) const;
    static void Draw(Canvas& target, const Command& command);
    // Draws what of `command` can be seen, within `clip` when there is one (and leaves that clip set).
    static void DrawVisible(Canvas& target, const Command& command, const Visibility& visibility, const Rect* clip);

    const Canvas* measure_;
    std::vector<Command> commands_;
};
