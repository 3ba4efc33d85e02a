# The app around the engine: command line, scene trace, tour.
zoodrop_add_test(NAME test_app LABEL app
  SOURCES
    tests/app/DesktopTest.cpp
    tests/app/LaunchOptionsTest.cpp
    tests/app/FrameLoopTest.cpp
    tests/app/SoftwareShortcutsTest.cpp
    tests/app/TourTest.cpp
  LIBS zoodrop_app zoodrop_sdl PkgConfig::SDL2)
add_dependencies(test_app zoodrop_assets)
