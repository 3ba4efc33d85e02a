# The browser's back-ends, beside the libraries whose interfaces they serve: the page's storage
# under Files, the page bridge beside the SDL back-ends, fetch under RealtimeDatabase.
target_sources(zoodrop_saves PRIVATE src/platform/web/BrowserStorage.cpp)
target_sources(zoodrop_sdl PRIVATE src/platform/web/BrowserPage.cpp)
target_sources(zoodrop_game PRIVATE src/platform/web/FetchRealtimeDatabase.cpp)
