# The scene registry, the launch options and the tour's list live in the game library so that
# tests and tools can start scenes and game code can read the options.
target_sources(zoodrop_game PRIVATE
  src/app/GameScenes.cpp
  src/app/LaunchOptions.cpp
  src/app/TourSteps.cpp
)

# The app around the engine (back-end choice, frame loop, tour), shared by the executable and
# its tests.
include(GNUInstallDirs)
add_library(zoodrop_app STATIC
  src/app/GameApp.cpp
  src/app/GameCore.cpp
  src/app/SceneTrace.cpp
  src/app/TourRunner.cpp
)
target_include_directories(zoodrop_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(zoodrop_app PUBLIC zoodrop_game zoodrop_sdl)
target_compile_definitions(zoodrop_app PRIVATE
  ZOODROP_INSTALL_ASSET_DIR="${CMAKE_INSTALL_FULLDATADIR}/zoodrop/assets")
zoodrop_set_warnings(zoodrop_app)
if(EMSCRIPTEN)
  target_sources(zoodrop_app PRIVATE src/app/BrowserApp.cpp)
endif()
