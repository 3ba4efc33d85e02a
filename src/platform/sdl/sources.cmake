# Sources of the SDL2 back-ends, listed explicitly.
target_sources(zoodrop_sdl PRIVATE
  src/platform/sdl/SdlInit.cpp
)
