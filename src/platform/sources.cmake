# The engine layer in sub-layers, each one folder and one library, lowest first: web (the browser's
# page bridge and storage, browser build only) and time (dates and the clock), io (files and the
# save files' write queue), engine (scene tree, components, Sequences, widgets, the interfaces of
# audio and environment, the headless harness), then net (the game-services client and the
# realtime database) and sdl (the SDL2 back-ends) side by side. scripts/check-layers keeps the
# includes in this order. zoodrop_platform is all of them but sdl, for the game's layers. No game
# code.
if(EMSCRIPTEN)
  include(src/platform/web/sources.cmake)
endif()
include(src/platform/time/sources.cmake)
include(src/platform/io/sources.cmake)
include(src/platform/engine/sources.cmake)
include(src/platform/net/sources.cmake)
include(src/platform/sdl/sources.cmake)

add_library(zoodrop_platform INTERFACE)
target_link_libraries(zoodrop_platform INTERFACE zoodrop_time zoodrop_io zoodrop_engine zoodrop_net)
