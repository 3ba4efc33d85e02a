# zoodrop-sim: the board rules headless on a jumping clock (tools/sim/README.md).
add_library(zoodrop_sim_core STATIC tools/sim/SimBoard.cpp tools/sim/SimJson.cpp tools/sim/SimRun.cpp tools/sim/SimItems.cpp)
target_include_directories(zoodrop_sim_core PUBLIC ${CMAKE_SOURCE_DIR}/tools/sim)
target_link_libraries(zoodrop_sim_core PUBLIC zoodrop_game nlohmann_json::nlohmann_json)
zoodrop_set_warnings(zoodrop_sim_core)
add_executable(zoodrop-sim tools/sim/main.cpp)
target_link_libraries(zoodrop-sim PRIVATE zoodrop_sim_core)
zoodrop_set_warnings(zoodrop-sim)
