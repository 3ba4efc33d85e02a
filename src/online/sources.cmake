# Sign-in, leaderboard, cloud save and the game-services clients.
add_library(zoodrop_online STATIC
  src/online/CloudEntries.cpp
  src/online/CloudPayload.cpp
  src/online/CloudFolderFormat.cpp
  src/online/CloudSave.cpp
  src/online/CloudSync.cpp
  src/online/ClsRankLeaderBoardOpen.cpp
  src/online/GameGoogleManager.cpp
  src/online/HttpGameServices.cpp
  src/online/LocalGameServices.cpp
  src/online/OnlineMenuParts.cpp
  src/online/OnlineSettings.cpp
  src/online/ScriptedGameServices.cpp
  src/online/ServicesApi.cpp
  src/online/ServicesStore.cpp
)
target_link_libraries(zoodrop_online PUBLIC zoodrop_items)
zoodrop_layer(zoodrop_online)
target_compile_definitions(zoodrop_online PUBLIC
  ZOODROP_DATABASE_URL="${ZOODROP_DATABASE_URL}"
  ZOODROP_STORE_URL="${ZOODROP_STORE_URL}"
  ZOODROP_LEADERBOARD_ID="${ZOODROP_LEADERBOARD_ID}"
  ZOODROP_SERVICES_URL="${ZOODROP_SERVICES_URL}")
