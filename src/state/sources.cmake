# The game state and records, save files (NRBF), display forms, error log, the sound player.
add_library(zoodrop_state STATIC
  src/state/ClsComFun.cpp
  src/state/ClsData.cpp
  src/state/ClsGameCom.cpp
  src/state/ClsSoundManager.cpp
  src/state/DailyBest.cpp
  src/state/GamePlayInfoS.cpp
  src/state/GameState.cpp
  src/state/DisplayFormat.cpp
  src/state/GameEndJournal.cpp
  src/state/GameLog.cpp
  src/state/Guard.cpp
  src/state/LogMgr.cpp
  src/state/NrbfByteReader.cpp
  src/state/NrbfGraph.cpp
  src/state/NrbfMemberType.cpp
  src/state/NrbfReader.cpp
  src/state/NrbfRecords.cpp
  src/state/NrbfWriter.cpp
  src/state/SaveFiles.cpp
  src/state/SaveFolderCheck.cpp
  src/state/SeededGame.cpp
  src/state/StoredRecordBounds.cpp
  src/state/TextTable.cpp
)
target_link_libraries(zoodrop_state PUBLIC zoodrop_platform)
zoodrop_layer(zoodrop_state)
target_compile_definitions(zoodrop_state PUBLIC ZOODROP_LIBRARY_NAME="${ZOODROP_LIBRARY_NAME}")
