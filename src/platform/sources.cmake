# Sources of the engine layer (no back-end), listed explicitly.
target_sources(zoodrop_engine PRIVATE
  src/platform/Animator.cpp
  src/platform/Button.cpp
  src/platform/Component.cpp
  src/platform/Engine.cpp
  src/platform/HeadlessHarness.cpp
  src/platform/Image.cpp
  src/platform/Label.cpp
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
