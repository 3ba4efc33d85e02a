# Undo and the four board items on the real play scene.
zoodrop_add_test(NAME zoodrop_items_tests LABEL items
  SOURCES
    tests/items/UndoTest.cpp
    tests/items/ItemsTest.cpp
  LIBS zoodrop_game)
# The simulator's undo and item steps.
zoodrop_add_test(NAME zoodrop_sim_items_tests LABEL items
  SOURCES
    tests/items/SimItemsTest.cpp
  LIBS zoodrop_sim_core)
