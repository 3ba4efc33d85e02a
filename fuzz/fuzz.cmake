# libFuzzer targets (clang only), built into build/<preset>/fuzz/; scripts/fuzz runs each one with
# its seeds from fuzz/seeds/<name>/. Crashes found become cases of the unit tests.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "ZOODROP_FUZZ needs clang; no fuzzers built")
  return()
endif()

# Coverage feedback from the code under test, not only from the fuzz entry points: the save-file
# codec and the save files. (Not the whole state library: clang 14 cannot emit its coroutines with
# the coverage instrumentation and debug info together.)
set_source_files_properties(
  src/state/NrbfByteReader.cpp src/state/NrbfGraph.cpp src/state/NrbfMemberType.cpp
  src/state/NrbfReader.cpp src/state/NrbfRecords.cpp src/state/NrbfWriter.cpp src/state/SaveFiles.cpp
  src/state/StoredRecordBounds.cpp src/state/ClsData.cpp src/platform/io/Files.cpp
  TARGET_DIRECTORY zoodrop_state zoodrop_io
  PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)

function(zoodrop_add_fuzzer name)
  add_executable(fuzz_${name} ${ARGN})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  zoodrop_set_warnings(fuzz_${name})
endfunction()

# The save-file reader: any bytes, each of the game's shapes, and the inspector's printout of them.
zoodrop_add_fuzzer(nrbf fuzz/fuzz_nrbf.cpp tools/save/SaveJson.cpp)
target_include_directories(fuzz_nrbf PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(fuzz_nrbf PRIVATE zoodrop_state nlohmann_json::nlohmann_json)

# The cloud payload reader: any text, as each of the three records saved to the cloud.
zoodrop_add_fuzzer(cloud_payload fuzz/fuzz_cloud_payload.cpp src/online/CloudPayload.cpp)
target_include_directories(fuzz_cloud_payload PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(fuzz_cloud_payload PRIVATE zoodrop_state nlohmann_json::nlohmann_json)

# The files of a cloud folder, which may be synced from other machines: saved-game versions (JSON
# with base64 data), leaderboards and profiles.
zoodrop_add_fuzzer(cloud_folder fuzz/fuzz_cloud_folder.cpp src/online/CloudFolderFormat.cpp)
target_include_directories(fuzz_cloud_folder PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(fuzz_cloud_folder PRIVATE nlohmann_json::nlohmann_json)

# The body of the remote database's answer to the version check, and the version comparison.
zoodrop_add_fuzzer(version_reply fuzz/fuzz_version_reply.cpp src/platform/net/RealtimeDatabase.cpp
  src/platform/net/CurlLibrary.cpp src/startup/ClsLogoVersion.cpp)
target_include_directories(fuzz_version_reply PRIVATE ${CMAKE_SOURCE_DIR}/src ${CURL_INCLUDE_DIRS})
target_link_libraries(fuzz_version_reply PRIVATE zoodrop_game)

# The game server's answers as the client reads them (accounts, sessions, boards, saved games).
zoodrop_add_fuzzer(services_answer fuzz/fuzz_services_answer.cpp src/online/ServicesApi.cpp
  src/online/CloudFolderFormat.cpp)
target_include_directories(fuzz_services_answer PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(fuzz_services_answer PRIVATE nlohmann_json::nlohmann_json)

# The server's request reading: the HTTP parser with the server's bounds, the routes' body bounds
# and the mapping of request paths into the web root.
set_source_files_properties(
  server/api/GameApi.cpp server/api/SessionTokens.cpp server/base/Base64.cpp server/base/BoundedJson.cpp
  server/base/PlayerText.cpp server/net/StaticFiles.cpp
  TARGET_DIRECTORY zoodrop_server_api zoodrop_server_base zoodrop_server_net
  PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
zoodrop_add_fuzzer(server_request fuzz/fuzz_server_request.cpp)
target_link_libraries(fuzz_server_request PRIVATE zoodrop_server_net)

# Every JSON handler of the API, signed in, over an in-memory store.
zoodrop_add_fuzzer(server_api fuzz/fuzz_server_api.cpp)
target_link_libraries(fuzz_server_api PRIVATE zoodrop_server_api)

# The replay file and the daily best file: any text, refused or read back the same.
zoodrop_add_fuzzer(replay_file fuzz/fuzz_replay_file.cpp)
target_link_libraries(fuzz_replay_file PRIVATE zoodrop_rules)
