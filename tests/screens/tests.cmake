# Scene loader and back-key watchers.
zoodrop_add_test(NAME zoodrop_loader_tests LABEL screens
  SOURCES
    tests/screens/LoadingSceneTest.cpp
  LIBS zoodrop_game)
