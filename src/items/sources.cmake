# Sources of src/items, listed explicitly.
target_sources(zoodrop_game PRIVATE
  src/items/ClsItemPopupMgr.cpp
  src/items/ClsItemText.cpp
  src/items/ClsPlayItems.cpp
  src/items/ClsPlayUndo.cpp
)
