# The engine layer's tests, one executable a sub-layer (no back-end; SDL's in sdl/).
zoodrop_add_test(NAME test_platform_engine LABEL platform
  SOURCES
    tests/platform/engine/SequenceTest.cpp
    tests/platform/engine/FrameWakeTest.cpp
    tests/platform/engine/LifecycleTest.cpp
    tests/platform/engine/SceneListsTest.cpp
    tests/platform/engine/WidgetTest.cpp
  LIBS zoodrop_engine)
# The file helpers and the save files' write queue (on the game's own files).
zoodrop_add_test(NAME test_platform_io LABEL platform
  SOURCES
    tests/platform/io/FilesTest.cpp
    tests/platform/io/FileWriteQueueTest.cpp
    tests/platform/io/FolderLockTest.cpp
  LIBS zoodrop_state)
# Local date-time: calendar arithmetic, forms, the clock source.
zoodrop_add_test(NAME test_platform_time LABEL platform
  SOURCES
    tests/platform/time/LocalDateTimeTest.cpp
  LIBS zoodrop_time)
# The realtime database client against a local server.
zoodrop_add_test(NAME test_platform_net LABEL platform
  SOURCES
    tests/platform/net/LoopbackHttpServer.cpp
    tests/platform/net/RealtimeDatabaseTest.cpp
  LIBS zoodrop_net)
include(tests/platform/sdl/tests.cmake OPTIONAL)
