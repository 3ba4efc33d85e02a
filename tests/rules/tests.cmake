# The board rules model, its random source and the game log, without any engine.
zoodrop_add_test(NAME test_rules LABEL rules
  SOURCES
    tests/rules/RulesModelTest.cpp
    tests/rules/DeterminismTest.cpp
  LIBS zoodrop_rules)
