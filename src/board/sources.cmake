# Sources of src/board, listed explicitly.
target_sources(zoodrop_game PRIVATE
  src/board/ActCell.cpp
  src/board/AnimalLooks.cpp
  src/board/BaseCell.cpp
  src/board/BoardCheck.cpp
  src/board/CellAni.cpp
  src/board/CellAniMgr.cpp
  src/board/CellAniMove.cpp
  src/board/ClsPlay.cpp
  src/board/ClsPlayDrop.cpp
  src/board/ClsPlayRanking.cpp
  src/board/ClsPlaySaves.cpp
  src/board/ClsPlayTurn.cpp
  src/board/ClsPlayUpgrade.cpp
  src/board/ScoreRise.cpp
)
