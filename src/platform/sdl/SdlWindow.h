#pragma once
// The desktop (and later phone) window: shows the virtual phone screen of W x H pixels scaled
// to fit the monitor, or by a given factor, through the renderer's logical size (in the browser:
// a canvas of the device's resolution, through the canvas's transform), so that the
// game always draws on the virtual screen and mouse positions come back in its pixels. The
// window is high-DPI aware (it renders at the display's full resolution), toggles full screen
// on F11 or Alt+Enter, and can open where it stood the last time (Placement).

#include "platform/sdl/CommandCanvas.h"
#include "platform/sdl/DebugSink.h"
#include "platform/sdl/SdlCanvas.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
class SdlPictureAtlas;

class SdlWindow {
public:
    // Thrown when there is no display to open a window on.
    class NoDisplay : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Where a window stands on the desktop and its size, in the desktop's units.
    struct Placement {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    struct Settings {
        Vec2 screenSize{1440, 2560};
        float windowScale = 0; // 0: as large as fits the monitor's usable area
        std::string assetDirectory;
        std::string title = "ZooDrop";
        std::string iconPath; // optional PNG
        // The window's class (X11's WM_CLASS, Wayland's app id), which the desktop entry's
        // StartupWMClass names; empty leaves SDL's default. A class set in SDL's own environment
        // variables wins.
        std::string windowClass;
        // Where the window stood when the game last ended: its position is used when it is still on
        // a display, its size unless windowScale is given. None: centred, fitted.
        std::optional<Placement> placement;
        // The renderer, its canvas and the window's icon are made by OpenRenderer rather than by
        // the constructor (the browser makes them in a later task of its own).
        bool rendererLater = false;
        // The browser's page draws the frames itself on a 2D context: no renderer is made, and
        // the canvas records commands for the page (CommandCanvas).
        bool pageDraws = false;
    };

    SdlWindow(const Settings& settings, DebugSink debug);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Makes the renderer and its canvas, or the page's command canvas (once; the constructor does
    // unless rendererLater). Throws when no renderer can be made.
    void OpenRenderer();
    Canvas& GetCanvas();
    // The SDL renderer's canvas; nullptr when the page draws or before OpenRenderer.
    SdlCanvas* RendererCanvas() { return canvas_.get(); }
    // The commands of the frames drawn since the page last carried them out; nullptr unless the
    // page draws (Settings::pageDraws).
    CommandCanvas* PageCanvas() { return pageCanvas_.get(); }
    // The parts of the target the renderer drew on since the last call (SdlCanvas::TakeDrawnParts);
    // none when the page draws.
    std::vector<SdlCanvas::PixelBox> TakeDrawnParts();
    void Present();
    // True when the window still shows the last frame drawn when the next one begins (SDL's
    // software renderer draws on the window's own surface; an accelerated one when its target
    // preserves what was drawn, as the browser's canvas may) at 1:1, so that a frame may be
    // redrawn in parts.
    bool KeepsPixels(bool targetPreservesDrawing = false) const;
    void ToggleFullscreen();
    // Where the window stands and its size out of full screen (in full screen: before it).
    Placement CurrentPlacement() const;
    // A finger position in virtual-screen pixels, y down. The renderer has already turned the
    // finger's window fractions into fractions of its logical viewport (the letterboxed screen).
    Vec2 FingerToScreen(float x, float y) const;
    // What turns a mouse position into virtual-screen pixels: 1 where the renderer's logical size
    // maps it (the desktop), the screen over the canvas's size in the browser, whose canvas holds
    // the device's pixels.
    Vec2 MouseScale() const;

    // The window scale that fits a screen of this size into the usable area, at most 1.
    static float FitScale(Vec2 screenSize, float usableW, float usableH);

private:
    void Close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    std::unique_ptr<CommandCanvas> pageCanvas_; // in place of canvas_ when the page draws
    std::unique_ptr<SdlPictureAtlas> atlas_;    // decoding from the constructor on, until the canvas takes it
    std::string assetDirectory_;
    std::string iconPath_;
    Vec2 screenSize_;
    Vec2 targetSize_; // the pixels drawn: the screen's, or the browser canvas's
    bool fullscreen_ = false;
    bool pageDraws_ = false;
    Placement windowed_; // kept while in full screen
    DebugSink debug_;
};
