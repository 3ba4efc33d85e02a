// zoodrop-server: hosts the browser game and its online services.

#include "api/GameApi.h"
#include "api/RulesVerifier.h"
#include "main/ServerOptions.h"
#include "net/HttpServer.h"
#include "net/StaticFiles.h"
#include "store/SqlStore.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>

// Exit code 2 means bad arguments, 1 a failure while starting or running, 0 the help text or a
// normal stop.
int main(int argc, char** argv) {
    ServerOptions options;
    try {
        options = ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "zoodrop-server: " << e.what() << "\n\n" << ServerOptions::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << ServerOptions::Usage();
        return 0;
    }
    // Writing to a socket whose peer has gone raises SIGPIPE, which by default ends the process;
    // ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        options.Complete(argc > 0 ? argv[0] : "zoodrop-server");
        const bool postgres = options.database.rfind("postgres", 0) == 0;
        if (!postgres) {
            // A bare file name has an empty parent path, so the current folder stands in for it.
            std::filesystem::create_directories(std::filesystem::path(options.database).parent_path().empty()
                                                    ? std::filesystem::path(".")
                                                    : std::filesystem::path(options.database).parent_path());
        }
        // This connection serves start-up only: the schema is migrated and the key fetched before
        // any worker opens the database through the factory below.
        auto store = SqlStore::Open(options.database);
        const int version = store->Migrate();
        const std::string key = GameApi::TokenKey(*store, options.tokenKey);
        store.reset();
        auto api = std::make_shared<GameApi>(options.api, key, std::make_shared<RulesVerifier>());
        const std::string database = options.database;
        HttpServer server(options.http, api, [database] { return SqlStore::Open(database); });
        server.Listen();
        server.HandleSignals();
        if (!StaticFiles(options.http.webRoot).HasGame()) {
            std::cerr << "zoodrop-server: no browser build in " << options.http.webRoot.string()
                      << " (scripts/web-build makes one); serving the services only\n";
        }
        // A PostgreSQL URL can carry a password, so just the kind of database is printed.
        std::cerr << "zoodrop-server: database " << (postgres ? "PostgreSQL" : options.database) << " (schema "
                  << version << "), game files " << options.http.webRoot.string() << '\n';
        std::cout << "ZooDrop is served at " << server.Address() << std::endl;
        // Written after Listen, so the port is the bound one; clients that connect before Run wait
        // in the listen queue.
        if (!options.readyFile.empty()) {
            std::ofstream(options.readyFile) << server.Address() << '\n';
        }
        server.Run();
        std::cerr << "zoodrop-server: stopped\n";
    } catch (const std::exception& e) {
        std::cerr << "zoodrop-server: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
