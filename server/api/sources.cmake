# The /v1 API: routing, handlers, session tokens, rate limits, the score verifier over the rules model.
add_library(zoodrop_server_api STATIC
  server/api/FloodGate.cpp
  server/api/GameApi.cpp
  server/api/RulesVerifier.cpp
  server/api/SessionTokens.cpp
)
target_link_libraries(zoodrop_server_api PUBLIC zoodrop_server_store PRIVATE zoodrop_rules)
zoodrop_server_layer(zoodrop_server_api)
