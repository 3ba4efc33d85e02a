# Save-file layer: format reader and writer, the game's records, the eight files.
zoodrop_add_test(NAME test_state LABEL state
  SOURCES
    tests/state/ClsDataTest.cpp
    tests/state/GameEndJournalTest.cpp
    tests/state/StoredRecordBoundsTest.cpp
    tests/state/TurnFilesTest.cpp
    tests/state/NrbfReaderTest.cpp
    tests/state/NrbfRecordsTest.cpp
    tests/state/SaveFilesTest.cpp
    tests/state/SaveFolderCheckTest.cpp
  LIBS zoodrop_state)

# Interop with the .NET binary formatter of mono: the fixture compiles the C# side with mcs and
# lets it write reference files (in a time zone far from UTC); the tests then read those files
# and hand the C++ writer's files to the formatter. Needs mono-mcs (scripts/setup installs it).
# (The tests name only the last fixture: gtest_discover_tests would split a list; the file
# fixture itself requires the compiled program.)
set(ZOODROP_INTEROP_DIR ${CMAKE_BINARY_DIR}/interop)
add_test(NAME interop.compile_formatter_side
  COMMAND mcs -nologo -out:${ZOODROP_INTEROP_DIR}/ZooDrop.exe
          ${CMAKE_SOURCE_DIR}/tests/state/interop/ZooDropInterop.cs)
add_test(NAME interop.write_reference_files
  COMMAND mono ${ZOODROP_INTEROP_DIR}/ZooDrop.exe gen ${ZOODROP_INTEROP_DIR}/reference)
set_tests_properties(interop.compile_formatter_side PROPERTIES
  LABELS interop FIXTURES_SETUP zoodrop_interop_exe)
set_tests_properties(interop.write_reference_files PROPERTIES
  LABELS interop FIXTURES_REQUIRED zoodrop_interop_exe FIXTURES_SETUP zoodrop_interop_files
  ENVIRONMENT TZ=Asia/Seoul)
file(MAKE_DIRECTORY ${ZOODROP_INTEROP_DIR})

add_executable(test_state_interop tests/state/interop/InteropTest.cpp)
target_link_libraries(test_state_interop PRIVATE zoodrop_state GTest::gtest GTest::gtest_main)
target_include_directories(test_state_interop PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(test_state_interop PRIVATE ZOODROP_INTEROP_DIR="${ZOODROP_INTEROP_DIR}")
zoodrop_set_warnings(test_state_interop)
gtest_discover_tests(test_state_interop NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS interop FIXTURES_REQUIRED zoodrop_interop_files
             ENVIRONMENT TZ=America/New_York)

# State-layer components: the error log, display forms, the countdown text.
zoodrop_add_test(NAME test_state_components LABEL state
  SOURCES
    tests/state/DisplayFormatTest.cpp
    tests/state/LogMgrTest.cpp
  LIBS zoodrop_game)

# zoodrop-save: dump then write gives back the formatter's very bytes.
foreach(pair "play-korean;play-settings" "totals-played;totals" "rank-short;ranking"
             "timers-dated;timers" "board-null-runs;board" "undo-10;undo-count")
  list(GET pair 0 file)
  list(GET pair 1 shape)
  set(seed ${CMAKE_SOURCE_DIR}/fuzz/seeds/nrbf/${file}.nrbf)
  set(out ${CMAKE_BINARY_DIR}/tools-save-${file}.nrbf)
  add_test(NAME zoodrop_save.round_trip.${file}
    COMMAND sh -c "\"$<TARGET_FILE:zoodrop-save>\" dump \"${seed}\" | \"$<TARGET_FILE:zoodrop-save>\" write ${shape} \"${out}\" && cmp \"${out}\" \"${seed}\"")
  set_tests_properties(zoodrop_save.round_trip.${file} PROPERTIES LABELS state)
endforeach()
add_test(NAME zoodrop_save.rejects_another_shape
  COMMAND sh -c "\"$<TARGET_FILE:zoodrop-save>\" dump \"${CMAKE_SOURCE_DIR}/fuzz/seeds/nrbf/sound-reset.nrbf\" | \"$<TARGET_FILE:zoodrop-save>\" write play-settings \"${CMAKE_BINARY_DIR}/tools-save-wrong.nrbf\"")
set_tests_properties(zoodrop_save.rejects_another_shape PROPERTIES LABELS state WILL_FAIL TRUE)
