# The logo scene: timeline, start gate, settings loads, width tables, faulty environments.
zoodrop_add_test(NAME zoodrop_startup_tests LABEL startup
  SOURCES
    tests/startup/ClsLogoTest.cpp
  LIBS zoodrop_game)
