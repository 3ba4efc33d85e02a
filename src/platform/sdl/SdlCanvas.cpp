#include "platform/sdl/SdlCanvas.h"

#include "platform/TextLayout.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/SdlFontFace.h"
#include "platform/sdl/SdlPictureAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace {
struct TextureDestroyer {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

struct TextLine {
    std::unique_ptr<SDL_Texture, TextureDestroyer> texture;
    int w = 0;
    int h = 0;
};

SDL_Color ToSdl(Color c) { return {c.r, c.g, c.b, c.a}; }

// Points around a rounded rectangle, corner by corner, counter-clockwise on screen.
std::vector<SDL_FPoint> RoundedOutline(const PixelRect& r, float radius) {
    const int segments = std::clamp(static_cast<int>(radius / 3), 3, 16);
    const std::array<SDL_FPoint, 4> centres{{{r.x + r.w - radius, r.y + radius},
                                             {r.x + radius, r.y + radius},
                                             {r.x + radius, r.y + r.h - radius},
                                             {r.x + r.w - radius, r.y + r.h - radius}}};
    std::vector<SDL_FPoint> points;
    points.reserve(static_cast<std::size_t>(4 * (segments + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        const SDL_FPoint c = centres[static_cast<std::size_t>(corner)];
        for (int i = 0; i <= segments; ++i) {
            // Screen y is down: corner 0 (top right) runs from angle 0 to -90 degrees.
            const double angle = -(corner * 90.0 + 90.0 * i / segments) * std::numbers::pi / 180.0;
            points.push_back({c.x + radius * static_cast<float>(std::cos(angle)),
                              c.y + radius * static_cast<float>(std::sin(angle))});
        }
    }
    return points;
}
} // namespace

struct SdlCanvas::Resources {
    Resources(SDL_Renderer* r, Vec2 canvasSize, Vec2 targetSize, const std::string& assets, DebugSink sink)
        : renderer(r), transform(canvasSize, targetSize), debug(std::move(sink)),
          font(assets + "/fonts/NanumGothic.ttf"), atlas(r, assets) {}

    void Report(std::string_view line) const {
        if (debug) {
            debug(line);
        }
    }

    SDL_Renderer* renderer;
    CanvasTransform transform;
    DebugSink debug;
    SdlFontFace font;
    SdlPictureAtlas atlas;
    LruCache<std::string, TextLine> lines{TextCacheBytes};
    std::set<std::string, std::less<>> unknownPictures;
};

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, Vec2 canvasSize, Vec2 targetSize, const std::string& assetDirectory,
                     DebugSink debug)
    : r_(std::make_unique<Resources>(renderer, canvasSize, targetSize, assetDirectory, std::move(debug))) {
    if (!r_->font.Loaded()) {
        r_->Report(r_->font.Problem());
    }
    for (const std::string& problem : r_->atlas.Problems()) {
        r_->Report(problem);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() = default;

Vec2 SdlCanvas::Size() const { return r_->transform.CanvasSize(); }
bool SdlCanvas::HasFont() const { return r_->font.Loaded(); }
bool SdlCanvas::HasAtlas() const { return r_->atlas.Loaded(); }
const CanvasTransform& SdlCanvas::Transform() const { return r_->transform; }
std::size_t SdlCanvas::CachedTextLines() const { return r_->lines.Size(); }

void SdlCanvas::Clear(Color color) {
    SDL_SetRenderDrawColor(r_->renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(r_->renderer);
}

void SdlCanvas::FillRect(const Rect& rect, Color color, float cornerRadius) {
    const PixelRect r = r_->transform.RectToPixels(rect);
    if (!(r.w > 0 && r.h > 0) || color.a == 0) {
        return;
    }
    const float radius = std::min({r_->transform.LengthToPixels(std::max(cornerRadius, 0.0f)), r.w / 2, r.h / 2});
    if (!(radius >= 1)) {
        SDL_SetRenderDrawColor(r_->renderer, color.r, color.g, color.b, color.a);
        const SDL_FRect box{r.x, r.y, r.w, r.h};
        SDL_RenderFillRectF(r_->renderer, &box);
        return;
    }
    const std::vector<SDL_FPoint> outline = RoundedOutline(r, radius);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(outline.size() + 1);
    vertices.push_back({{r.x + r.w / 2, r.y + r.h / 2}, ToSdl(color), {0, 0}});
    for (const SDL_FPoint& p : outline) {
        vertices.push_back({p, ToSdl(color), {0, 0}});
    }
    std::vector<int> indices;
    const int n = static_cast<int>(outline.size());
    indices.reserve(static_cast<std::size_t>(3 * n));
    for (int i = 0; i < n; ++i) {
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    SDL_RenderGeometry(r_->renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlCanvas::DrawPicture(std::string_view picture, const Rect& dest, float rotationDegrees, Color tint,
                            const Rect& source) {
    if (!r_->atlas.Loaded()) {
        return;
    }
    const auto entry = r_->atlas.Index().Find(picture);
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
    SDL_Texture* texture = r_->atlas.Texture();
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect dst{d.x, d.y, d.w, d.h};
    SDL_RenderCopyExF(r_->renderer, texture, &src, &dst, -static_cast<double>(rotationDegrees), nullptr,
                      SDL_FLIP_NONE);
}

Vec2 SdlCanvas::PictureSize(std::string_view picture) const {
    const auto entry = r_->atlas.Index().Find(picture);
    if (!entry || !r_->atlas.Loaded()) {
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
    return static_cast<float>(r_->font.Measure(utf8, px)) / scale;
}

float SdlCanvas::LineHeight(float fontSize) const {
    if (!r_->font.Loaded()) {
        return fontSize * 1.2f;
    }
    const int px = SdlFontFace::ClampSize(r_->transform.LengthToPixels(fontSize));
    return static_cast<float>(r_->font.LineHeight(px)) / r_->transform.Scale().y;
}

void SdlCanvas::DrawText(std::string_view utf8, Vec2 topLeft, float fontSize, Color color) {
    if (!r_->font.Loaded() || utf8.empty() || color.a == 0) {
        return;
    }
    const int px = SdlFontFace::ClampSize(r_->transform.LengthToPixels(fontSize));
    std::string key = std::to_string(px);
    key += '\x1f';
    key += utf8;
    TextLine* line = r_->lines.Find(key);
    if (line == nullptr) {
        SDL_Surface* surface = r_->font.Render(utf8, px);
        if (surface == nullptr) {
            return;
        }
        TextLine made;
        made.w = surface->w;
        made.h = surface->h;
        made.texture.reset(SDL_CreateTextureFromSurface(r_->renderer, surface));
        SDL_FreeSurface(surface);
        if (!made.texture) {
            return;
        }
        SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
        const auto bytes = static_cast<std::size_t>(made.w) * static_cast<std::size_t>(made.h) * 4;
        line = &r_->lines.Insert(key, std::move(made), bytes);
    }
    SDL_SetTextureColorMod(line->texture.get(), color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(line->texture.get(), color.a);
    const Vec2 p = r_->transform.ToPixels(topLeft);
    const SDL_FRect dst{p.x, p.y, static_cast<float>(line->w), static_cast<float>(line->h)};
    SDL_RenderCopyF(r_->renderer, line->texture.get(), nullptr, &dst);
}
