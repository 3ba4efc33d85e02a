#pragma once
// The numbered schema changes, oldest first. A database records the ones applied in
// schema_migrations; at start the server applies the rest, in order, in one transaction under a
// lock, so that several processes starting together apply each change once. A change is never
// edited after release: the next one amends it.

#include "store/SqlConnection.h"

#include <string>
#include <vector>

class Migrations {
public:
    struct Step {
        int version;
        std::string sql; // written for SQLite; BLOB becomes BYTEA on PostgreSQL
    };
    static const std::vector<Step>& All();
    // The step's text for the engine.
    static std::string ForDialect(const Step& step, SqlDialect dialect);
    // Applies what is missing; returns the schema version afterwards.
    static int Apply(SqlConnection& connection);
};
