# Item popup and counters.
add_library(zoodrop_items STATIC
  src/items/ClsItemPopupMgr.cpp
  src/items/ClsItemText.cpp
)
target_link_libraries(zoodrop_items PUBLIC zoodrop_board)
zoodrop_layer(zoodrop_items)
