# Board rules and pieces on the headless harness.
zoodrop_add_test(NAME test_board LABEL board
  SOURCES
    tests/board/BoardFixture.cpp
    tests/board/GameFlowTest.cpp
    tests/board/QueuedSavesTest.cpp
    tests/board/RankingTest.cpp
    tests/board/StoredGameTest.cpp
    tests/board/RulesTest.cpp
    tests/board/TurnTest.cpp
    tests/board/SaveBytesTest.cpp
    tests/board/GameLogTest.cpp
    tests/board/ShownMoveTest.cpp
  LIBS zoodrop_game)
