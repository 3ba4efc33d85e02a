#pragma once
// The two storage engines the server tests run against: a SQLite file in a temporary folder and
// a fresh database on a private PostgreSQL server (one server per test program).

#include "store/SqlStore.h"

#include <memory>
#include <string>

class StoreEngines {
public:
    // "sqlite" or "postgres": a new, empty database's address (a file path or a URL); each call
    // gives another database. Empty when the engine is not installed.
    static std::string NewDatabase(const std::string& engine);
    static std::unique_ptr<Store> OpenMigrated(const std::string& database);
};
