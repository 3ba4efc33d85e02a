# The game-services server: its store on both engines (a private PostgreSQL server is started by
# the tests), the API's rules and access checks, and the HTTP side against a real server.
zoodrop_add_test(NAME test_server_store LABEL server
  SOURCES
    tests/server/PostgresServer.cpp
    tests/server/StoreEngines.cpp
    tests/server/StoreTest.cpp
  LIBS zoodrop_server_store)
target_include_directories(test_server_store PRIVATE ${CMAKE_SOURCE_DIR}/server)
zoodrop_add_test(NAME test_server_api LABEL server
  SOURCES
    tests/server/ApiHarness.cpp
    tests/server/ApiAccessTest.cpp
    tests/server/ApiTest.cpp
    tests/server/ApiSharedTest.cpp
    tests/server/ApiVerifiedScoreTest.cpp
    tests/server/PostgresServer.cpp
    tests/server/StoreEngines.cpp
  LIBS zoodrop_server_api zoodrop_rules)
target_include_directories(test_server_api PRIVATE ${CMAKE_SOURCE_DIR}/server)
zoodrop_add_test(NAME test_server_base LABEL server
  SOURCES tests/server/BaseTest.cpp
  LIBS zoodrop_server_base)
target_include_directories(test_server_base PRIVATE ${CMAKE_SOURCE_DIR}/server)
zoodrop_add_test(NAME test_server_http LABEL server
  SOURCES
    tests/server/HttpServerTest.cpp
    tests/server/PostgresServer.cpp
    tests/server/StoreEngines.cpp
  LIBS zoodrop_server_net)
target_include_directories(test_server_http PRIVATE ${CMAKE_SOURCE_DIR}/server)
