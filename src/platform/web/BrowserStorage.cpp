#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

// clang-format off (JavaScript)
EM_JS(void, zoodrop_js_persist, (), { Module.zoodropStorage&& Module.zoodropStorage.persist(); });
// clang-format on

void BrowserStorage::Persist() { zoodrop_js_persist(); }
