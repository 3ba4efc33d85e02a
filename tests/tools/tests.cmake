# zoodrop-save's JSON forms, on streams built byte by byte.
zoodrop_add_test(NAME zoodrop_save_json_tests LABEL state
  SOURCES
    tests/tools/SaveJsonTest.cpp
    tools/save/SaveJson.cpp
  LIBS zoodrop_saves nlohmann_json::nlohmann_json)
target_include_directories(zoodrop_save_json_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/save)
