# Sources of src/screens, listed explicitly.
target_sources(zoodrop_game PRIVATE
  src/screens/ClsPlayObj.cpp
  src/screens/PlayScene.cpp
  src/screens/BackKeyWatcher.cpp
  src/screens/LoadingSceneManager.cpp
  src/screens/UiKit.cpp
)
