# zoodrop-save's JSON forms, on streams built byte by byte.
zoodrop_add_test(NAME test_tools_save_json LABEL state
  SOURCES
    tests/tools/SaveJsonTest.cpp
    tools/save/SaveJson.cpp
  LIBS zoodrop_state nlohmann_json::nlohmann_json)
target_include_directories(test_tools_save_json PRIVATE ${CMAKE_SOURCE_DIR}/tools/save)
# zoodrop-sim on the real rules, and its undo and item steps.
zoodrop_add_test(NAME test_tools_sim LABEL board
  SOURCES tests/tools/SimTest.cpp
  LIBS zoodrop_sim_core)
zoodrop_add_test(NAME test_tools_sim_items LABEL items
  SOURCES tests/tools/SimItemsTest.cpp
  LIBS zoodrop_sim_core)
# The layer check that CI runs over src/: a planted upward include must fail it.
add_test(NAME check_layers_test COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/tools/CheckLayersTest.py)
set_tests_properties(check_layers_test PROPERTIES LABELS tools)
# The coroutine check: by-reference parameters and capturing lambdas of Sequences.
add_test(NAME check_coroutines_test COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/tools/CheckCoroutinesTest.py)
set_tests_properties(check_coroutines_test PROPERTIES LABELS tools)
# Every test's name is readable and stable between builds (no parameter bytes in it).
add_test(NAME test_names_test COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/tools/TestNamesTest.py ${CMAKE_BINARY_DIR})
set_tests_properties(test_names_test PROPERTIES LABELS tools)
