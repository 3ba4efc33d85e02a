# End-to-end tests of the real binary in a real window under Xvfb (label e2e).
add_test(NAME e2e_logo_start
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/LogoStartTest.sh $<TARGET_FILE:zoodrop>)
set_tests_properties(e2e_logo_start PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL ON)
# The menu over three runs: language saved and kept, an item from the shop, its cool-down on.
add_test(NAME e2e_menu_round_trip
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/MenuRoundTripTest.sh $<TARGET_FILE:zoodrop> $<TARGET_FILE:zoodrop-save>)
set_tests_properties(e2e_menu_round_trip PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL ON)
# The play screen: drops, an undo and an item by clicks, back to the menu, the stored game read back.
add_test(NAME e2e_play_round_trip
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/PlayRoundTripTest.sh $<TARGET_FILE:zoodrop> $<TARGET_FILE:zoodrop-save>)
set_tests_properties(e2e_play_round_trip PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL ON)
# Hostile save files in place (a short ranking, levels and counts out of range): two runs, then
# the files are read back: nothing lost, nothing out of range.
add_test(NAME e2e_hostile_files
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/HostileFilesTest.sh $<TARGET_FILE:zoodrop> $<TARGET_FILE:zoodrop-save>)
set_tests_properties(e2e_hostile_files PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL ON)
# A stored game beside damaged side files (undo count, one board entry, padded totals, a ranking
# the game refuses): the game goes on, the refused ranking is kept as its copy and mended.
add_test(NAME e2e_damaged_files
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/DamagedFilesTest.sh $<TARGET_FILE:zoodrop> $<TARGET_FILE:zoodrop-save>)
set_tests_properties(e2e_damaged_files PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL ON)

# Stored turns and the data folder's lock through the real game: a kill and a failed write in the
# middle of storing a turn (a preloaded shim over rename), a second copy on the same folder,
# SIGHUP during a turn; after each, the next start and zoodrop-save find every settled turn.
add_library(zoodrop_rename_fault_shim MODULE tests/e2e/RenameFaultShim.cpp)
target_link_libraries(zoodrop_rename_fault_shim PRIVATE ${CMAKE_DL_LIBS})
zoodrop_set_warnings(zoodrop_rename_fault_shim)
add_test(NAME e2e_stored_turns
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/StoredTurnsTest.sh $<TARGET_FILE:zoodrop> $<TARGET_FILE:zoodrop-save>
          $<TARGET_FILE:zoodrop_rename_fault_shim>)
set_tests_properties(e2e_stored_turns PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 240 RUN_SERIAL ON)

add_test(NAME e2e_cloud_load
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/CloudLoadTest.sh $<TARGET_FILE:zoodrop> $<TARGET_FILE:zoodrop-save>)
set_tests_properties(e2e_cloud_load PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL ON)
