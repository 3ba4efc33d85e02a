# The browser's own parts (browser build only): the page bridge (back key, page hidden and shown,
# sleeping until a wake-up) and the IndexedDB write-back of the data folder. The realtime
# database's fetch transfer sits in net/, beside its libcurl one.
add_library(zoodrop_web STATIC
  src/platform/web/BrowserPage.cpp
  src/platform/web/BrowserStorage.cpp
)
zoodrop_layer(zoodrop_web)
