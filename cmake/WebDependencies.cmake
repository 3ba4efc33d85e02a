# Libraries of the browser build, from the prefix that scripts/web-deps fills (static
# WebAssembly builds of Debian's SDL2, SDL2_ttf, FreeType, libpng and zlib), under the target
# names the desktop build gets from pkg-config, so the rest of the build is the same.
set(ZOODROP_WEB_DEPS "" CACHE PATH "Prefix of the WebAssembly libraries (printed by scripts/web-deps)")
if(NOT EXISTS "${ZOODROP_WEB_DEPS}/.complete")
  message(FATAL_ERROR "ZOODROP_WEB_DEPS must name a prefix built by scripts/web-deps")
endif()

function(zoodrop_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs "${ZOODROP_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set(includes)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes "${ZOODROP_WEB_DEPS}/include/${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

zoodrop_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES SDL2)
zoodrop_web_library(PkgConfig::PNG LIBS png16 z INCLUDES libpng16 .)
zoodrop_web_library(PkgConfig::SDL2_TTF LIBS SDL2_ttf freetype z INCLUDES SDL2 freetype2)
set_property(TARGET PkgConfig::SDL2_TTF APPEND PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::SDL2)

# No threads in the browser build: a worker would need a cross-origin isolated page, and the
# game runs every part of itself on the frame loop when none can be started.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# nlohmann/json is header-only: its Debian headers, alone in a folder of their own, so that no
# other host header can be found by the WebAssembly compiler.
set(ZOODROP_JSON_INCLUDE /usr/include/nlohmann CACHE PATH "Folder of nlohmann/json's headers (Debian nlohmann-json3-dev)")
file(COPY ${ZOODROP_JSON_INCLUDE} DESTINATION ${CMAKE_BINARY_DIR}/web-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/web-include)

# C++ exceptions carry the game's failures; the browser build turns them off unless asked.
add_compile_options(-fwasm-exceptions "SHELL:-s SUPPORT_LONGJMP=wasm")
# The parts of C++20 its library lacks (bit_cast, floating-point charconv), in every C++ file.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/LibraryCompat.h")
