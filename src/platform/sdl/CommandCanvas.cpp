/*
 * Turns canvas calls into 32-bit words appended to commands_, converting canvas units to target
 * pixels, and gathers rendered text pixels beside them in linePixels_. The owner hands both
 * buffers over and then calls ClearCommands. Text goes through LineFor, which names a line defined
 * earlier or renders it and writes its definition ahead of the drawing command. The line cache
 * outlives the buffers and its drop handler writes into the same stream, so commands must be
 * carried out in order, with none skipped.
 */
#include "platform/sdl/CommandCanvas.h"

#include "platform/engine/TextLayout.h"
#include "platform/sdl/FillBands.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlFontFace.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

namespace {
// The separator keeps size and text apart: without it size 1 with "23" and size 12 with "3" would
// both give "123".
std::string LineKey(int pixelSize, std::string_view utf8) {
    std::string key = std::to_string(pixelSize);
    key += '\x1f';
    key += utf8;
    return key;
}

// The pixels a graphics processor fills for a rectangle: those whose centres lie inside it.
PixelRect ByPixelCentres(const PixelRect& r) {
    // A span from 10.4 to 12.4 becomes pixels 10 and 11, whose centres are 10.5 and 11.5. One from
    // 10.6 to 10.9 holds no centre and gets width 0, which FillRect drops.
    const float left = std::ceil(r.x - 0.5f);
    const float top = std::ceil(r.y - 0.5f);
    return {left, top, std::ceil(r.x + r.w - 0.5f) - left, std::ceil(r.y + r.h - 0.5f) - top};
}

// An unreadable image or index gives nullopt; lines that Parse rejects only add to problems. The
// image size is there for Parse to check the entries against.
std::optional<AtlasIndex> ReadAtlasIndex(const std::string& directory, std::vector<std::string>& problems) {
    int width = 0;
    int height = 0;
    if (!PngFile::ReadSize(directory + "/atlas.png", width, height)) {
        problems.push_back("picture atlas " + directory + "/atlas.png cannot be read; pictures are not drawn");
        return std::nullopt;
    }
    std::ifstream in(directory + "/atlas.txt");
    if (!in) {
        problems.push_back("picture atlas index " + directory + "/atlas.txt cannot be read; pictures are not drawn");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return AtlasIndex::Parse(text.str(), width, height, problems);
}
} // namespace

CommandCanvas::CommandCanvas(Vec2 canvasSize, Vec2 targetSize, const std::string& assetDirectory, DebugSink debug,
                             std::size_t textCacheBytes)
    : transform_(canvasSize, targetSize), debug_(std::move(debug)),
      font_(std::make_unique<SdlFontFace>(assetDirectory + "/fonts/NanumGothic.ttf")), lines_(textCacheBytes) {
    if (!font_->Loaded()) {
        Report(font_->Problem());
    }
    std::vector<std::string> problems;
    atlas_ = ReadAtlasIndex(assetDirectory, problems);
    for (const std::string& problem : problems) {
        Report(problem);
    }
    // The page keeps a line's pixels as long as the cache keeps the line.
    lines_.OnDrop([this](Line& line) {
        // Runs inside lines_.Insert, so these words land wherever the stream stands then; LineFor
        // therefore inserts only between whole commands.
        Put(Op::ForgetLine);
        Put(line.id);
    });
}

CommandCanvas::~CommandCanvas() = default;

Vec2 CommandCanvas::Size() const { return transform_.CanvasSize(); }

std::uint32_t CommandCanvas::PackColor(Color c) {
    return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
           (static_cast<std::uint32_t>(c.b) << 8) | c.a;
}

void CommandCanvas::PutFloat(float value) { commands_.push_back(std::bit_cast<std::uint32_t>(value)); }

// DefineLine offsets count from the start of linePixels_, so both buffers are emptied together.
// Cached lines stay and are later drawn by id alone, so clearing commands that were not carried
// out would leave those ids undefined.
void CommandCanvas::ClearCommands() {
    commands_.clear();
    linePixels_.clear();
}

void CommandCanvas::Report(std::string_view line) const {
    if (debug_) {
        debug_(line);
    }
}

void CommandCanvas::Clear(Color color) {
    Put(Op::Clear);
    Put(PackColor(color));
}

void CommandCanvas::FillRect(const Rect& rect, Color color, float cornerRadius) {
    const PixelRect r = transform_.RectToPixels(rect);
    if (!(r.w > 0 && r.h > 0) || color.a == 0) {
        return;
    }
    // The radius is held to half the shorter side: a 100 by 20 pixel rectangle asked for radius 30
    // gets 10. Below one pixel the corners stay square.
    const float radius = std::min({transform_.LengthToPixels(std::max(cornerRadius, 0.0f)), r.w / 2, r.h / 2});
    std::vector<PixelRect> bands = radius >= 1 ? FillBands::Rounded(r, radius) : std::vector{ByPixelCentres(r)};
    if (clip_) {
        // A redrawn part usually cuts a few of a large rounded panel's many bands.
        const PixelRect c = *clip_;
        // Bands are dropped or kept whole, not trimmed. This has to precede writing the count,
        // which tells the reader where the next command starts.
        std::erase_if(bands, [&c](const PixelRect& b) {
            return b.x >= c.x + c.w || b.x + b.w <= c.x || b.y >= c.y + c.h || b.y + b.h <= c.y;
        });
    }
    std::erase_if(bands, [](const PixelRect& b) { return !(b.w > 0 && b.h > 0); });
    if (bands.empty()) {
        return;
    }
    Put(Op::Fill);
    Put(PackColor(color));
    Put(static_cast<std::uint32_t>(bands.size()));
    for (const PixelRect& band : bands) {
        PutFloat(band.x);
        PutFloat(band.y);
        PutFloat(band.w);
        PutFloat(band.h);
    }
}

void CommandCanvas::DrawPicture(std::string_view picture, const Rect& dest, float rotationDegrees, Color tint,
                                const Rect& source) {
    if (!atlas_ || tint.a == 0) {
        return;
    }
    const auto entry = atlas_->Find(picture);
    if (!entry) {
        // emplace succeeds only for a name not yet in the set, so a picture missing in every frame
        // is reported once.
        if (unknownPictures_.emplace(picture).second) {
            Report("no picture named \"" + std::string(picture) + "\" in the atlas");
        }
        return;
    }
    const float left = std::clamp(source.Left(), 0.0f, 1.0f);
    const float right = std::clamp(source.Right(), 0.0f, 1.0f);
    const float bottom = std::clamp(source.Bottom(), 0.0f, 1.0f);
    const float top = std::clamp(source.Top(), 0.0f, 1.0f);
    // Source fractions are y up; atlas pixels are y down. Rounded as SdlCanvas rounds them.
    const int sx = entry->x + static_cast<int>(std::lround(left * static_cast<float>(entry->w)));
    const int sy = entry->y + static_cast<int>(std::lround((1 - top) * static_cast<float>(entry->h)));
    const int sw = static_cast<int>(std::lround((right - left) * static_cast<float>(entry->w)));
    const int sh = static_cast<int>(std::lround((top - bottom) * static_cast<float>(entry->h)));
    const PixelRect d = transform_.RectToPixels(dest);
    if (sw <= 0 || sh <= 0 || !(d.w > 0 && d.h > 0)) {
        return;
    }
    Put(Op::Picture);
    Put(PackColor(tint));
    for (const int v : {sx, sy, sw, sh}) {
        Put(static_cast<std::uint32_t>(v));
    }
    for (const float v : {d.x, d.y, d.w, d.h}) {
        PutFloat(v);
    }
    // Zero is kept apart because negating it gives -0.0f, whose bits differ from those of 0.0f.
    PutFloat(rotationDegrees == 0 ? 0.0f : -rotationDegrees); // y is up on the canvas, down on the target
}

Vec2 CommandCanvas::PictureSize(std::string_view picture) const {
    const auto entry = atlas_ ? atlas_->Find(picture) : std::nullopt;
    if (!entry) {
        return {};
    }
    return {static_cast<float>(entry->w), static_cast<float>(entry->h)};
}

float CommandCanvas::MeasureText(std::string_view utf8, float fontSize) const {
    const float scale = transform_.Scale().x;
    if (!font_->Loaded()) {
        // Without a font, lay text out as if every code point were half an em wide.
        return static_cast<float>(TextLayout::CodePoints(utf8).size()) * fontSize / 2;
    }
    const int px = SdlFontFace::ClampSize(transform_.LengthToPixels(fontSize));
    const std::string key = LineKey(px, utf8);
    // Widths are cached in target pixels and divided by the scale on the way out: 90 pixels at
    // scale 2 are 45 units. Each entry costs 1, so the budget counts texts, not bytes.
    if (const int* known = widths_.Find(key)) {
        return static_cast<float>(*known) / scale;
    }
    const int width = font_->Measure(utf8, px);
    widths_.Insert(key, width, 1);
    return static_cast<float>(width) / scale;
}

float CommandCanvas::LineHeight(float fontSize) const {
    if (!font_->Loaded()) {
        return fontSize * 1.2f;
    }
    const int px = SdlFontFace::ClampSize(transform_.LengthToPixels(fontSize));
    return static_cast<float>(font_->LineHeight(px)) / transform_.Scale().y;
}

std::optional<CommandCanvas::Line> CommandCanvas::LineFor(std::string_view utf8, int px, Color color) {
    std::string key = LineKey(px, utf8);
    // The colour is part of the key because it is baked into the pixels. It takes exactly the last
    // four bytes, so it cannot be mistaken for text.
    key.append({'\x1f', static_cast<char>(color.r), static_cast<char>(color.g), static_cast<char>(color.b),
                static_cast<char>(color.a)});
    if (const Line* known = lines_.Find(key)) {
        return *known;
    }
    SDL_Surface* rendered = font_->Render(utf8, px, SDL_Color{color.r, color.g, color.b, 255});
    SDL_Surface* rgba = rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(rendered);
    // SDL_FreeSurface accepts null, so this path frees without a test. A failure is not cached:
    // the next draw tries again.
    if (rgba == nullptr || rgba->w <= 0 || rgba->h <= 0 || SDL_LockSurface(rgba) != 0) {
        SDL_FreeSurface(rgba);
        return std::nullopt;
    }
    const Line line{nextLineId_++, rgba->w, rgba->h};
    const std::size_t offset = linePixels_.size();
    const auto rowBytes = static_cast<std::size_t>(line.w) * 4;
    linePixels_.resize(offset + rowBytes * static_cast<std::size_t>(line.h));
    // Copied row by row because the surface's pitch may exceed w * 4, while the stored rows are
    // packed.
    for (int y = 0; y < line.h; ++y) {
        const auto* from =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::uint8_t* to = linePixels_.data() + offset + static_cast<std::size_t>(y) * rowBytes;
        for (std::size_t x = 0; x < rowBytes; x += 4) {
            to[x] = from[x];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x + 2];
            // A translucent colour is baked into the coverage, rounded as SdlCanvas rounds it.
            to[x + 3] = static_cast<std::uint8_t>((static_cast<unsigned>(from[x + 3]) * color.a + 127) / 255);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Defined before the cache may drop older lines for it (their forgetting follows).
    Put(Op::DefineLine);
    Put(line.id);
    Put(static_cast<std::uint32_t>(line.w));
    Put(static_cast<std::uint32_t>(line.h));
    Put(static_cast<std::uint32_t>(offset));
    // May append ForgetLine for older lines; any DrawLine already written for them comes earlier
    // in the stream and stays valid.
    lines_.Insert(key, line, rowBytes * static_cast<std::size_t>(line.h));
    return line;
}

void CommandCanvas::DrawText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color) {
    if (!font_->Loaded() || utf8.empty() || color.a == 0) {
        return;
    }
    const int px = SdlFontFace::ClampSize(transform_.LengthToPixels(fontSize));
    // LineFor may write whole commands of its own, so it has to finish before DrawLine and its
    // operands begin.
    const auto line = LineFor(utf8, px, color);
    if (!line) {
        return;
    }
    const Vec2 p = transform_.ToPixels(topLeft);
    Put(Op::DrawLine);
    Put(line->id);
    PutFloat(p.x);
    PutFloat(p.y);
}

void CommandCanvas::SetClip(const Rect* rect) {
    if (rect == nullptr) {
        if (clip_) {
            Put(Op::Unclip);
        }
        clip_.reset();
        return;
    }
    const PixelRect p = transform_.RectToPixels(*rect);
    const float left = std::floor(p.x);
    const float top = std::floor(p.y);
    // Rounded outwards so that no pixel the rectangle touches is lost: 10.3 to 15.7 becomes 10 to
    // 16, width 6. A further call replaces the clip and does not intersect it.
    clip_ = PixelRect{left, top, std::ceil(p.x + p.w) - left, std::ceil(p.y + p.h) - top};
    Put(Op::Clip);
    for (const float v : {clip_->x, clip_->y, clip_->w, clip_->h}) {
        // Goes through a signed integer because a clip may start left of or above the target, and
        // converting a negative float straight to unsigned is undefined.
        Put(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
    }
}

bool CommandCanvas::ClipsExactly() const {
    const Vec2 scale = transform_.Scale();
    return scale.x == 1.0f && scale.y == 1.0f;
}
