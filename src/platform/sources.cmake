# The engine layer: scene tree, components, Sequences, widgets, the interfaces of audio,
# environment, files and the outside clients, the headless harness. No game code.
add_library(zoodrop_platform STATIC
  src/platform/Animator.cpp
  src/platform/Button.cpp
  src/platform/CallbackQueue.cpp
  src/platform/Component.cpp
  src/platform/DrawList.cpp
  src/platform/Engine.cpp
  src/platform/FileSizeSignal.cpp
  src/platform/FileWriteQueue.cpp
  src/platform/Files.cpp
  src/platform/FramePainter.cpp
  src/platform/GameServicesClient.cpp
  src/platform/GameServicesPump.cpp
  src/platform/HeadlessHarness.cpp
  src/platform/HttpClient.cpp
  src/platform/Image.cpp
  src/platform/Label.cpp
  src/platform/LocalDateTime.cpp
  src/platform/Look.cpp
  src/platform/Panel.cpp
  src/platform/Random.cpp
  src/platform/RealtimeDatabase.cpp
  src/platform/SceneObject.cpp
  src/platform/Sequence.cpp
  src/platform/SequenceScheduler.cpp
  src/platform/Slider.cpp
  src/platform/TextLayout.cpp
  src/platform/Toggle.cpp
  src/platform/ToggleGroup.cpp
  src/platform/Widget.cpp
)
target_link_libraries(zoodrop_platform PUBLIC Threads::Threads nlohmann_json::nlohmann_json ${CMAKE_DL_LIBS})
zoodrop_layer(zoodrop_platform)
# libcurl's headers only: the library is opened on the first online read (CurlLibrary.h).
target_include_directories(zoodrop_platform PRIVATE ${CURL_INCLUDE_DIRS})
# libcurl on the desktop; the browser build reads through fetch (src/platform/web/).
if(NOT EMSCRIPTEN)
  target_sources(zoodrop_platform PRIVATE src/platform/CurlLibrary.cpp)
endif()
