#include "platform/sdl/SdlCanvas.h"

#include "platform/engine/TextLayout.h"
#include "platform/sdl/FillBands.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/PixelBlender.h"
#include "platform/sdl/SdlFontFace.h"
#include "platform/sdl/SdlPictureAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {
struct TextureDestroyer {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

struct TextLine {
    std::unique_ptr<SDL_Texture, TextureDestroyer> texture;
    std::vector<std::uint32_t> pixels; // ARGB, when the canvas copies them itself
    int w = 0;
    int h = 0;
};

constexpr std::size_t MeasureCacheEntries = 4096;
// Drawn parts kept apart before they count as the whole target (a frame redraws a few).
constexpr std::size_t MostDrawnParts = 64;

std::string LineKey(int pixelSize, std::string_view utf8) {
    std::string key = std::to_string(pixelSize);
    key += '\x1f';
    key += utf8;
    return key;
}

// A rounded rectangle as bands of whole pixels (FillBands). The software renderer fills bands far
// faster than triangle fans, whose bounding boxes it scans whole; it truncates each band on its
// own, which whole pixels leave as they are.
std::vector<SDL_FRect> RoundedBands(const PixelRect& r, float radius) {
    std::vector<SDL_FRect> bands;
    for (const PixelRect& band : FillBands::Rounded(r, radius)) {
        bands.push_back({band.x, band.y, band.w, band.h});
    }
    return bands;
}

// The bands of a fill on a renderer that scales what it is given (a window's logical size): laid
// out on the target's own pixels, where the renderer draws them, and handed over in its logical
// units. Bands laid out on logical pixels would each be rounded on its own after the scaling, so
// that neighbours overlap (a translucent fill comes out striped) or leave a line between them.
// Each position and size is given a little more than its whole pixel, so that the renderer's
// truncation (software) and its pixel-centre rule (GPU) both land on that pixel whatever the
// error of the division.
std::vector<SDL_FRect> BandsOnScaledTarget(const PixelRect& logical, float logicalRadius, Vec2 scale) {
    const float left = std::round(logical.x * scale.x);
    const float top = std::round(logical.y * scale.y);
    const PixelRect onTarget{left, top, std::max(1.0f, std::round((logical.x + logical.w) * scale.x) - left),
                             std::max(1.0f, std::round((logical.y + logical.h) * scale.y) - top)};
    const float radius = std::min({logicalRadius * scale.x, onTarget.w / 2, onTarget.h / 2});
    std::vector<SDL_FRect> bands = radius >= 1
                                       ? RoundedBands(onTarget, radius)
                                       : std::vector<SDL_FRect>{{onTarget.x, onTarget.y, onTarget.w, onTarget.h}};
    for (SDL_FRect& band : bands) {
        band = {(band.x + 0.25f) / scale.x, (band.y + 0.25f) / scale.y, (band.w + 0.1f) / scale.x,
                (band.h + 0.1f) / scale.y};
    }
    return bands;
}
} // namespace

namespace {
// Bakes a translucent colour's alpha into a rendered line (coverage times alpha, rounded);
// false when the line's pixel layout is not the expected one and the alpha was not applied.
bool ScaleAlpha(SDL_Surface* line, std::uint8_t alpha) {
    if (alpha == 255) {
        return true;
    }
    if (line->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_LockSurface(line) != 0) {
        return false;
    }
    for (int y = 0; y < line->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(line->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * line->pitch);
        for (int x = 0; x < line->w; ++x) {
            const std::uint32_t coverage = row[x] >> 24;
            const std::uint32_t scaled = (coverage * alpha + 127) / 255;
            row[x] = (row[x] & 0x00FFFFFFu) | (scaled << 24);
        }
    }
    SDL_UnlockSurface(line);
    return true;
}
} // namespace

struct SdlCanvas::Resources {
    Resources(SDL_Renderer* r, Vec2 canvasSize, Vec2 targetSize, const std::string& assets,
              std::unique_ptr<SdlPictureAtlas> startedAtlas, DebugSink sink, SDL_Surface* drawn)
        : renderer(r), transform(canvasSize, targetSize),
          surface(drawn != nullptr && drawn->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(drawn)
                      ? drawn
                      : nullptr),
          debug(std::move(sink)), font(assets + "/fonts/NanumGothic.ttf"),
          atlas(startedAtlas ? std::move(startedAtlas) : std::make_unique<SdlPictureAtlas>(assets)) {}

    // The atlas texture, made on first use; nullptr when there is no atlas.
    SDL_Texture* AtlasTexture() {
        if (!atlasReady) {
            atlasReady = true;
            atlas->Prepare(renderer);
            for (const std::string& problem : atlas->Problems()) {
                Report(problem);
            }
        }
        return atlas->Texture();
    }

    // Where drawing on the surface may go (its bounds within the clip), after what was queued
    // before is drawn (it lies below); nullopt when nowhere.
    std::optional<SDL_Rect> DrawableBounds() {
        SDL_RenderFlush(renderer);
        SDL_Rect bounds{0, 0, surface->w, surface->h};
        if (clip && !SDL_IntersectRect(&bounds, &*clip, &bounds)) {
            return std::nullopt;
        }
        return bounds;
    }

    std::uint32_t* SurfaceRow(int y) const {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface->pitch);
    }

    // Blends a translucent colour into the drawn surface over rectangles rounded as the
    // renderer rounds them (each edge and size truncated, at least one pixel) and clipped as it
    // clips them.
    void BlendIntoSurface(const SDL_FRect* rects, int count, Color color) {
        const auto bounds = DrawableBounds();
        for (int i = 0; bounds && i < count; ++i) {
            const SDL_Rect rounded{static_cast<int>(rects[i].x), static_cast<int>(rects[i].y),
                                   std::max(static_cast<int>(rects[i].w), 1),
                                   std::max(static_cast<int>(rects[i].h), 1)};
            SDL_Rect cut;
            if (!SDL_IntersectRect(&rounded, &*bounds, &cut)) {
                continue;
            }
            for (int y = cut.y; y < cut.y + cut.h; ++y) {
                PixelBlender::FillRow(SurfaceRow(y) + cut.x, cut.w, color);
            }
        }
    }

    // Copies `w` x `h` ARGB pixels with their alpha into the surface at (x, y), clipped as the
    // renderer clips a copy.
    void CopyIntoSurface(const std::vector<std::uint32_t>& pixels, int w, int h, int x, int y) {
        const auto bounds = DrawableBounds();
        const SDL_Rect at{x, y, w, h};
        SDL_Rect cut;
        if (!bounds || !SDL_IntersectRect(&at, &*bounds, &cut)) {
            return;
        }
        for (int row = cut.y; row < cut.y + cut.h; ++row) {
            const std::uint32_t* from = pixels.data() + static_cast<std::ptrdiff_t>(row - y) * w + (cut.x - x);
            PixelBlender::CopyRow(SurfaceRow(row) + cut.x, from, cut.w);
        }
    }

    // Whether a fill of this rectangle, rounded as the renderer rounds it, covers the surface.
    bool CoversSurface(const SDL_FRect& box) const {
        return surface != nullptr && static_cast<int>(box.x) <= 0 && static_cast<int>(box.y) <= 0 &&
               static_cast<int>(box.x) + static_cast<int>(box.w) >= surface->w &&
               static_cast<int>(box.y) + static_cast<int>(box.h) >= surface->h;
    }

    // How much the renderer itself scales what it is given (a window's logical size).
    Vec2 RendererScale() const {
        float x = 1;
        float y = 1;
        SDL_RenderGetScale(renderer, &x, &y);
        return {x > 0 ? x : 1, y > 0 ? y : 1};
    }

    // Whether a rectangle of the renderer's pixels lies wholly outside the clip (no pixel centre
    // of the clip inside it).
    bool OutsideClip(const SDL_FRect& box) const {
        return clip &&
               (box.x >= static_cast<float>(clip->x + clip->w) || box.x + box.w <= static_cast<float>(clip->x) ||
                box.y >= static_cast<float>(clip->y + clip->h) || box.y + box.h <= static_cast<float>(clip->y));
    }

    // Notes that something is drawn now: inside the clip, or anywhere.
    void NoteDrawing() {
        if (!clip) {
            drewWhole = true;
        } else if (!clipNoted) {
            clipNoted = true;
            drewWhole = drewWhole || drawnParts.size() >= MostDrawnParts;
            if (!drewWhole) {
                drawnParts.push_back(*clip);
            }
        }
    }

    void Report(std::string_view line) const {
        if (debug) {
            debug(line);
        }
    }

    SDL_Renderer* renderer;
    CanvasTransform transform;
    SDL_Surface* surface; // drawn into directly; nullptr when the renderer is not known to draw there
    std::optional<SDL_Rect> clip;
    bool clipNoted = false; // the clip is among drawnParts
    bool drewWhole = false;
    std::vector<SDL_Rect> drawnParts;
    std::optional<Color> pendingClear; // a clear of the surface not yet drawn
    bool copiesPixels = surface != nullptr && PixelBlender::CopiesMatchRenderer();
    DebugSink debug;
    SdlFontFace font;
    std::unique_ptr<SdlPictureAtlas> atlas;
    bool atlasReady = false;
    LruCache<std::string, TextLine> lines{TextCacheBytes};
    // Labels measure every line every frame; widths are cheap to keep.
    LruCache<std::string, int> widths{MeasureCacheEntries};
    std::set<std::string, std::less<>> unknownPictures;
    std::optional<PictureCache> pictures; // on the software renderer
};

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, Vec2 canvasSize, Vec2 targetSize, const std::string& assetDirectory,
                     std::unique_ptr<SdlPictureAtlas> atlas, DebugSink debug, SDL_Surface* drawnSurface)
    : r_(std::make_unique<Resources>(renderer, canvasSize, targetSize, assetDirectory, std::move(atlas),
                                     std::move(debug), drawnSurface)) {
    if (!r_->font.Loaded()) {
        r_->Report(r_->font.Problem());
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (r_->surface != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0) {
        r_->pictures.emplace(renderer, r_->copiesPixels);
    }
}

SdlCanvas::~SdlCanvas() = default;

Vec2 SdlCanvas::Size() const { return r_->transform.CanvasSize(); }
bool SdlCanvas::HasFont() const { return r_->font.Loaded(); }
bool SdlCanvas::HasAtlas() const { return r_->AtlasTexture() != nullptr; }
const CanvasTransform& SdlCanvas::Transform() const { return r_->transform; }
std::size_t SdlCanvas::CachedTextLines() const { return r_->lines.Size(); }

void SdlCanvas::Clear(Color color) {
    r_->drewWhole = true; // a clear ignores the clip
    if (r_->surface != nullptr) {
        // The canvas is all of the surface: a first fill that covers it makes the clear needless.
        r_->pendingClear = color;
        return;
    }
    SDL_SetRenderDrawColor(r_->renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(r_->renderer);
}

void SdlCanvas::Finish() {
    if (const auto color = std::exchange(r_->pendingClear, std::nullopt)) {
        SDL_SetRenderDrawColor(r_->renderer, color->r, color->g, color->b, color->a);
        SDL_RenderClear(r_->renderer);
    }
}

void SdlCanvas::FillRect(const Rect& rect, Color color, float cornerRadius) {
    const PixelRect r = r_->transform.RectToPixels(rect);
    if (!(r.w > 0 && r.h > 0) || color.a == 0) {
        return;
    }
    const float radius = std::min({r_->transform.LengthToPixels(std::max(cornerRadius, 0.0f)), r.w / 2, r.h / 2});
    const SDL_FRect box{r.x, r.y, r.w, r.h};
    const Vec2 scale = r_->RendererScale();
    std::vector<SDL_FRect> bands = scale.x == 1.0f && scale.y == 1.0f
                                       ? (radius >= 1 ? RoundedBands(r, radius) : std::vector<SDL_FRect>{box})
                                       : BandsOnScaledTarget(r, radius, scale);
    r_->NoteDrawing();
    if (r_->clip && radius >= 1 && scale.x == 1.0f && scale.y == 1.0f) {
        // At 1:1 the bands of a rounded fill lie on whole pixels, and one outside the clip colours
        // none of them: leave it out rather than hand it to the renderer (a large rounded panel is
        // many bands, of which a redrawn part usually cuts a few).
        std::erase_if(bands, [this](const SDL_FRect& band) { return r_->OutsideClip(band); });
        if (bands.empty()) {
            return;
        }
    }
    const int count = static_cast<int>(bands.size());
    if (r_->pendingClear && color.a == 255 && count == 1 && !r_->clip && r_->CoversSurface(box)) {
        r_->pendingClear.reset();
    }
    Finish();
    if (color.a != 255 && r_->surface != nullptr) {
        r_->BlendIntoSurface(bands.data(), count, color);
        return;
    }
    // Opaque fills need no blending, which the software renderer does pixel by pixel.
    SDL_SetRenderDrawBlendMode(r_->renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_->renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectsF(r_->renderer, bands.data(), count);
}

void SdlCanvas::DrawPicture(std::string_view picture, const Rect& dest, float rotationDegrees, Color tint,
                            const Rect& source) {
    Finish();
    SDL_Texture* texture = r_->AtlasTexture();
    if (texture == nullptr) {
        return;
    }
    const auto entry = r_->atlas->Index().Find(picture);
    if (!entry) {
        if (r_->unknownPictures.emplace(picture).second) {
            r_->Report("no picture named \"" + std::string(picture) + "\" in the atlas");
        }
        return;
    }
    const float left = std::clamp(source.Left(), 0.0f, 1.0f);
    const float right = std::clamp(source.Right(), 0.0f, 1.0f);
    const float bottom = std::clamp(source.Bottom(), 0.0f, 1.0f);
    const float top = std::clamp(source.Top(), 0.0f, 1.0f);
    // Source fractions are y up; atlas pixels are y down.
    const SDL_Rect src{entry->x + static_cast<int>(std::lround(left * static_cast<float>(entry->w))),
                       entry->y + static_cast<int>(std::lround((1 - top) * static_cast<float>(entry->h))),
                       static_cast<int>(std::lround((right - left) * static_cast<float>(entry->w))),
                       static_cast<int>(std::lround((top - bottom) * static_cast<float>(entry->h)))};
    const PixelRect d = r_->transform.RectToPixels(dest);
    if (src.w <= 0 || src.h <= 0 || !(d.w > 0 && d.h > 0)) {
        return;
    }
    r_->NoteDrawing();
    if (r_->pictures && DrawPrepared(texture, src, d, rotationDegrees, tint)) {
        return;
    }
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect dst{d.x, d.y, d.w, d.h};
    if (rotationDegrees == 0) {
        // The plain copy: renderers (the software one above all) take a slower road for CopyEx.
        SDL_RenderCopyF(r_->renderer, texture, &src, &dst);
    } else {
        SDL_RenderCopyExF(r_->renderer, texture, &src, &dst, -static_cast<double>(rotationDegrees), nullptr,
                          SDL_FLIP_NONE);
    }
}

bool SdlCanvas::DrawPrepared(SDL_Texture* atlas, const SDL_Rect& source, const PixelRect& d, float rotationDegrees,
                             Color tint) {
    // The renderer's own rounding of the destination: each edge and size truncated.
    const SDL_Rect whole{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w), static_cast<int>(d.h)};
    if (whole.w <= 0 || whole.h <= 0 || (whole.w == source.w && whole.h == source.h)) {
        return false; // nothing to draw, or no scaling to save
    }
    const PictureCache::Prepared* scaled = r_->pictures->Scaled(atlas, source, whole.w, whole.h);
    if (scaled == nullptr) {
        return false;
    }
    if (rotationDegrees == 0 && tint == Color{} && !scaled->pixels.empty()) {
        r_->CopyIntoSurface(scaled->pixels, whole.w, whole.h, whole.x, whole.y);
        return true;
    }
    SDL_Texture* texture = scaled->texture.get();
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    if (rotationDegrees == 0) {
        SDL_RenderCopy(r_->renderer, texture, nullptr, &whole);
    } else {
        // Turned about the same centre as the picture itself would be; the renderer's first step,
        // scaling into a surface of this size, is already done.
        const SDL_FRect dst{d.x, d.y, d.w, d.h};
        SDL_RenderCopyExF(r_->renderer, texture, nullptr, &dst, -static_cast<double>(rotationDegrees), nullptr,
                          SDL_FLIP_NONE);
    }
    return true;
}

Vec2 SdlCanvas::PictureSize(std::string_view picture) const {
    if (r_->AtlasTexture() == nullptr) {
        return {};
    }
    const auto entry = r_->atlas->Index().Find(picture);
    if (!entry) {
        return {};
    }
    return {static_cast<float>(entry->w), static_cast<float>(entry->h)};
}

float SdlCanvas::MeasureText(std::string_view utf8, float fontSize) const {
    const float scale = r_->transform.Scale().x;
    if (!r_->font.Loaded()) {
        // Without a font, lay text out as if every code point were half an em wide.
        return static_cast<float>(TextLayout::CodePoints(utf8).size()) * fontSize / 2;
    }
    const int px = SdlFontFace::ClampSize(r_->transform.LengthToPixels(fontSize));
    const std::string key = LineKey(px, utf8);
    if (const int* known = r_->widths.Find(key)) {
        return static_cast<float>(*known) / scale;
    }
    const int width = r_->font.Measure(utf8, px);
    r_->widths.Insert(key, width, 1);
    return static_cast<float>(width) / scale;
}

float SdlCanvas::LineHeight(float fontSize) const {
    if (!r_->font.Loaded()) {
        return fontSize * 1.2f;
    }
    const int px = SdlFontFace::ClampSize(r_->transform.LengthToPixels(fontSize));
    return static_cast<float>(r_->font.LineHeight(px)) / r_->transform.Scale().y;
}

void SdlCanvas::DrawText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color) {
    Finish();
    if (!r_->font.Loaded() || utf8.empty() || color.a == 0) {
        return;
    }
    const int px = SdlFontFace::ClampSize(r_->transform.LengthToPixels(fontSize));
    // Lines are kept in their colour, translucency included: copying a texture without colour or
    // alpha modulation is the software renderer's fast path (modulated copies cost several times
    // as much every frame), and a label rarely changes colour.
    std::string key = LineKey(px, utf8);
    key.append({'\x1f', static_cast<char>(color.r), static_cast<char>(color.g), static_cast<char>(color.b),
                static_cast<char>(color.a)});
    TextLine* line = r_->lines.Find(key);
    if (line == nullptr) {
        SDL_Surface* surface = r_->font.Render(utf8, px, SDL_Color{color.r, color.g, color.b, 255});
        if (surface == nullptr) {
            return;
        }
        const bool baked = ScaleAlpha(surface, color.a);
        TextLine made;
        made.w = surface->w;
        made.h = surface->h;
        if (baked && r_->copiesPixels && surface->format->format == SDL_PIXELFORMAT_ARGB8888 &&
            SDL_LockSurface(surface) == 0) {
            made.pixels.resize(static_cast<std::size_t>(made.w) * static_cast<std::size_t>(made.h));
            for (int y = 0; y < made.h; ++y) {
                SDL_memcpy(made.pixels.data() + static_cast<std::ptrdiff_t>(y) * made.w,
                           static_cast<const std::uint8_t*>(surface->pixels) +
                               static_cast<std::ptrdiff_t>(y) * surface->pitch,
                           static_cast<std::size_t>(made.w) * 4);
            }
            SDL_UnlockSurface(surface);
        }
        made.texture.reset(SDL_CreateTextureFromSurface(r_->renderer, surface));
        SDL_FreeSurface(surface);
        if (!made.texture) {
            return;
        }
        SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
        if (!baked) {
            SDL_SetTextureAlphaMod(made.texture.get(), color.a);
        }
        SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
        const auto bytes =
            static_cast<std::size_t>(made.w) * static_cast<std::size_t>(made.h) * 4 + made.pixels.size() * 4;
        line = &r_->lines.Insert(key, std::move(made), bytes);
    }
    r_->NoteDrawing();
    const Vec2 p = r_->transform.ToPixels(topLeft);
    if (!line->pixels.empty()) {
        // Where the renderer puts a copy: the corner truncated.
        r_->CopyIntoSurface(line->pixels, line->w, line->h, static_cast<int>(p.x), static_cast<int>(p.y));
        return;
    }
    const SDL_FRect dst{p.x, p.y, static_cast<float>(line->w), static_cast<float>(line->h)};
    SDL_RenderCopyF(r_->renderer, line->texture.get(), nullptr, &dst);
}

bool SdlCanvas::ClipsExactly() const {
    const Vec2 renderer = r_->RendererScale();
    const Vec2 transform = r_->transform.Scale();
    return renderer.x == 1.0f && renderer.y == 1.0f && transform.x == 1.0f && transform.y == 1.0f;
}

bool SdlCanvas::CutsPicturesExactly() const {
    // An accelerated renderer clips with the graphics processor's scissor, which leaves each
    // drawn pixel's sampling as it is; the clip is on the target's own pixels (SetClip rounds it
    // outwards), at whatever scale the canvas is drawn.
    const Vec2 renderer = r_->RendererScale();
    return r_->surface == nullptr && renderer.x == 1.0f && renderer.y == 1.0f;
}

void SdlCanvas::SetClip(const Rect* rect) {
    r_->clipNoted = false;
    if (rect == nullptr) {
        SDL_RenderSetClipRect(r_->renderer, nullptr);
        r_->clip.reset();
        return;
    }
    const PixelRect p = r_->transform.RectToPixels(*rect);
    const int left = static_cast<int>(std::floor(p.x));
    const int top = static_cast<int>(std::floor(p.y));
    const SDL_Rect clip{left, top, static_cast<int>(std::ceil(p.x + p.w)) - left,
                        static_cast<int>(std::ceil(p.y + p.h)) - top};
    SDL_RenderSetClipRect(r_->renderer, &clip);
    r_->clip = clip;
}

std::vector<SdlCanvas::PixelBox> SdlCanvas::TakeDrawnParts() {
    const Vec2 target = r_->transform.TargetSize();
    const SDL_Rect bounds{0, 0, static_cast<int>(target.x), static_cast<int>(target.y)};
    std::vector<PixelBox> parts;
    if (r_->drewWhole) {
        parts.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    } else {
        for (const SDL_Rect& part : r_->drawnParts) {
            SDL_Rect inside;
            if (SDL_IntersectRect(&part, &bounds, &inside)) {
                parts.push_back({inside.x, inside.y, inside.w, inside.h});
            }
        }
    }
    r_->drewWhole = false;
    r_->drawnParts.clear();
    r_->clipNoted = false;
    return parts;
}
