#include "platform/sdl/SdlWindow.h"

#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlPictureAtlas.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Room left around the window for the desktop's own bars and borders.
constexpr float UsableFraction = 0.92f;

bool NamedByUser(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// Throws NoDisplay when SDL would only find one of its invisible video drivers.
void RequireDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without these SDL would try every driver, each printing its own complaint, and end on an
    // invisible one; a console user can still pick one with SDL_VIDEODRIVER.
    if (!NamedByUser("SDL_VIDEODRIVER") && !NamedByUser("DISPLAY") && !NamedByUser("WAYLAND_DISPLAY")) {
        throw SdlWindow::NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw SdlWindow::NoDisplay(SDL_GetError());
    }
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !NamedByUser("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw SdlWindow::NoDisplay("no display found");
    }
}
// True when the renderer SDL calls accelerated draws with a graphics driver that rasterises on
// the processor (Mesa's llvmpipe or softpipe, as under Xvfb): that costs far more processor time
// than SDL's own software renderer, which then takes its place.
// In the browser it never does: a page's canvas keeps the kind of context first taken from it,
// so SDL's software renderer could get no 2D context where WebGL was opened (a browser may well
// report llvmpipe there: Firefox on a machine without a graphics card does).
#ifdef __EMSCRIPTEN__
bool RasterisesOnTheProcessor(SDL_Renderer* /*renderer*/) { return false; }
#else
bool RasterisesOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string(info.name).rfind("opengl", 0) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(GlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (text.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}
#endif
} // namespace

#ifdef __EMSCRIPTEN__
// The canvas element's size as the page lays it out, in the device's pixels (0 without a layout).
// NOLINTBEGIN: the page's side, in JavaScript
EM_JS(double, zoodrop_canvas_device_width, (), {
    const canvas = Module['canvas'];
    return canvas ? canvas.getBoundingClientRect().width * (window.devicePixelRatio || 1) : 0;
});
EM_JS(double, zoodrop_canvas_device_height, (), {
    const canvas = Module['canvas'];
    return canvas ? canvas.getBoundingClientRect().height * (window.devicePixelRatio || 1) : 0;
});
// NOLINTEND

namespace {
// The page's canvas at the device's resolution, in the screen's shape and never larger than the
// screen: a phone's canvas then holds no more pixels than the phone shows, which is what a frame
// costs to draw and to composite.
Vec2 DeviceTarget(Vec2 screen) {
    const double width = zoodrop_canvas_device_width();
    const double height = zoodrop_canvas_device_height();
    if (!(width > 0 && height > 0) || screen.x <= 0 || screen.y <= 0) {
        return screen;
    }
    const double fit = std::min({1.0, width / screen.x, height / screen.y});
    return {static_cast<float>(std::max(1L, std::lround(screen.x * fit))),
            static_cast<float>(std::max(1L, std::lround(screen.y * fit)))};
}
} // namespace
#endif

#ifndef __EMSCRIPTEN__
namespace {
// Whether enough of a window at this place shows on one of the displays to be grabbed.
bool OnADisplay(const SDL_Rect& window) {
    constexpr int Visible = 64;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds{};
        SDL_Rect shown{};
        if (SDL_GetDisplayUsableBounds(display, &bounds) == 0 && SDL_IntersectRect(&bounds, &window, &shown) &&
            shown.w >= Visible && shown.h >= Visible) {
            return true;
        }
    }
    return false;
}
} // namespace
#endif

float SdlWindow::FitScale(Vec2 screenSize, float usableW, float usableH) {
    if (screenSize.x <= 0 || screenSize.y <= 0 || usableW <= 0 || usableH <= 0) {
        return 0.25f;
    }
    return std::min({1.0f, usableW * UsableFraction / screenSize.x, usableH * UsableFraction / screenSize.y});
}

SdlWindow::SdlWindow(const Settings& settings, DebugSink debug)
    : atlas_(settings.pageDraws
                 ? nullptr // the page decodes its own copy when it draws
                 : std::make_unique<SdlPictureAtlas>(settings.assetDirectory)), // decodes while the window opens
      assetDirectory_(settings.assetDirectory), iconPath_(settings.iconPath), screenSize_(settings.screenSize),
      targetSize_(settings.screenSize), pageDraws_(settings.pageDraws), debug_(std::move(debug)) {
    if (!settings.windowClass.empty()) {
        // Read by SDL's X11 and Wayland drivers when the window is made; the user's own wins.
        ::setenv("SDL_VIDEO_X11_WMCLASS", settings.windowClass.c_str(), 0);
        ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", settings.windowClass.c_str(), 0);
    }
    RequireDisplay();
    float scale = settings.windowScale;
    if (!(scale > 0)) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            usable = {0, 0, 1280, 720};
        }
        scale = FitScale(settings.screenSize, static_cast<float>(usable.w), static_cast<float>(usable.h));
    }
#ifdef __EMSCRIPTEN__
    // The page's canvas holds the screen at the device's resolution (the page letterboxes the
    // element), drawn through the canvas's own transform rather than a logical size: the renderer
    // then draws 1:1 on the canvas, its clips are whole canvas pixels, and a frame can redraw its
    // changed parts alone, to the pixel.
    targetSize_ = DeviceTarget(settings.screenSize);
    const int w = static_cast<int>(targetSize_.x);
    const int h = static_cast<int>(targetSize_.y);
    constexpr Uint32 flags = 0;
    (void)scale;
    const int x = SDL_WINDOWPOS_CENTERED;
    const int y = SDL_WINDOWPOS_CENTERED;
#else
    int w = std::max(1, static_cast<int>(std::lround(settings.screenSize.x * scale)));
    int h = std::max(1, static_cast<int>(std::lround(settings.screenSize.y * scale)));
    constexpr Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (settings.placement) {
        if (!(settings.windowScale > 0)) {
            w = settings.placement->width;
            h = settings.placement->height;
        }
        if (OnADisplay({settings.placement->x, settings.placement->y, w, h})) {
            x = settings.placement->x;
            y = settings.placement->y;
        }
    }
#endif
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(settings.title.c_str(), x, y, w, h, flags);
    if (window_ == nullptr) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw NoDisplay(reason);
    }
    if (!settings.rendererLater) {
        try {
            OpenRenderer();
        } catch (...) { // no destructor runs for a window that was never made whole
            Close();
            throw;
        }
    }
}

void SdlWindow::Close() {
    canvas_.reset();
    pageCanvas_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::OpenRenderer() {
    if (canvas_ || pageCanvas_) {
        return;
    }
    if (pageDraws_) {
        pageCanvas_ = std::make_unique<CommandCanvas>(screenSize_, targetSize_, assetDirectory_, debug_);
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ != nullptr && !NamedByUser("SDL_RENDER_DRIVER") && RasterisesOnTheProcessor(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        // SDL would show the software renderer's window surface through that same driver.
        if (!NamedByUser("SDL_FRAMEBUFFER_ACCELERATION")) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        const std::string reason = SDL_GetError();
        throw std::runtime_error("cannot create a renderer: " + reason);
    }
#ifndef __EMSCRIPTEN__
    const int logicalW = static_cast<int>(std::lround(screenSize_.x));
    const int logicalH = static_cast<int>(std::lround(screenSize_.y));
    SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH);
#endif
    if (!iconPath_.empty()) {
        std::string problem; // a missing icon leaves the system's default one
        if (SDL_Surface* icon = PngFile::Load(iconPath_, SDL_PIXELFORMAT_RGBA32, problem)) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
    canvas_ =
        std::make_unique<SdlCanvas>(renderer_, screenSize_, targetSize_, assetDirectory_, std::move(atlas_), debug_);
}

SdlWindow::~SdlWindow() { Close(); }

Canvas& SdlWindow::GetCanvas() {
    if (pageCanvas_) {
        return *pageCanvas_;
    }
    return *canvas_;
}

std::vector<SdlCanvas::PixelBox> SdlWindow::TakeDrawnParts() {
    return canvas_ ? canvas_->TakeDrawnParts() : std::vector<SdlCanvas::PixelBox>{};
}

void SdlWindow::Present() {
    if (renderer_ != nullptr) {
        SDL_RenderPresent(renderer_);
    }
}

bool SdlWindow::KeepsPixels(bool targetPreservesDrawing) const {
    if (pageCanvas_) {
        return true; // a 2D canvas keeps what was drawn on it
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 ||
        ((info.flags & SDL_RENDERER_SOFTWARE) == 0 && !targetPreservesDrawing)) {
        return false;
    }
    // A scaled target rounds a clip rectangle's position and size down each on its own, which can
    // leave a column of a redrawn part unpainted: parts are redrawn alone at 1:1 only.
    float scaleX = 1;
    float scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    return scaleX == 1.0f && scaleY == 1.0f;
}

SdlWindow::Placement SdlWindow::CurrentPlacement() const {
    if (fullscreen_) {
        return windowed_;
    }
    Placement placement;
    SDL_GetWindowPosition(window_, &placement.x, &placement.y);
    SDL_GetWindowSize(window_, &placement.width, &placement.height);
    return placement;
}

void SdlWindow::ToggleFullscreen() {
    if (!fullscreen_) {
        windowed_ = CurrentPlacement();
    }
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        fullscreen_ = !fullscreen_;
        if (debug_) {
            debug_(std::string("cannot switch full screen: ") + SDL_GetError());
        }
    }
}

Vec2 SdlWindow::FingerToScreen(float x, float y) const { return {x * screenSize_.x, y * screenSize_.y}; }

Vec2 SdlWindow::MouseScale() const { return {screenSize_.x / targetSize_.x, screenSize_.y / targetSize_.y}; }
