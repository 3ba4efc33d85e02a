/*
 * Gives each caller a database address of its own: a new file path in a temporary folder for
 * SQLite, or a new database on a PostgreSQL server that starts at the first request and is then
 * shared. NewDatabase holds the mutex throughout, so concurrent callers cannot start two servers.
 */
#include "StoreEngines.h"

#include "PostgresServer.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace {

std::mutex mutex;
std::unique_ptr<PostgresServer> postgres;

struct TemporaryFolder {
    std::string path;
    TemporaryFolder() {
        char pattern[] = "/tmp/zoodrop-sqlite-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            path = pattern;
        }
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

std::string StoreEngines::NewDatabase(const std::string& engine) {
    const std::lock_guard lock(mutex);
    if (engine == "postgres") {
        if (!PostgresServer::Available()) {
            return {};
        }
        if (!postgres) {
            postgres = std::make_unique<PostgresServer>();
            // Registered once, with the server's start, so that a normal program exit stops it.
            std::atexit([] { postgres.reset(); });
        }
        return postgres->CreateDatabase();
    }
    // Any engine name other than postgres ends up here; the path is only named, no file is created
    // yet.
    static TemporaryFolder folder;
    static std::atomic<int> counter{0};
    return folder.path + "/db" + std::to_string(++counter) + ".sqlite";
}

std::unique_ptr<Store> StoreEngines::OpenMigrated(const std::string& database) {
    auto store = SqlStore::Open(database);
    store->Migrate();
    return store;
}
