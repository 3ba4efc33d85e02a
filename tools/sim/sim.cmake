# zoodrop-sim: the board rules model without an engine (tools/sim/README.md). The model side
# (SimGame, SimRun, SimJson) links the rules alone; the play screen that --check compares it with
# (SimScreen) and the engine-driven board of the benchmarks (SimBoard) come from the game.
add_library(zoodrop_sim_core STATIC tools/sim/SimGame.cpp tools/sim/SimJson.cpp tools/sim/SimRun.cpp
  tools/sim/SimScreen.cpp tools/sim/SimBoard.cpp)
target_include_directories(zoodrop_sim_core PUBLIC ${CMAKE_SOURCE_DIR}/tools/sim)
target_link_libraries(zoodrop_sim_core PUBLIC zoodrop_game nlohmann_json::nlohmann_json)
zoodrop_set_warnings(zoodrop_sim_core)
add_executable(zoodrop-sim tools/sim/main.cpp)
target_link_libraries(zoodrop-sim PRIVATE zoodrop_sim_core)
zoodrop_set_warnings(zoodrop-sim)
