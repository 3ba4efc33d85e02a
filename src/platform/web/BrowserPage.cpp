#include "platform/web/BrowserPage.h"

#include <emscripten.h>

#include <utility>

// The page's script installs Module.zoodropPage before the game starts (web/app.js).
// The JavaScript of the page, as the browser reads it.
// clang-format off
EM_JS(void, zoodrop_js_first_frame, (), { Module.zoodropPage && Module.zoodropPage.firstFrame(); });
EM_JS(void, zoodrop_js_frame_timed, (double ms), { Module.zoodropPage && Module.zoodropPage.frameTimed(ms); });
EM_JS(void, zoodrop_js_quit, (), { Module.zoodropPage && Module.zoodropPage.quit(); });
// clang-format on

namespace {
BrowserPage::VisibilityHandler visibilityHandler;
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

void BrowserPage::FrameTimed(double milliseconds) { zoodrop_js_frame_timed(milliseconds); }

void BrowserPage::Quit() { zoodrop_js_quit(); }

extern "C" {
EMSCRIPTEN_KEEPALIVE void zoodrop_page_back() { BrowserPage::BackPressed(); }
EMSCRIPTEN_KEEPALIVE void zoodrop_page_visibility(int nowVisible) { BrowserPage::VisibilityChanged(nowVisible != 0); }
}
