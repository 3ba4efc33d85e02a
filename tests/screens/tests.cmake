# Scene loader and back-key watchers.
zoodrop_add_test(NAME test_screens_loader LABEL screens
  SOURCES
    tests/screens/LoadingSceneTest.cpp
  LIBS zoodrop_game)
# The menu scene, ranking view, language and sound.
zoodrop_add_test(NAME test_screens_menu LABEL screens
  SOURCES
    tests/screens/MenuSceneTest.cpp
    tests/screens/RankingViewTest.cpp
    tests/screens/LanguageTest.cpp
    tests/screens/SoundTest.cpp
  LIBS zoodrop_game)
# The menu's sound recorded from the real SDL output (disk driver).
zoodrop_add_test(NAME test_screens_menu_audio LABEL screens
  SOURCES
    tests/screens/MenuAudioTest.cpp
  LIBS zoodrop_game zoodrop_sdl)
add_dependencies(test_screens_menu_audio zoodrop_assets)
# The play screen: width table, layout, help, totals, gallery.
zoodrop_add_test(NAME test_screens_play LABEL screens
  SOURCES
    tests/screens/PlayScreenTest.cpp
  LIBS zoodrop_game)
# The daily game and replays on the real menu and play scenes.
zoodrop_add_test(NAME test_screens_daily LABEL screens
  SOURCES
    tests/screens/DailyGameTest.cpp
    tests/screens/ReplayPlaybackTest.cpp
  LIBS zoodrop_game)
