#include "platform/engine/DrawList.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Room around a command's own rectangle for filtering and rounding to pixels.
constexpr float Margin = 3;

Rect Grown(const Rect& r, Vec2 by) { return {r.centre, {r.size.x + 2 * by.x, r.size.y + 2 * by.y}}; }

bool Overlap(const Rect& a, const Rect& b) {
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Bottom() < b.Top() && b.Bottom() < a.Top();
}

// The upright box around a rectangle turned about its centre.
Rect TurnedBox(const Rect& r, float degrees) {
    if (degrees == 0) {
        return r;
    }
    const double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const auto c = static_cast<float>(std::abs(std::cos(radians)));
    const auto s = static_cast<float>(std::abs(std::sin(radians)));
    return {r.centre, {r.size.x * c + r.size.y * s, r.size.x * s + r.size.y * c}};
}
} // namespace

void DrawList::Clear(Color color) {
    Command c;
    c.kind = Command::Kind::Clear;
    c.color = color;
    c.bounds = {{0, 0}, Size()};
    commands_.push_back(std::move(c));
}

void DrawList::FillRect(const Rect& rect, Color color, float cornerRadius) {
    Command c;
    c.kind = Command::Kind::Fill;
    c.color = color;
    c.rect = rect;
    c.value = cornerRadius;
    c.bounds = Grown(rect, {Margin, Margin});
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
    c.bounds = Grown(TurnedBox(dest, rotationDegrees), {Margin, Margin});
    commands_.push_back(std::move(c));
}

void DrawList::DrawText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color) {
    DrawMeasuredText(utf8, topLeft, fontSize, color, measure_->MeasureText(utf8, fontSize));
}

void DrawList::DrawMeasuredText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color, float width) {
    Command c;
    c.kind = Command::Kind::Text;
    c.color = color;
    c.rect = {topLeft, {}};
    c.value = fontSize;
    c.name = utf8;
    // The rendered line is as wide as measured and about a line high; glyphs may reach a little
    // beyond both.
    const float height = std::max(measure_->LineHeight(fontSize), fontSize * 1.5f);
    const float pad = Margin + fontSize * 0.25f;
    c.bounds = Grown({{topLeft.x + width / 2, topLeft.y - height / 2}, {width, height}}, {pad, pad});
    commands_.push_back(std::move(c));
}

void DrawList::Replace(std::size_t first, std::size_t count, const std::vector<Command>& with) {
    const auto at = commands_.begin() + static_cast<std::ptrdiff_t>(first);
    const std::size_t kept = std::min(count, with.size());
    std::copy(with.begin(), with.begin() + static_cast<std::ptrdiff_t>(kept), at);
    if (with.size() > count) {
        commands_.insert(at + static_cast<std::ptrdiff_t>(count), with.begin() + static_cast<std::ptrdiff_t>(count),
                         with.end());
    } else if (with.size() < count) {
        commands_.erase(at + static_cast<std::ptrdiff_t>(kept), at + static_cast<std::ptrdiff_t>(count));
    }
}

void DrawList::Draw(Canvas& target, const Command& c) {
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

namespace {
// The parts of an opaque fill that are surely covered, whatever its corners: the rectangle
// without the corner rows and the one without the corner columns, one pixel in from each edge.
struct Cover {
    Rect tall;
    Rect wide;
};

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.Left() >= outer.Left() && inner.Right() <= outer.Right() && inner.Bottom() >= outer.Bottom() &&
           inner.Top() <= outer.Top();
}

Rect FromEdges(float left, float bottom, float right, float top) {
    return {{(left + right) / 2, (bottom + top) / 2}, {right - left, top - bottom}};
}

float Area(const Rect& r) { return r.size.x * r.size.y; }

std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.Left(), b.Left());
    const float right = std::min(a.Right(), b.Right());
    const float bottom = std::max(a.Bottom(), b.Bottom());
    const float top = std::min(a.Top(), b.Top());
    if (!(right > left && top > bottom)) {
        return std::nullopt;
    }
    return FromEdges(left, bottom, right, top);
}

// Below this many canvas pixels covered, a fill is drawn whole.
constexpr float MinimumCutArea = 40000;
} // namespace

std::vector<DrawList::Visibility> DrawList::Visibilities(const std::vector<bool>* wanted) const {
    std::vector<Visibility> seen(commands_.size());
    std::vector<Cover> covers; // of the commands after the one looked at
    for (std::size_t i = commands_.size(); i-- > 0;) {
        const Command& c = commands_[i];
        if (c.kind == Command::Kind::Clear) {
            continue; // it also clears what lies outside the canvas (a window's side bars)
        }
        // A command that is not wanted still covers those before it.
        const std::size_t looked = wanted == nullptr || (*wanted)[i] ? covers.size() : 0;
        float largest = 0;
        for (std::size_t k = 0; k < looked; ++k) {
            const Cover& cover = covers[k];
            if (Inside(c.bounds, cover.tall) || Inside(c.bounds, cover.wide)) {
                seen[i].hidden = true;
                break;
            }
            if (c.kind != Command::Kind::Fill) {
                continue;
            }
            for (const Rect& part : {cover.tall, cover.wide}) {
                if (const auto shared = Intersection(c.bounds, part); shared && Area(*shared) > largest) {
                    largest = Area(*shared);
                    seen[i].covered = *shared;
                }
            }
        }
        // Cutting a fill into strips pays only where much of a large one is covered.
        if (largest < MinimumCutArea || largest < Area(c.bounds) / 4) {
            seen[i].covered.reset();
        }
        if (c.kind == Command::Kind::Fill && c.color.a == 255) {
            const float corner = std::max(c.value, 0.0f);
            const Vec2 s = c.rect.size;
            covers.push_back(
                {{c.rect.centre, {s.x - 2 * corner - 2, s.y - 2}}, {c.rect.centre, {s.x - 2, s.y - 2 * corner - 2}}});
        }
    }
    return seen;
}

void DrawList::DrawVisible(Canvas& target, const Command& c, const Visibility& v, const Rect* clip) {
    if (v.hidden) {
        return;
    }
    if (!v.covered || !target.ClipsExactly()) {
        Draw(target, c);
        return;
    }
    // The fill where no later opaque fill paints over it: the strips above, below, left and
    // right of the covered part, on whole pixels so that no two strips share one (a translucent
    // fill would blend twice there).
    const Rect b = FromEdges(std::floor(c.bounds.Left()), std::floor(c.bounds.Bottom()), std::ceil(c.bounds.Right()),
                             std::ceil(c.bounds.Top()));
    const Rect k = FromEdges(std::ceil(v.covered->Left()), std::ceil(v.covered->Bottom()),
                             std::floor(v.covered->Right()), std::floor(v.covered->Top()));
    if (!(k.size.x > 0 && k.size.y > 0)) {
        Draw(target, c);
        return;
    }
    const Rect strips[] = {
        FromEdges(b.Left(), k.Top(), b.Right(), b.Top()),
        FromEdges(b.Left(), b.Bottom(), b.Right(), k.Bottom()),
        FromEdges(b.Left(), k.Bottom(), k.Left(), k.Top()),
        FromEdges(k.Right(), k.Bottom(), b.Right(), k.Top()),
    };
    for (const Rect& strip : strips) {
        const auto part = clip != nullptr ? Intersection(strip, *clip) : std::optional<Rect>(strip);
        if (part && part->size.x > 0 && part->size.y > 0) {
            target.SetClip(&*part);
            Draw(target, c);
        }
    }
    target.SetClip(clip);
}

void DrawList::Replay(Canvas& target) const {
    const std::vector<Visibility> seen = Visibilities();
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        DrawVisible(target, commands_[i], seen[i], nullptr);
    }
}

void DrawList::ReplayInside(Canvas& target, const std::vector<Rect>& clips) const {
    // What can be seen is worked out once, for the commands that reach into a clip.
    std::vector<bool> reaching(commands_.size(), false);
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        reaching[i] = commands_[i].kind != Command::Kind::Clear &&
                      std::any_of(clips.begin(), clips.end(),
                                  [&](const Rect& clip) { return Overlap(commands_[i].bounds, clip); });
    }
    const std::vector<Visibility> seen = Visibilities(&reaching);
    for (const Rect& clip : clips) {
        target.SetClip(&clip);
        for (std::size_t i = 0; i < commands_.size(); ++i) {
            const Command& c = commands_[i];
            if (c.kind == Command::Kind::Clear) {
                // A little beyond the clip, which limits it: a target that scales rounds the clip
                // outwards to its own pixels, and the fill must reach every one of them.
                target.FillRect(Grown(clip, {Margin, Margin}), c.color, 0);
            } else if (Overlap(c.bounds, clip)) {
                DrawVisible(target, c, seen[i], &clip);
            }
        }
        target.SetClip(nullptr);
    }
}
