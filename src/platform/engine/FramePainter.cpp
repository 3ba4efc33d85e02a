/*
 * Keeps the last recorded frame and replays it to the canvas whole, in rectangles, or not at all.
 * Paint first tries the short way: when SameWidgets holds, RecordChanges patches the kept frame in
 * place and reports the bounds that changed. Otherwise RecordWhole builds a new frame and Damage
 * compares it with the kept one. Both ways pass their boxes through PartsAround, which merges them
 * and gives up when they cover too much. The kept frame and the entries must match, since an entry
 * finds its widget's commands by index.
 */
#include "platform/engine/FramePainter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widget.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace {
// Beyond this share of the canvas a whole frame costs about as much as its parts.
constexpr float LargestPartialShare = 0.5f;
// More separate rectangles than this are drawn as the one around them all.
constexpr std::size_t MostRectangles = 12;

using Command = DrawList::Command;

// Equal commands must hash alike, while unequal ones may collide, so Damage confirms each match
// with ==. The bounds are left out, which can only cost extra comparisons.
std::size_t HashOf(const Command& c) {
    std::size_t h = std::hash<std::string_view>{}(c.name);
    auto mix = [&h](float v) { h = h * 1000003u ^ std::hash<float>{}(v); };
    mix(static_cast<float>(c.kind));
    mix(static_cast<float>(c.color.r << 24 | c.color.g << 16 | c.color.b << 8 | c.color.a));
    for (float v : {c.rect.centre.x, c.rect.centre.y, c.rect.size.x, c.rect.size.y, c.value}) {
        mix(v);
    }
    return h;
}

// Edges in canvas coordinates, with the origin at the canvas centre and y growing upwards.
struct Box {
    float left, bottom, right, top;
    float Area() const { return (right - left) * (top - bottom); }
    // Sharing only an edge or a corner counts as touching, so adjacent boxes are joined too.
    bool Touches(const Box& o) const {
        return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
    }
    void Add(const Box& o) {
        left = std::min(left, o.left);
        bottom = std::min(bottom, o.bottom);
        right = std::max(right, o.right);
        top = std::max(top, o.top);
    }
};

// A command's bounds snapped outwards to whole pixels and cut to the canvas; none when empty.
std::optional<Box> BoxOf(const Rect& r, Vec2 canvas) {
    // On a canvas 800 wide the edges are -400 and 400, so a span from 390.4 to 410 becomes 390 to
    // 400.
    Box b{std::floor(std::max(r.Left(), -canvas.x / 2)), std::floor(std::max(r.Bottom(), -canvas.y / 2)),
          std::ceil(std::min(r.Right(), canvas.x / 2)), std::ceil(std::min(r.Top(), canvas.y / 2))};
    // A rectangle wholly outside comes out inverted: from 450 to 480 on that canvas gives left 450
    // and right 400.
    if (b.right > b.left && b.top > b.bottom) {
        return b;
    }
    return std::nullopt;
}

void AddBox(std::vector<Box>& boxes, const Rect& r, Vec2 canvas) {
    if (const auto b = BoxOf(r, canvas)) {
        boxes.push_back(*b);
    }
}

// Joins touching boxes until none touch; too many become one.
std::vector<Box> Merged(std::vector<Box> boxes) {
    // A joined box may now touch one it missed before, so the search starts over after each join.
    // Every join removes a box, which ends the loop.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (boxes[i].Touches(boxes[j])) {
                    boxes[i].Add(boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
    if (boxes.size() > MostRectangles) {
        Box all = boxes.front();
        for (const Box& box : boxes) {
            all.Add(box);
        }
        return {all};
    }
    return boxes;
}
// Grows the boxes until no picture or text line is cut by a box's edge: the software renderer
// samples a scaled picture that a clip cuts slightly differently from a whole one, so a part
// redrawn with a cut picture would not match the whole frame along the cut.
std::vector<Box> WholePictures(std::vector<Box> boxes, const DrawList& frame, Vec2 canvas) {
    std::vector<Box> pictures; // of the pictures and text lines, worked out once
    for (const Command& c : frame.Commands()) {
        if (c.kind == Command::Kind::Picture || c.kind == Command::Kind::Text) {
            if (const auto own = BoxOf(c.bounds, canvas)) {
                pictures.push_back(*own);
            }
        }
    }
    // Taking in one picture can make a box reach another, so passes repeat until no edge moves. A
    // box 0 to 10 wide with pictures at 8 to 20 and 19 to 30 ends as 0 to 30. The pictures are cut
    // to the canvas, so growth is bounded.
    for (bool grown = true; grown;) {
        grown = false;
        for (Box& box : boxes) {
            for (const Box& own : pictures) {
                if (!box.Touches(own)) {
                    continue;
                }
                const Box before = box;
                box.Add(own);
                grown = grown || before.left != box.left || before.right != box.right || before.bottom != box.bottom ||
                        before.top != box.top;
            }
        }
        boxes = Merged(std::move(boxes));
    }
    return boxes;
}
// The rectangles to redraw around the boxes where a frame changed (see Damage).
std::optional<std::vector<Rect>> PartsAround(std::vector<Box> boxes, const DrawList& after, Vec2 canvasSize,
                                             float largest, bool wholePictures) {
    // Merging first leaves no overlaps, so the area summed below counts no pixel twice.
    boxes = Merged(std::move(boxes));
    if (wholePictures) {
        boxes = WholePictures(std::move(boxes), after, canvasSize);
    }
    float area = 0;
    std::vector<Rect> rects;
    for (const Box& box : boxes) {
        area += box.Area();
        rects.push_back(
            {{(box.left + box.right) / 2, (box.bottom + box.top) / 2}, {box.right - box.left, box.top - box.bottom}});
    }
    // Exactly the limit still passes: with a share of 0.5 on 800 by 600, up to 240000 square
    // pixels are redrawn in parts.
    if (area > largest * canvasSize.x * canvasSize.y) {
        return std::nullopt;
    }
    return rects;
}

// False when the widget cannot tell its state or throws. The state may then be half filled, so
// callers use it only after true.
bool Describe(const Widget& widget, DrawnState& state) {
    state.Reset();
    try {
        return widget.DescribeDrawing(state);
    } catch (...) {
        return false; // recorded again, where Draw's failure is logged
    }
}
} // namespace

// Trims the common start and end, pairs equal commands in between, and boxes the unpaired ones.
// From A B C D to A C E D, the middles are B C and C E; C pairs, so only the bounds of B and E are
// damaged.
std::optional<std::vector<Rect>> FramePainter::Damage(const DrawList& before, const DrawList& after, Vec2 canvasSize,
                                                      float largest, bool wholePictures) {
    const auto& a = before.Commands();
    const auto& b = after.Commands();
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first]) {
        ++first;
    }
    std::size_t endA = a.size();
    std::size_t endB = b.size();
    // Stopping at `first` keeps the common end from overlapping the common start: from X to X X,
    // the second X remains as one that came.
    while (endA > first && endB > first && a[endA - 1] == b[endB - 1]) {
        --endA;
        --endB;
    }
    // Pair equal commands of the two middles; what stays unpaired came or went.
    std::unordered_multimap<std::size_t, std::size_t> unpairedB;
    for (std::size_t j = first; j < endB; ++j) {
        unpairedB.emplace(HashOf(b[j]), j);
    }
    std::vector<bool> pairedA(endA - first, false);
    std::vector<bool> pairedB(endB - first, false);
    for (std::size_t i = first; i < endA; ++i) {
        auto [from, to] = unpairedB.equal_range(HashOf(a[i]));
        for (auto it = from; it != to; ++it) {
            if (b[it->second] == a[i]) {
                pairedA[i - first] = true;
                pairedB[it->second - first] = true;
                // Each command pairs once, so of two equal commands before and one after, one
                // counts as gone. The erase invalidates `it`, hence the break.
                unpairedB.erase(it);
                break;
            }
        }
    }
    // The commands that stayed must keep their order, or pixels outside the changes may differ.
    std::size_t j = first;
    std::vector<Box> boxes;
    for (std::size_t i = first; i < endA; ++i) {
        if (!pairedA[i - first]) {
            if (a[i].kind == Command::Kind::Clear) {
                return std::nullopt;
            }
            AddBox(boxes, a[i].bounds, canvasSize);
            continue;
        }
        while (j < endB && !pairedB[j - first]) {
            ++j;
        }
        // Both middles are walked over their paired commands only. B C turned into C B pairs fully
        // but fails here, because overlapping commands would now cover each other differently.
        if (j == endB || !(a[i] == b[j])) {
            return std::nullopt;
        }
        ++j;
    }
    for (std::size_t k = first; k < endB; ++k) {
        if (!pairedB[k - first]) {
            if (b[k].kind == Command::Kind::Clear) {
                return std::nullopt;
            }
            AddBox(boxes, b[k].bounds, canvasSize);
        }
    }
    return PartsAround(std::move(boxes), after, canvasSize, largest, wholePictures);
}

bool FramePainter::Paint(Engine& engine, Canvas& canvas, bool repaint) {
    if (!repaint && last_ && SameWidgets(engine.ShownWidgets(), canvas)) {
        // This has already updated the kept frame, so the parts and the drawing below work from
        // the new commands, even when the result is nullopt.
        const std::optional<std::vector<Rect>> changed = RecordChanges(engine, canvas);
        // Empty means no command changed; nullopt means a clear was involved and leads to a whole
        // redraw.
        if (changed && changed->empty()) {
            return false;
        }
        std::optional<std::vector<Rect>> parts;
        if (changed && keepsPixels_) {
            std::vector<Box> boxes;
            for (const Rect& bounds : *changed) {
                AddBox(boxes, bounds, canvas.Size());
            }
            parts = PartsAround(std::move(boxes), *last_, canvas.Size(), LargestPartialShare,
                                !canvas.CutsPicturesExactly());
        }
        Draw(canvas, std::move(parts));
        return true;
    }
    DrawList next(canvas);
    if (last_) {
        next.Reserve(last_->Commands().size());
    }
    std::vector<Entry> entries;
    RecordWhole(engine, next, entries);
    // Noted even if the frame turns out equal, so that the next call can take the short way.
    shape_ = SceneObject::ShapeVersion();
    measures_ = canvas.MeasuresKey();
    size_ = canvas.Size();
    // The commands are equal but may come from other widgets, so the entries are replaced while
    // the kept list stays.
    if (!repaint && last_ && *last_ == next) {
        entries_ = std::move(entries);
        return false;
    }
    std::optional<std::vector<Rect>> parts;
    if (!repaint && keepsPixels_ && last_) {
        // Must run before the kept frame is overwritten, as it needs both recordings.
        parts = Damage(*last_, next, canvas.Size(), LargestPartialShare, !canvas.CutsPicturesExactly());
    }
    last_ = std::move(next);
    entries_ = std::move(entries);
    Draw(canvas, std::move(parts));
    return true;
}

void FramePainter::RecordWhole(Engine& engine, DrawList& frame, std::vector<Entry>& entries) {
    const std::vector<Widget*>& widgets = engine.ShownWidgets();
    // The background comes before the first entry, so no widget's run includes it.
    frame.Clear(background_);
    entries.resize(widgets.size());
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        Entry& entry = entries[i];
        entry.widget = widgets[i];
        entry.first = frame.Commands().size();
        engine.DrawWidget(*entry.widget, frame);
        entry.count = frame.Commands().size() - entry.first;
        entry.described = Describe(*entry.widget, now_);
        if (entry.described) {
            entry.state.Keep(now_);
        }
    }
}

bool FramePainter::SameWidgets(const std::vector<Widget*>& widgets, const Canvas& canvas) const {
    if (shape_ != SceneObject::ShapeVersion() || measures_ != canvas.MeasuresKey() || !(size_ == canvas.Size()) ||
        widgets.size() != entries_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        // Pointers are compared, not followed. Once they match the current list, RecordChanges can
        // use the entries' widgets.
        if (widgets[i] != entries_[i].widget) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<Rect>> FramePainter::RecordChanges(Engine& engine, const Canvas& canvas) {
    std::vector<Rect> changed;
    bool cleared = false;
    DrawList redrawn(canvas);
    std::size_t added = 0;   // commands added before the entry looked at
    std::size_t removed = 0; // and removed
    for (Entry& entry : entries_) {
        // Earlier replacements shift later runs, so this happens even for unchanged entries. If a
        // run of 3 commands became 5, an entry that began at 4 now begins at 6.
        entry.first = entry.first + added - removed;
        const bool described = Describe(*entry.widget, now_);
        // Skipping needs a described state both then and now; a widget that cannot tell is
        // recorded every time.
        if (described && entry.described && now_.SameAs(entry.state)) {
            continue;
        }
        entry.described = described;
        if (described) {
            entry.state.Keep(now_);
        }
        redrawn.Reset();
        engine.DrawWidget(*entry.widget, redrawn);
        const std::vector<DrawList::Command>& fresh = redrawn.Commands();
        const auto old = last_->Commands().begin() + static_cast<std::ptrdiff_t>(entry.first);
        const auto oldEnd = old + static_cast<std::ptrdiff_t>(entry.count);
        // A changed state can still give the same commands. The new state is already kept, and
        // nothing is marked as changed.
        if (std::equal(fresh.begin(), fresh.end(), old, oldEnd)) {
            continue;
        }
        auto note = [&](const Command& c) {
            cleared = cleared || c.kind == Command::Kind::Clear;
            changed.push_back(c.bounds);
        };
        // The old bounds are collected before Replace, which changes the list these iterators
        // point into. Old and new places both need redrawing when a widget moves.
        std::for_each(old, oldEnd, note);
        std::for_each(fresh.begin(), fresh.end(), note);
        last_->Replace(entry.first, entry.count, fresh);
        added += fresh.size();
        removed += entry.count;
        entry.count = fresh.size();
    }
    if (cleared) {
        return std::nullopt;
    }
    return changed;
}

// Expects the kept frame to hold the new recording already. Without parts everything is replayed
// and the damage list stays empty.
void FramePainter::Draw(Canvas& canvas, std::optional<std::vector<Rect>> parts) {
    damage_.clear();
    if (parts) {
        damage_ = std::move(*parts);
        last_->ReplayInside(canvas, damage_);
    } else {
        last_->Replay(canvas);
    }
    ++painted_;
}
