# zoodrop-server: the game-services server and host of the browser build. Its own layers, lowest
# first: base < store < api < net < main (scripts/check-layers keeps the includes in that order).
include(GNUInstallDirs)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
find_package(Boost 1.74 REQUIRED)

function(zoodrop_server_layer lib)
  target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/server)
  zoodrop_set_warnings(${lib})
endfunction()

include(server/base/sources.cmake)
include(server/store/sources.cmake)
include(server/api/sources.cmake)
include(server/net/sources.cmake)
include(server/main/sources.cmake)
