# The program: its options and main().
add_library(zoodrop_server_main STATIC
  server/main/ServerOptions.cpp
)
target_link_libraries(zoodrop_server_main PUBLIC zoodrop_server_net)
target_compile_definitions(zoodrop_server_main PRIVATE
  ZOODROP_SERVER_VERSION="${PROJECT_VERSION}"
  ZOODROP_SERVER_SHARE_DIR="${CMAKE_INSTALL_FULL_DATADIR}/zoodrop")
zoodrop_server_layer(zoodrop_server_main)

add_executable(zoodrop-server server/main/main.cpp)
target_link_libraries(zoodrop-server PRIVATE zoodrop_server_main)
zoodrop_set_warnings(zoodrop-server)
