# The SDL2 back-ends of the engine layer: window, offscreen renderer, canvas, audio, environment.
add_library(zoodrop_sdl STATIC
  src/platform/sdl/AssetLocator.cpp
  src/platform/sdl/AtlasIndex.cpp
  src/platform/sdl/AudioMixer.cpp
  src/platform/sdl/CommandCanvas.cpp
  src/platform/sdl/FillBands.cpp
  src/platform/sdl/MappedFile.cpp
  src/platform/sdl/PictureCache.cpp
  src/platform/sdl/PixelBlender.cpp
  src/platform/sdl/PixelMemory.cpp
  src/platform/sdl/PngFile.cpp
  src/platform/sdl/SdlAudio.cpp
  src/platform/sdl/SdlCanvas.cpp
  src/platform/sdl/SdlEnvironment.cpp
  src/platform/sdl/SdlEventRouter.cpp
  src/platform/sdl/SdlFontFace.cpp
  src/platform/sdl/SdlOffscreen.cpp
  src/platform/sdl/SdlPictureAtlas.cpp
  src/platform/sdl/SdlRuntime.cpp
  src/platform/sdl/SdlWindow.cpp
)
target_link_libraries(zoodrop_sdl PUBLIC zoodrop_engine zoodrop_io PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::PNG)
zoodrop_layer(zoodrop_sdl)
