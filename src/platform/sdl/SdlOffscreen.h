#pragma once
// The offscreen back-end: SDL's software renderer drawing into a surface of the virtual
// screen's size, with PNG screenshots. It needs no display and no video subsystem, so the tour,
// the benchmarks and the tests run anywhere.

#include "platform/engine/Color.h"
#include "platform/sdl/DebugSink.h"
#include "platform/sdl/SdlCanvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PixelMemory;
struct SDL_Surface;
struct SDL_Renderer;

class SdlOffscreen {
public:
    // Shortcuts::Off draws everything through the renderer's own calls, as the reference that
    // the canvas's shortcuts on the surface are compared with.
    enum class Shortcuts { On, Off };

    // Throws std::runtime_error when the surface or the renderer cannot be created.
    // `targetScale` other than 1 draws the virtual screen into a surface that much larger or
    // smaller, scaled by the renderer as a window scales it (its logical size), so that a scaled
    // window's pictures can be made and checked without a display; the surface shortcuts are then
    // off, as in such a window.
    SdlOffscreen(Vec2 screenSize, const std::string& assetDirectory, DebugSink debug,
                 Shortcuts shortcuts = Shortcuts::On, float targetScale = 1.0f);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    SdlCanvas& GetCanvas() { return *canvas_; }
    // Finishes the frame: every queued drawing reaches the surface.
    void Present();
    // Writes the surface as PNG; throws std::runtime_error with the reason on failure.
    void SavePng(const std::string& path) const;
    // The colour of one surface pixel (x right, y down from the top-left corner).
    Color PixelAt(int x, int y) const;
    // Every pixel, row by row from the top (ARGB).
    std::vector<std::uint32_t> Pixels() const;
    int Width() const;
    int Height() const;

private:
    std::unique_ptr<PixelMemory> pixels_; // the surface's pixels; outlives it
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};
