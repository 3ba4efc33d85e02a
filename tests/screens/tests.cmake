# Scene loader and back-key watchers.
zoodrop_add_test(NAME zoodrop_loader_tests LABEL screens
  SOURCES
    tests/screens/LoadingSceneTest.cpp
  LIBS zoodrop_game)
# The menu scene, ranking view, language and sound.
zoodrop_add_test(NAME zoodrop_menu_tests LABEL screens
  SOURCES
    tests/screens/MenuSceneTest.cpp
    tests/screens/RankingViewTest.cpp
    tests/screens/LanguageTest.cpp
    tests/screens/SoundTest.cpp
  LIBS zoodrop_game)
