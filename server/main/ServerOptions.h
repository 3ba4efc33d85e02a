#pragma once
// zoodrop-server's settings: the command line, optionally over a configuration file of
// "name = value" lines with the same names as the long options (the packaged sample lists them).
// With no options it serves the browser build found beside it and its services on 127.0.0.1:8080
// with a SQLite database in the data folder.

#include "api/GameApi.h"
#include "net/HttpServer.h"

#include <optional>
#include <string>
#include <vector>

struct ServerOptions {
    HttpServer::Options http;
    GameApi::Settings api;
    std::string database;  // SQLite file or postgresql://...; empty: <data folder>/zoodrop.sqlite
    std::string dataDir;   // empty: $XDG_DATA_HOME/zoodrop-server or ~/.local/share/zoodrop-server
    std::string tokenKey;  // empty: the key stored in the database
    std::string readyFile; // written with the address once listening (scripts, tests)
    bool help = false;

    // Throws std::invalid_argument with a message for the user.
    static ServerOptions Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
    // Fills the defaults that depend on the machine: the data folder, the database, the web root.
    void Complete(const std::string& executablePath);
};
