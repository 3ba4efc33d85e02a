#include "platform/web/BrowserPage.h"

#include <emscripten.h>

#include <cmath>
#include <utility>

// The page's script installs Module.zoodropPage before the game starts (web/app.js). The bodies
// are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, zoodrop_js_first_frame, (), { Module.zoodropPage && Module.zoodropPage.firstFrame(); });
EM_JS(void, zoodrop_js_frame_timed, (double ms, double share), {
    Module.zoodropPage && Module.zoodropPage.frameTimed(ms, share);
});
EM_JS(void, zoodrop_js_part_drawn, (int x, int y, int w, int h), {
    Module.zoodropPage && Module.zoodropPage.partDrawn(x, y, w, h);
});
EM_JS(int, zoodrop_js_canvas_keeps_pixels, (), { return Module.canvas && Module.canvas.zoodropKeepsPixels ? 1 : 0; });
EM_JS(void, zoodrop_js_sleep, (double ms), { Module.zoodropPage && Module.zoodropPage.sleep(ms); });
EM_JS(void, zoodrop_js_quit, (), { Module.zoodropPage && Module.zoodropPage.quit(); });
// clang-format on

namespace {
BrowserPage::VisibilityHandler visibilityHandler;
BrowserPage::WakeHandler wakeHandler;
std::function<void()> soundsArrivedHandler;
int pendingBackPresses = 0;
bool visible = true;
} // namespace

void BrowserPage::SetVisibilityHandler(VisibilityHandler handler) { visibilityHandler = std::move(handler); }

bool BrowserPage::TakeBackPress() {
    if (pendingBackPresses == 0) {
        return false;
    }
    --pendingBackPresses;
    return true;
}

void BrowserPage::SetWakeHandler(WakeHandler handler) { wakeHandler = std::move(handler); }

void BrowserPage::Woken() {
    if (wakeHandler) {
        wakeHandler();
    }
}

void BrowserPage::SetSoundsArrivedHandler(std::function<void()> handler) { soundsArrivedHandler = std::move(handler); }

void BrowserPage::SoundsArrived() {
    if (soundsArrivedHandler) {
        soundsArrivedHandler();
    }
}

bool BrowserPage::BackPressPending() { return pendingBackPresses > 0; }

void BrowserPage::BackPressed() { ++pendingBackPresses; }

void BrowserPage::VisibilityChanged(bool nowVisible) {
    if (nowVisible == visible) {
        return; // the page reports both the visibility change and page show/hide
    }
    visible = nowVisible;
    if (visibilityHandler) {
        visibilityHandler(visible);
    }
}

void BrowserPage::FirstFramePresented() { zoodrop_js_first_frame(); }

void BrowserPage::FrameTimed(double milliseconds, double drawnShare) {
    zoodrop_js_frame_timed(milliseconds, drawnShare);
}

void BrowserPage::PartDrawn(int x, int y, int width, int height) { zoodrop_js_part_drawn(x, y, width, height); }

bool BrowserPage::CanvasKeepsPixels() { return zoodrop_js_canvas_keeps_pixels() != 0; }

void BrowserPage::SleepFor(double seconds) {
    // Whole milliseconds rounded up, so that the wake-up is never early.
    zoodrop_js_sleep(seconds < 0 ? -1.0 : std::ceil(seconds * 1000.0));
}

void BrowserPage::Quit() { zoodrop_js_quit(); }

extern "C" {
EMSCRIPTEN_KEEPALIVE void zoodrop_page_back() { BrowserPage::BackPressed(); }
EMSCRIPTEN_KEEPALIVE void zoodrop_page_visibility(int nowVisible) { BrowserPage::VisibilityChanged(nowVisible != 0); }
EMSCRIPTEN_KEEPALIVE void zoodrop_page_wake() { BrowserPage::Woken(); }
EMSCRIPTEN_KEEPALIVE void zoodrop_page_sounds_arrived() { BrowserPage::SoundsArrived(); }
}
