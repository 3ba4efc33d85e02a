# Sources of the SDL2 back-ends, listed explicitly.
target_sources(zoodrop_sdl PRIVATE
  src/platform/sdl/AssetLocator.cpp
  src/platform/sdl/AtlasIndex.cpp
  src/platform/sdl/AudioMixer.cpp
  src/platform/sdl/MappedFile.cpp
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
