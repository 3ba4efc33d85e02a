# Sources of src/online, listed explicitly.
target_sources(zoodrop_game PRIVATE
  src/online/CloudPayload.cpp
  src/online/CloudSave.cpp
  src/online/ClsRankLeaderBoardOpen.cpp
  src/online/GameGoogleManager.cpp
  src/online/OnlineMenuParts.cpp
  src/online/OnlineTour.cpp
)
