# The outside clients: the game-services client and its pump, the realtime database and the HTTP
# client of the game server (libcurl on the desktop, the page's fetch in the browser).
add_library(zoodrop_net STATIC
  src/platform/net/CallbackQueue.cpp
  src/platform/net/GameServicesClient.cpp
  src/platform/net/GameServicesPump.cpp
  src/platform/net/HttpClient.cpp
  src/platform/net/RealtimeDatabase.cpp
)
target_link_libraries(zoodrop_net PUBLIC zoodrop_engine Threads::Threads nlohmann_json::nlohmann_json ${CMAKE_DL_LIBS})
zoodrop_layer(zoodrop_net)
# libcurl's headers only: the library is opened on the first online read (CurlLibrary.h).
target_include_directories(zoodrop_net PRIVATE ${CURL_INCLUDE_DIRS})
if(EMSCRIPTEN)
  target_sources(zoodrop_net PRIVATE src/platform/net/FetchRealtimeDatabase.cpp src/platform/net/FetchHttpClient.cpp)
else()
  target_sources(zoodrop_net PRIVATE src/platform/net/CurlLibrary.cpp)
endif()
