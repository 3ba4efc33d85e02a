#pragma once
// A private PostgreSQL server for tests and benchmarks: initdb into a temporary folder and
// postgres listening only on a unix socket in it (no TCP port is taken). Run as root, both run as
// the unprivileged user "nobody" (PostgreSQL refuses root). Stopped and removed by the destructor.

#include <sys/types.h>

#include <string>

class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Whether the PostgreSQL binaries are installed.
    static bool Available();
    // A new empty database; its connection address.
    std::string CreateDatabase();
    std::string Url(const std::string& database) const;

private:
    std::string Run(const std::string& command) const;

    std::string directory_;
    std::string socketDir_;
    int port_ = 0;
    pid_t postgres_ = -1;
    int databases_ = 0;
};
