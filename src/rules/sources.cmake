# The board rules as a plain value (BoardRules) and the game's random source; no engine part.
add_library(zoodrop_rules STATIC
  src/rules/BoardRules.cpp
  src/rules/GameRandom.cpp
)
target_link_libraries(zoodrop_rules PUBLIC zoodrop_state)
zoodrop_layer(zoodrop_rules)
