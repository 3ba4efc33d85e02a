#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

EM_JS(void, zoodrop_js_persist, (), { Module.zoodropStorage&& Module.zoodropStorage.persist(); });

void BrowserStorage::Persist() { zoodrop_js_persist(); }
