# Benchmarks: not tests; run them by hand (see README).
find_package(benchmark REQUIRED)

# Save files: encode/decode of the board image and ranking, and one settled turn's save, inline
# with and without fsync and through the write queue, with the frame loop's wait per turn.
# ZOODROP_BENCH_DIR picks the folder the saves go to (default: the data folder's file system).
add_executable(bench_saves bench/bench_saves.cpp)
target_link_libraries(bench_saves PRIVATE zoodrop_state benchmark::benchmark)
target_include_directories(bench_saves PRIVATE ${CMAKE_SOURCE_DIR}/bench)
zoodrop_set_warnings(bench_saves)

# Start-up: process start to the first presented frame offscreen against a minimal SDL
# program with the same renderer, and peak memory offscreen. Run build/<preset>/bench_startup.
add_executable(bench_startup_minimal bench/bench_startup_minimal.cpp)
target_link_libraries(bench_startup_minimal PRIVATE PkgConfig::SDL2)
zoodrop_set_warnings(bench_startup_minimal)
add_executable(bench_startup bench/bench_startup.cpp)
target_compile_definitions(bench_startup PRIVATE
  ZOODROP_GAME_BINARY="$<TARGET_FILE:zoodrop>"
  ZOODROP_MINIMAL_BINARY="$<TARGET_FILE:bench_startup_minimal>")
add_dependencies(bench_startup zoodrop bench_startup_minimal)
zoodrop_set_warnings(bench_startup)

# Board rules: one settled turn on the simulator's clock (without the turn's saves, and with them
# synced on the data folder's file system, inline and queued) and whole random games per second.
add_executable(bench_board bench/bench_board.cpp)
target_link_libraries(bench_board PRIVATE zoodrop_sim_core benchmark::benchmark)
target_include_directories(bench_board PRIVATE ${CMAKE_SOURCE_DIR}/bench)
zoodrop_set_warnings(bench_board)

# Frames: per-frame CPU time of the tour's menu and play scenes on the software renderer at
# 1080 x 1920 and 1440 x 2560, drawn whole and as the window loop draws them.
add_executable(bench_frame bench/bench_frame.cpp)
target_link_libraries(bench_frame PRIVATE zoodrop_app zoodrop_sdl PkgConfig::SDL2)
target_compile_definitions(bench_frame PRIVATE ZOODROP_BENCH_ASSET_DIR="${ZOODROP_ASSET_DIR}")
add_dependencies(bench_frame zoodrop_assets)
zoodrop_set_warnings(bench_frame)

# Idle: CPU of the game in a window on a settled menu and play screen against a bare SDL window
# presenting at 60 Hz (under Xvfb without a display). Run build/<preset>/bench_idle [GAME...].
add_executable(bench_idle_bare bench/bench_idle_bare.cpp)
target_link_libraries(bench_idle_bare PRIVATE PkgConfig::SDL2)
zoodrop_set_warnings(bench_idle_bare)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bench_idle CONTENT
"#!/usr/bin/env bash
# Runs bench/bench_idle.sh on this build's game (or the game binaries given).
if [ $# -eq 0 ]; then set -- \"$<TARGET_FILE:zoodrop>\"; fi
exec bash \"${CMAKE_SOURCE_DIR}/bench/bench_idle.sh\" \"$<TARGET_FILE:bench_idle_bare>\" \"$@\"
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
add_custom_target(bench_idle DEPENDS zoodrop bench_idle_bare)

# The game-services server under simulated players (bench/services/run drives it): per-route
# throughput and latency, seeding of a large board, idle keep-alive connections, and the bare
# SQLite loop the server's writes are compared with.
add_executable(bench_services bench/services/bench_services.cpp)
target_link_libraries(bench_services PRIVATE zoodrop_server_store Boost::headers Threads::Threads)
zoodrop_set_warnings(bench_services)

# Server time per verified score: a reported game's replay decoded and played on the rules model.
add_executable(bench_verify bench/services/bench_verify.cpp)
target_link_libraries(bench_verify PRIVATE zoodrop_server_api zoodrop_rules benchmark::benchmark)
zoodrop_set_warnings(bench_verify)

# Rest: a settled play screen and the menu, their sway run as the browser page runs it (a frame
# at each announced wake-up), the CPU per frame of each part and in all.
add_executable(bench_rest bench/bench_rest.cpp)
target_link_libraries(bench_rest PRIVATE zoodrop_app zoodrop_sdl PkgConfig::SDL2)
target_compile_definitions(bench_rest PRIVATE ZOODROP_BENCH_ASSET_DIR="${ZOODROP_ASSET_DIR}")
add_dependencies(bench_rest zoodrop_assets)
zoodrop_set_warnings(bench_rest)
