# The board rules as a plain value (BoardRules), the game's random source, the ranking rule and
# the end of a stored game; no engine part.
add_library(zoodrop_rules STATIC
  src/rules/BoardRules.cpp
  src/rules/DailySeed.cpp
  src/rules/GameRandom.cpp
  src/rules/GameRanking.cpp
  src/rules/Replay.cpp
  src/rules/StoredGameEnd.cpp
)
target_link_libraries(zoodrop_rules PUBLIC zoodrop_state)
zoodrop_layer(zoodrop_rules)
