#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

// The JavaScript of the page, as the browser reads it.
// clang-format off
EM_JS(void, zoodrop_js_persist, (), { Module.zoodropStorage && Module.zoodropStorage.persist(); });
// clang-format on

void BrowserStorage::Persist() { zoodrop_js_persist(); }
