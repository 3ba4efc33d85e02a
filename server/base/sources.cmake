# Crypto, base64, players' texts, UTC periods, bounded JSON.
add_library(zoodrop_server_base STATIC
  server/base/Base64.cpp
  server/base/BoundedJson.cpp
  server/base/Crypto.cpp
  server/base/PlayerText.cpp
  server/base/UtcPeriods.cpp
)
target_link_libraries(zoodrop_server_base PUBLIC OpenSSL::Crypto nlohmann_json::nlohmann_json)
zoodrop_server_layer(zoodrop_server_base)
