# The game-services server: its store on both engines (a private PostgreSQL server is started by
# the tests), the API's rules and access checks, and the HTTP side against a real server.
zoodrop_add_test(NAME test_server_store LABEL server
  SOURCES
    tests/server/PostgresServer.cpp
    tests/server/StoreEngines.cpp
    tests/server/StoreTest.cpp
  LIBS zoodrop_server_store)
target_include_directories(test_server_store PRIVATE ${CMAKE_SOURCE_DIR}/server)
