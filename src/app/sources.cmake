# The app: the scene registry, the command line, the wiring of the online settings, the tour,
# the frame loop and the back-end choice. The only layer that sees every other.
include(GNUInstallDirs)
add_library(zoodrop_app STATIC
  src/app/FrameStep.cpp
  src/app/GameApp.cpp
  src/app/GameCore.cpp
  src/app/GameScenes.cpp
  src/app/LaunchOptions.cpp
  src/app/MenuTour.cpp
  src/app/OnlineTour.cpp
  src/app/OnlineWiring.cpp
  src/app/PlayTour.cpp
  src/app/SceneTrace.cpp
  src/app/SingleCopy.cpp
  src/app/TourRunner.cpp
  src/app/TourSteps.cpp
  src/app/WindowPlacementFile.cpp
)
target_link_libraries(zoodrop_app PUBLIC zoodrop_startup zoodrop_sdl)
zoodrop_layer(zoodrop_app)
target_compile_definitions(zoodrop_app PUBLIC ZOODROP_VERSION="${PROJECT_VERSION}")
target_compile_definitions(zoodrop_app PRIVATE
  ZOODROP_INSTALL_ASSET_DIR="${CMAKE_INSTALL_FULL_DATADIR}/zoodrop/assets")

# Everything of the game, for the executable, the tests and the tools.
add_library(zoodrop_game INTERFACE)
target_link_libraries(zoodrop_game INTERFACE zoodrop_app)
if(EMSCRIPTEN)
  target_sources(zoodrop_app PRIVATE src/app/BrowserApp.cpp src/app/BrowserImport.cpp src/app/BrowserReplay.cpp src/app/ServicesPage.cpp)
  target_link_libraries(zoodrop_app PUBLIC zoodrop_web)
endif()
