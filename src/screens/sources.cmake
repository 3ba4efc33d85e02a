# Menu, play screen, scene loading, ranking view, language, leaderboard screen.
add_library(zoodrop_screens STATIC
  src/screens/BackKeyWatcher.cpp
  src/screens/ClsLang.cpp
  src/screens/DailyGameDay.cpp
  src/screens/ClsMenuClick.cpp
  src/screens/ClsMusicMgr.cpp
  src/screens/ClsPlayClick.cpp
  src/screens/PlayKeys.cpp
  src/screens/ClsPlayHelp.cpp
  src/screens/ClsPlayMenu.cpp
  src/screens/ClsPlayObj.cpp
  src/screens/ClsRank.cpp
  src/screens/ClsRankClose.cpp
  src/screens/ClsRankMgr.cpp
  src/screens/ClsSettings.cpp
  src/screens/ClsSoundMgr.cpp
  src/screens/LoadingSceneManager.cpp
  src/screens/LocalLeaderboardScreen.cpp
  src/screens/MenuCaptions.cpp
  src/screens/MenuScene.cpp
  src/screens/PlayScene.cpp
  src/screens/PlayScreenLayout.cpp
  src/screens/PlayTexts.cpp
  src/screens/ReplayExport.cpp
  src/screens/ReplayPlayback.cpp
  src/screens/SettingSwitch.cpp
  src/screens/UiKit.cpp
)
target_link_libraries(zoodrop_screens PUBLIC zoodrop_refill zoodrop_online)
zoodrop_layer(zoodrop_screens)
