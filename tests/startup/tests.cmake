# The logo scene: timeline, start gate, settings loads, width tables, faulty environments.
zoodrop_add_test(NAME test_startup LABEL startup
  SOURCES
    tests/startup/ClsLogoTest.cpp
  LIBS zoodrop_game)
# The version check against a local server that publishes the newest version.
zoodrop_add_test(NAME test_startup_version LABEL startup
  SOURCES
    tests/platform/net/LoopbackHttpServer.cpp
    tests/startup/VersionCheckTest.cpp
  LIBS zoodrop_game)
