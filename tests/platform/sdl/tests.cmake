# SDL back-end tests: coordinate mapping, offscreen drawing, audio (dummy and disk drivers),
# event routing and the environment. They need no display.
zoodrop_add_test(NAME test_platform_sdl LABEL sdl
  SOURCES
    tests/platform/sdl/SdlPureTest.cpp
    tests/platform/sdl/CommandCanvasTest.cpp
    tests/platform/sdl/SdlOffscreenTest.cpp
    tests/platform/sdl/PngFileTest.cpp
    tests/platform/sdl/SdlAudioTest.cpp
    tests/platform/sdl/SdlEventRouterTest.cpp
    tests/platform/sdl/SdlEnvironmentTest.cpp
  LIBS zoodrop_sdl PkgConfig::SDL2 PkgConfig::SDL2_TTF)
add_dependencies(test_platform_sdl zoodrop_assets)
