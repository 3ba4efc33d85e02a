# Refill panels and their cool-down timers.
zoodrop_add_test(NAME test_refill LABEL refill
  SOURCES
    tests/refill/RefillTimerTest.cpp
  LIBS zoodrop_game)
