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
# The menu's sound recorded from the real SDL output (disk driver).
zoodrop_add_test(NAME zoodrop_menu_audio_tests LABEL screens
  SOURCES
    tests/screens/MenuAudioTest.cpp
  LIBS zoodrop_game zoodrop_sdl)
add_dependencies(zoodrop_menu_audio_tests zoodrop_assets)
# The play screen: width table, layout, help, totals, gallery.
zoodrop_add_test(NAME zoodrop_playscreen_tests LABEL screens
  SOURCES
    tests/screens/PlayScreenTest.cpp
  LIBS zoodrop_game)
