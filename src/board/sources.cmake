# Board rules and board presentation; the play screen is reached through PlayView.
add_library(zoodrop_board STATIC
  src/board/ActCell.cpp
  src/board/AnimalLooks.cpp
  src/board/BaseCell.cpp
  src/board/BoardCheck.cpp
  src/board/CellAni.cpp
  src/board/CellAniMgr.cpp
  src/board/CellAniMove.cpp
  src/board/ClsPlay.cpp
  src/board/ClsPlayRanking.cpp
  src/board/ClsPlayStart.cpp
  src/board/ScoreRise.cpp
)
target_link_libraries(zoodrop_board PUBLIC zoodrop_rules)
zoodrop_layer(zoodrop_board)
