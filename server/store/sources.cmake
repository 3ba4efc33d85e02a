# The store interface, its SQL implementation and the two engines, with the schema migrations.
add_library(zoodrop_server_store STATIC
  server/store/Migrations.cpp
  server/store/PostgresConnection.cpp
  server/store/ScoreBuckets.cpp
  server/store/SqlStore.cpp
  server/store/SqliteConnection.cpp
  server/store/SqlTiming.cpp
)
target_link_libraries(zoodrop_server_store PUBLIC zoodrop_server_base SQLite::SQLite3 PkgConfig::LIBPQ)
zoodrop_server_layer(zoodrop_server_store)
