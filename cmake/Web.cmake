# The browser build's game: zoodrop.js and zoodrop.wasm (scripts/web-build puts them into the
# page with its data package, scripts and service worker). Exceptions are on, as the game's
# failure handling needs them; no threads; the save folder's file system is the page's storage.
set(ZOODROP_WEB_LINK_OPTIONS
  -fwasm-exceptions
  -sSUPPORT_LONGJMP=wasm
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,ccall
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_zoodrop_check_saves,_zoodrop_page_korean,_zoodrop_open_replay
  -lidbfs.js
  # SDL's renderer needs none of WebGL's optional extensions, and turning every one on costs a
  # tenth of a second at start on a slow phone.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # SDL's audio calls these from its JavaScript; the toolchain links them only when asked (the
  # names start with "$", so they come from a file rather than through the shell).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
  # Three scripts in front of the game (CMake would fold bare "--pre-js" flags into one).
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/storage.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/services.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/replays.js")
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(zoodrop PRIVATE ${ZOODROP_WEB_LINK_OPTIONS})
set_property(TARGET zoodrop APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/storage.js
                                                      ${CMAKE_SOURCE_DIR}/web/services.js
                                                      ${CMAKE_SOURCE_DIR}/web/replays.js)

# The library parts the browser build supplies itself, checked under node in this build tree
# (ctest --test-dir build/wasm).
add_executable(test_platform_web tests/platform/web/LibraryCompatTest.cpp)
zoodrop_set_warnings(test_platform_web)
target_link_options(test_platform_web PRIVATE -fwasm-exceptions -sSUPPORT_LONGJMP=wasm -sENVIRONMENT=node -sSINGLE_FILE=1)
enable_testing()
add_test(NAME web_library_compat COMMAND node ${CMAKE_CURRENT_BINARY_DIR}/test_platform_web.js)
set_tests_properties(web_library_compat PROPERTIES LABELS web)
# The same seeds and moves give the same games in the browser build as on the desktop.
add_executable(web_replays_test tests/web/ReplaysTest.cpp)
target_link_libraries(web_replays_test PRIVATE zoodrop_rules)
target_include_directories(web_replays_test PRIVATE ${CMAKE_SOURCE_DIR}/tests)
zoodrop_set_warnings(web_replays_test)
target_link_options(web_replays_test PRIVATE -fwasm-exceptions -sSUPPORT_LONGJMP=wasm -sENVIRONMENT=node -sSINGLE_FILE=1 -sNODERAWFS=1)
add_test(NAME web_replays COMMAND node ${CMAKE_CURRENT_BINARY_DIR}/web_replays_test.js
                                  ${CMAKE_SOURCE_DIR}/tests/rules/data/replays.txt)
set_tests_properties(web_replays PROPERTIES LABELS web)
