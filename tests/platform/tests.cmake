# Engine layer tests (no back-end).
zoodrop_add_test(NAME test_engine LABEL platform
  SOURCES
    tests/platform/SequenceTest.cpp
    tests/platform/FrameWakeTest.cpp
    tests/platform/LifecycleTest.cpp
    tests/platform/WidgetTest.cpp
  LIBS zoodrop_platform)
include(tests/platform/sdl/tests.cmake OPTIONAL)
