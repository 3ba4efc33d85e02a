# Sources of the engine layer (no back-end), listed explicitly.
target_sources(zoodrop_engine PRIVATE
  src/platform/Animator.cpp
  src/platform/Button.cpp
  src/platform/Component.cpp
  src/platform/Engine.cpp
  src/platform/HeadlessHarness.cpp
  src/platform/Image.cpp
  src/platform/Label.cpp
  src/platform/LocalDateTime.cpp
  src/platform/Look.cpp
  src/platform/Panel.cpp
  src/platform/Random.cpp
  src/platform/SceneObject.cpp
  src/platform/Sequence.cpp
  src/platform/SequenceScheduler.cpp
  src/platform/Slider.cpp
  src/platform/TextLayout.cpp
  src/platform/Toggle.cpp
  src/platform/ToggleGroup.cpp
  src/platform/Widget.cpp
)

# Game-services interface, its callback pump and the scripted client (no outside libraries).
target_sources(zoodrop_engine PRIVATE
  src/platform/CallbackQueue.cpp
  src/platform/GameServicesClient.cpp
  src/platform/GameServicesPump.cpp
  src/platform/ScriptedGameServices.cpp
)
# Outside clients: libcurl (opened at run time), nlohmann/json and the game's own widgets, so they sit in the game library.
target_sources(zoodrop_game PRIVATE
  src/platform/LocalGameServices.cpp
  src/platform/LocalLeaderboardScreen.cpp
  src/platform/RealtimeDatabase.cpp
)
# libcurl on the desktop; the browser build reads through fetch (src/platform/web/).
if(NOT EMSCRIPTEN)
  target_sources(zoodrop_game PRIVATE src/platform/CurlLibrary.cpp)
endif()
