# Sources of src/screens, listed explicitly.
target_sources(zoodrop_game PRIVATE
  src/screens/ClsLang.cpp
  src/screens/ClsMenuClick.cpp
  src/screens/ClsMusicMgr.cpp
  src/screens/ClsPlayMenu.cpp
  src/screens/ClsRank.cpp
  src/screens/ClsRankClose.cpp
  src/screens/ClsRankMgr.cpp
  src/screens/ClsSettings.cpp
  src/screens/ClsSoundManager.cpp
  src/screens/ClsSoundMgr.cpp
  src/screens/MenuCaptions.cpp
  src/screens/MenuScene.cpp
  src/screens/MenuTour.cpp
  src/screens/SettingSwitch.cpp
  src/screens/ClsPlayObj.cpp
  src/screens/ClsPlayClick.cpp
  src/screens/ClsPlayHelp.cpp
  src/screens/PlayScreenLayout.cpp
  src/screens/PlayTexts.cpp
  src/screens/PlayTour.cpp
  src/screens/PlayScene.cpp
  src/screens/BackKeyWatcher.cpp
  src/screens/LoadingSceneManager.cpp
  src/screens/UiKit.cpp
)
