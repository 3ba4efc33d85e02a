# Online services: the game-services clients, the realtime database client, and the game's
# sign-in, leaderboard, cloud save and version check.
zoodrop_add_test(NAME test_online_platform LABEL online
  SOURCES
    tests/online/LoopbackHttpServer.cpp
    tests/online/RealtimeDatabaseTest.cpp
    tests/online/LocalGameServicesTest.cpp
    tests/online/FakeGameServer.cpp
    tests/online/HttpGameServicesTest.cpp
  LIBS zoodrop_game)
zoodrop_add_test(NAME test_online_game LABEL online
  SOURCES
    tests/online/CloudPayloadTest.cpp
    tests/online/CloudSaveTest.cpp
    tests/online/SignInTest.cpp
    tests/online/OnlineRoundTripTest.cpp
  LIBS zoodrop_game)
zoodrop_add_test(NAME test_online_version LABEL online
  SOURCES
    tests/online/LoopbackHttpServer.cpp
    tests/online/VersionCheckTest.cpp
  LIBS zoodrop_game)
