# Undo and the four board items on the real play scene.
zoodrop_add_test(NAME test_items LABEL items
  SOURCES
    tests/items/UndoTest.cpp
    tests/items/ItemsTest.cpp
  LIBS zoodrop_game)
