# Engine layer tests (no back-end).
zoodrop_add_test(NAME test_platform LABEL platform
  SOURCES
    tests/platform/SequenceTest.cpp
    tests/platform/FrameWakeTest.cpp
    tests/platform/LifecycleTest.cpp
    tests/platform/WidgetTest.cpp
  LIBS zoodrop_platform)
# The file helpers, the save files' write queue (on the game's own files) and local date-time.
zoodrop_add_test(NAME test_platform_files LABEL platform
  SOURCES
    tests/platform/FilesTest.cpp
    tests/platform/FileWriteQueueTest.cpp
    tests/platform/LocalDateTimeTest.cpp
  LIBS zoodrop_state)
# The realtime database client against a local server.
zoodrop_add_test(NAME test_platform_net LABEL platform
  SOURCES
    tests/platform/LoopbackHttpServer.cpp
    tests/platform/RealtimeDatabaseTest.cpp
  LIBS zoodrop_platform)
include(tests/platform/sdl/tests.cmake OPTIONAL)
