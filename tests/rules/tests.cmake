# The board rules model, its random source, the game log and replay files, without any engine.
zoodrop_add_test(NAME test_rules LABEL rules
  SOURCES
    tests/rules/RulesModelTest.cpp
    tests/rules/DeterminismTest.cpp
    tests/rules/ReplayTest.cpp
    tests/rules/DailySeedTest.cpp
  LIBS zoodrop_rules)
