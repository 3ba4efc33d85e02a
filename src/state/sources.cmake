# Sources of src/state, listed explicitly. Records and save files go to zoodrop_saves (no engine);
# the components of the state layer go to zoodrop_game.
target_sources(zoodrop_saves PRIVATE
  src/state/ClsData.cpp
)
target_sources(zoodrop_game PRIVATE
)
