# Online services: the folder-as-cloud client and its leaderboard screen, the game server's client
# (against a fake of its API), and the game's sign-in, leaderboard and cloud save.
zoodrop_add_test(NAME test_online_services LABEL online
  SOURCES
    tests/platform/net/LoopbackHttpServer.cpp
    tests/online/LocalGameServicesTest.cpp
    tests/online/FakeGameServer.cpp
    tests/online/HttpGameServicesTest.cpp
  LIBS zoodrop_game)
zoodrop_add_test(NAME test_online LABEL online
  SOURCES
    tests/online/CloudPayloadTest.cpp
    tests/online/CloudSaveTest.cpp
    tests/online/SignInTest.cpp
    tests/online/OnlineRoundTripTest.cpp
  LIBS zoodrop_game)
