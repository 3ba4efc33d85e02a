# Sources of src/screens, listed explicitly.
target_sources(zoodrop_game PRIVATE
  src/screens/UiKit.cpp
)
