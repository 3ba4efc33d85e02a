# The engine: scene tree, components, weak handles, Sequences and their scheduler, widgets,
# looks and animators, drawing lists, the interfaces of audio and environment, the headless harness.
add_library(zoodrop_engine STATIC
  src/platform/engine/Animator.cpp
  src/platform/engine/Button.cpp
  src/platform/engine/Component.cpp
  src/platform/engine/DrawList.cpp
  src/platform/engine/Engine.cpp
  src/platform/engine/FramePainter.cpp
  src/platform/engine/HeadlessHarness.cpp
  src/platform/engine/Image.cpp
  src/platform/engine/Label.cpp
  src/platform/engine/Look.cpp
  src/platform/engine/Panel.cpp
  src/platform/engine/Random.cpp
  src/platform/engine/SceneObject.cpp
  src/platform/engine/Sequence.cpp
  src/platform/engine/SequenceScheduler.cpp
  src/platform/engine/Slider.cpp
  src/platform/engine/TextLayout.cpp
  src/platform/engine/Toggle.cpp
  src/platform/engine/ToggleGroup.cpp
  src/platform/engine/Widget.cpp
)
target_link_libraries(zoodrop_engine PUBLIC zoodrop_io)
zoodrop_layer(zoodrop_engine)
