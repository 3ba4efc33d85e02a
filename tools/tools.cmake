# Developer tools beside the game.

# zoodrop-save: prints any save file as JSON and writes one from JSON (tools/save/README.md).
add_executable(zoodrop-save tools/save/main.cpp tools/save/SaveJson.cpp)
target_link_libraries(zoodrop-save PRIVATE zoodrop_state nlohmann_json::nlohmann_json)
target_include_directories(zoodrop-save PRIVATE ${CMAKE_SOURCE_DIR}/tools/save)
zoodrop_set_warnings(zoodrop-save)

include(tools/sim/sim.cmake)
