# The scene registry lives in the game library so that tests and tools can start scenes.
target_sources(zoodrop_game PRIVATE
  src/app/GameScenes.cpp
  src/app/LaunchOptions.cpp
)
