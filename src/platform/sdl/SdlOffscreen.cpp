/*
 * Builds a software renderer over pixel memory that the class owns, and hands a canvas on it to
 * the caller. Drawing can wait in two places, the canvas and SDL's render queue, so everything
 * that reads pixels first calls Finish and then flushes the renderer. Construction goes from
 * memory to surface to renderer to canvas, and destruction runs the other way.
 */
#include "platform/sdl/SdlOffscreen.h"

#include "platform/sdl/PixelMemory.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlPictureAtlas.h"

#include <SDL.h>

#include <cmath>
#include <stdexcept>

SdlOffscreen::SdlOffscreen(Vec2 screenSize, const std::string& assetDirectory, DebugSink debug, Shortcuts shortcuts,
                           float targetScale) {
    auto atlas = std::make_unique<SdlPictureAtlas>(assetDirectory); // decodes while the renderer is made
    const int logicalW = static_cast<int>(std::lround(screenSize.x));
    const int logicalH = static_cast<int>(std::lround(screenSize.y));
    // At scale 1.5 a 720 x 1280 screen gets a 1080 x 1920 surface, while the logical size stays
    // 720 x 1280.
    const bool scaled = targetScale != 1.0f;
    const int w = scaled ? static_cast<int>(std::lround(screenSize.x * targetScale)) : logicalW;
    const int h = scaled ? static_cast<int>(std::lround(screenSize.y * targetScale)) : logicalH;
    // Checked after rounding, since a side of 0.4 becomes 0, and before the sizes are cast to
    // unsigned for the allocation.
    if (w <= 0 || h <= 0 || logicalW <= 0 || logicalH <= 0) {
        throw std::runtime_error("cannot create an offscreen surface of " + std::to_string(w) + " x " +
                                 std::to_string(h));
    }
    constexpr int BytesPerPixel = 4;
    pixels_ = std::make_unique<PixelMemory>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * BytesPerPixel);
    // The surface only borrows this memory, with rows packed at w * 4 bytes; SDL_FreeSurface will
    // not release it.
    surface_ =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels_->Data(), w, h, 32, w * BytesPerPixel, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) {
        throw std::runtime_error(std::string("cannot create the offscreen surface: ") + SDL_GetError());
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        // The destructor does not run when a constructor throws, so the surface is freed by hand;
        // pixels_ frees itself as a member.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot create the software renderer: ") + SDL_GetError());
    }
    if (scaled) {
        SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH);
    }
    // The canvas works in the logical size even when scaled. It gets the surface only at scale 1,
    // where its pixels and the surface's match one to one.
    const Vec2 logical{static_cast<float>(logicalW), static_cast<float>(logicalH)};
    canvas_ = std::make_unique<SdlCanvas>(renderer_, screenSize, logical, assetDirectory, std::move(atlas),
                                          std::move(debug), shortcuts == Shortcuts::On && !scaled ? surface_ : nullptr);
}

SdlOffscreen::~SdlOffscreen() {
    // The canvas goes first because it uses the renderer, which in turn draws into the surface;
    // pixels_ is released after this body.
    canvas_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void SdlOffscreen::Present() {
    canvas_->Finish();
    SDL_RenderPresent(renderer_);
}

void SdlOffscreen::SavePng(const std::string& path) const {
    // Finish may itself issue drawing, so the flush has to come after it.
    canvas_->Finish();
    SDL_RenderFlush(renderer_);
    std::string problem;
    if (!PngFile::Save(surface_, path, problem)) {
        throw std::runtime_error(problem);
    }
}

Color SdlOffscreen::PixelAt(int x, int y) const {
    canvas_->Finish();
    SDL_RenderFlush(renderer_);
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        throw std::out_of_range("pixel outside the offscreen surface");
    }
    // Rows are found by pitch, which counts bytes, so the pointer is a byte pointer and x is
    // multiplied by 4.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 pixel = 0;
    SDL_memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
    Color c;
    SDL_GetRGBA(pixel, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

std::vector<std::uint32_t> SdlOffscreen::Pixels() const {
    canvas_->Finish();
    SDL_RenderFlush(renderer_);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(surface_->w) * static_cast<std::size_t>(surface_->h));
    for (int y = 0; y < surface_->h; ++y) {
        SDL_memcpy(out.data() + static_cast<std::ptrdiff_t>(y) * surface_->w,
                   static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch,
                   static_cast<std::size_t>(surface_->w) * 4);
    }
    return out;
}

int SdlOffscreen::Width() const { return surface_->w; }
int SdlOffscreen::Height() const { return surface_->h; }
