# Sources of src/state, listed explicitly. Records and save files go to zoodrop_saves (no engine);
# the components of the state layer go to zoodrop_game.
target_sources(zoodrop_saves PRIVATE
  src/state/ClsData.cpp
  src/state/NrbfByteReader.cpp
  src/state/NrbfGraph.cpp
  src/state/NrbfMemberType.cpp
  src/state/NrbfReader.cpp
  src/state/NrbfRecords.cpp
  src/state/NrbfWriter.cpp
  src/state/SaveFiles.cpp
  src/state/GameEndJournal.cpp
  src/state/StoredRecordBounds.cpp
  # The file helpers live in platform/ but the save layer and the tools need them without the engine.
  src/platform/Files.cpp
  src/platform/FileSizeSignal.cpp
)
target_sources(zoodrop_game PRIVATE
  src/state/ClsGameCom.cpp
  src/state/ClsComFun.cpp
  src/state/DisplayFormat.cpp
  src/state/LogMgr.cpp
)
