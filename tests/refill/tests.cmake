# Refill panels and their cool-down timers.
zoodrop_add_test(NAME zoodrop_refill_tests LABEL refill
  SOURCES
    tests/refill/RefillTimerTest.cpp
  LIBS zoodrop_game)
