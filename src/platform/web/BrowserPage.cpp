/*
 * Passes calls both ways between the game and the page's script. Calls to the page go from a
 * static method to its JavaScript body, which checks that the object it needs exists, so a page
 * without it gets no action or a zero answer. Calls from the page enter through the exported C
 * functions at the end, which hand over to the static methods; these count a back press or run the
 * handler the game has set. The handlers, the count and the last known visibility are shared by
 * the whole file.
 */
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
EM_JS(int, zoodrop_js_page_draws, (), { return Module.zoodropPage && Module.zoodropPage.pageDraws() ? 1 : 0; });
EM_JS(void, zoodrop_js_start_page_drawing, (const char* path), {
    Module.zoodropPage && Module.zoodropPage.startPageDrawing(UTF8ToString(path));
});
// The addresses arrive as byte offsets into the WebAssembly memory. Shifting by 2 turns one into
// an index of 32-bit words (byte 4096 is word 1024), so `commands` must be aligned to 4 bytes. The
// same words are passed twice, as integers and as floats, because a command may be read either
// way. All three arrays are views, not copies: the page must finish with them before this call
// returns.
EM_JS(void, zoodrop_js_draw_on_page, (const void* commands, int words, const void* pixels, int bytes), {
    Module.zoodropPage && Module.zoodropPage.drawOnPage(HEAPU32.subarray(commands >> 2, (commands >> 2) + words),
        HEAPF32.subarray(commands >> 2, (commands >> 2) + words), HEAPU8.subarray(pixels, pixels + bytes));
});
EM_JS(int, zoodrop_js_canvas_keeps_pixels, (), { return Module.canvas && Module.canvas.zoodropKeepsPixels ? 1 : 0; });
EM_JS(void, zoodrop_js_sleep, (double ms), { Module.zoodropPage && Module.zoodropPage.sleep(ms); });
EM_JS(void, zoodrop_js_quit, (), { Module.zoodropPage && Module.zoodropPage.quit(); });
// Tests for the function as well as the page object, so a page that does not offer it answers 0.
EM_JS(double, zoodrop_js_first_screen_shown, (), {
    return Module.zoodropPage && Module.zoodropPage.firstScreenShown ? Module.zoodropPage.firstScreenShown() : 0;
});
EM_JS(void, zoodrop_js_prepare_canvas_context, (), {
    Module.zoodropPage && Module.zoodropPage.prepareContext && Module.zoodropPage.prepareContext();
});
EM_JS(void, zoodrop_js_start_step_done, (const char* name), {
    self.performance && performance.mark && performance.mark('zoodrop-start-' + UTF8ToString(name));
});
// clang-format on

namespace {
BrowserPage::VisibilityHandler visibilityHandler;
BrowserPage::WakeHandler wakeHandler;
std::function<void()> soundsArrivedHandler;
// A count and not a flag: two presses between frames make TakeBackPress return true twice.
int pendingBackPresses = 0;
// Starts as shown, so a first report of "visible" changes nothing and runs no handler.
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

// A wake that arrives while no handler is set is dropped, not kept for a later one.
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
    // Stored before the handler runs and even when there is none, so a handler set later hears of
    // the next change, not of the present state.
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

bool BrowserPage::PageDraws() { return zoodrop_js_page_draws() != 0; }

void BrowserPage::StartPageDrawing(const std::string& atlasPath) { zoodrop_js_start_page_drawing(atlasPath.c_str()); }

void BrowserPage::DrawOnPage(const std::uint32_t* commands, std::size_t words, const std::uint8_t* pixels,
                             std::size_t pixelBytes) {
    // Without command words nothing crosses to the page, even if pixels were given.
    if (words > 0) {
        zoodrop_js_draw_on_page(commands, static_cast<int>(words), pixels, static_cast<int>(pixelBytes));
    }
}

bool BrowserPage::CanvasKeepsPixels() { return zoodrop_js_canvas_keeps_pixels() != 0; }

// 0.0162 seconds becomes 17 ms, and every negative time becomes -1, the one value that stands for
// no timer.
void BrowserPage::SleepFor(double seconds) {
    // Whole milliseconds rounded up, so that the wake-up is never early.
    zoodrop_js_sleep(seconds < 0 ? -1.0 : std::ceil(seconds * 1000.0));
}

void BrowserPage::Quit() { zoodrop_js_quit(); }

void BrowserPage::StartStepDone(const char* name) { zoodrop_js_start_step_done(name); }

void BrowserPage::PrepareCanvasContext() { zoodrop_js_prepare_canvas_context(); }

double BrowserPage::FirstScreenShownSeconds() {
    const double seconds = zoodrop_js_first_screen_shown();
    // A page function that returns no number reaches C++ as NaN; this turns it, an infinity or a
    // negative time into 0, which means not shown yet.
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

extern "C" {
// No C++ code here calls these functions, so EMSCRIPTEN_KEEPALIVE keeps the linker from dropping
// them, and extern "C" keeps their names plain for the script.
EMSCRIPTEN_KEEPALIVE void zoodrop_page_back() { BrowserPage::BackPressed(); }
EMSCRIPTEN_KEEPALIVE void zoodrop_page_visibility(int nowVisible) { BrowserPage::VisibilityChanged(nowVisible != 0); }
EMSCRIPTEN_KEEPALIVE void zoodrop_page_wake() { BrowserPage::Woken(); }
EMSCRIPTEN_KEEPALIVE void zoodrop_page_sounds_arrived() { BrowserPage::SoundsArrived(); }
}
