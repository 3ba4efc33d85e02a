# The browser's back-ends, in the libraries whose interfaces they serve: the page's storage under
# Files, fetch under RealtimeDatabase and HttpClient, the page bridge beside the SDL back-ends.
target_sources(zoodrop_platform PRIVATE
  src/platform/web/BrowserStorage.cpp
  src/platform/web/FetchHttpClient.cpp
  src/platform/web/FetchRealtimeDatabase.cpp
)
target_sources(zoodrop_sdl PRIVATE src/platform/web/BrowserPage.cpp)
