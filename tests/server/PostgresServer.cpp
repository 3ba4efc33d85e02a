/*
 * Runs a throwaway PostgreSQL server as a child process and hands out databases on it. The
 * constructor makes a temporary folder, lets initdb fill a data directory in it, forks the server
 * and returns once a probe connection succeeds, so a constructed object can be used at once. The
 * folder, socket path and port are set before the fork, because the child's arguments and the
 * addresses from Url are both built from them. The destructor stops the server first and deletes
 * the folder afterwards.
 */
#include "PostgresServer.h"

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char* const Bin = "/usr/lib/postgresql/15/bin";

// A port no one listens on now: it only names the socket file, as TCP stays off.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Kept when bind or getsockname fails; the socket file lies in this server's own folder, so
    // any port number serves.
    int port = 54321;
    // The port field is still 0 here, which lets the kernel choose an unused port; getsockname
    // then reads it back.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool AsRoot() { return ::geteuid() == 0; }

} // namespace

bool PostgresServer::Available() { return fs::exists(fs::path(Bin) / "initdb"); }

std::string PostgresServer::Run(const std::string& command) const {
    // stderr joins the output, so that the exception below can quote the command's own error text.
    const std::string full = (AsRoot() ? "runuser -u nobody -- " : "") + command + " 2>&1";
    FILE* pipe = ::popen(full.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run " + command);
    }
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    // pclose gives the wait status: a non-zero exit code and a death by signal both count as
    // failure.
    if (::pclose(pipe) != 0) {
        throw std::runtime_error(command + " failed: " + output);
    }
    return output;
}

PostgresServer::PostgresServer() {
    char pattern[] = "/tmp/zoodrop-pg-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    directory_ = pattern;
    socketDir_ = directory_ + "/socket";
    fs::create_directories(socketDir_);
    // Must come before initdb, which then runs as nobody, while mkdtemp opens the folder to its
    // owner alone.
    if (AsRoot()) {
        const std::string chown = "chown -R nobody:nogroup " + directory_;
        if (std::system(chown.c_str()) != 0) {
            throw std::runtime_error("cannot hand " + directory_ + " to nobody");
        }
    }
    // With trust authentication no password is asked for, which is why Url carries none.
    Run(std::string(Bin) + "/initdb -D " + directory_ + "/data -U zoodrop --auth=trust -E UTF8 --no-sync");
    port_ = FreePort();
    postgres_ = ::fork();
    if (postgres_ == 0) {
        const std::string data = directory_ + "/data";
        const std::string port = std::to_string(port_);
        const std::string program = std::string(Bin) + "/postgres";
        const std::string log = directory_ + "/postgres.log";
        // Redirected before exec, as postgres inherits the open descriptors; its messages land in
        // the log that the timeout error names.
        std::freopen(log.c_str(), "a", stdout);
        std::freopen(log.c_str(), "a", stderr);
        if (AsRoot()) {
            ::execlp("runuser", "runuser", "-u", "nobody", "--", program.c_str(), "-D", data.c_str(), "-k",
                     socketDir_.c_str(), "-p", port.c_str(), "-c", "listen_addresses=", "-c", "fsync=off", "-c",
                     "max_connections=200", nullptr);
        } else {
            ::execl(program.c_str(), program.c_str(), "-D", data.c_str(), "-k", socketDir_.c_str(), "-p", port.c_str(),
                    "-c", "listen_addresses=", "-c", "fsync=off", "-c", "max_connections=200", nullptr);
        }
        // Reached only when exec fails. _Exit skips the exit handlers and static destructors that
        // the child copied from the test program.
        std::_Exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Refused connections are normal while the server starts, so each failed probe waits 50 ms
    // before the next.
    while (std::chrono::steady_clock::now() < deadline) {
        PGconn* probe = PQconnectdb(Url("postgres").c_str());
        const bool ok = PQstatus(probe) == CONNECTION_OK;
        PQfinish(probe);
        if (ok) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("PostgreSQL did not start; see " + directory_ + "/postgres.log");
}

PostgresServer::~PostgresServer() {
    if (postgres_ > 0) {
        // A fast shutdown (SIGINT to the postmaster itself, not to runuser) ends the open sessions.
        if (FILE* pidFile = std::fopen((directory_ + "/data/postmaster.pid").c_str(), "r")) {
            long pid = 0;
            // The first line of postmaster.pid is the server's process id; under runuser it
            // differs from postgres_.
            if (std::fscanf(pidFile, "%ld", &pid) == 1 && pid > 0) {
                ::kill(static_cast<pid_t>(pid), SIGINT);
            }
            std::fclose(pidFile);
        }
        ::kill(postgres_, SIGINT);
        // Waiting reaps the child, and the folder is not removed before the child has ended.
        int status = 0;
        ::waitpid(postgres_, &status, 0);
    }
    // With an error_code, a file that cannot be removed does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

std::string PostgresServer::Url(const std::string& database) const {
    // libpq takes a host that begins with a slash as a socket folder, so it goes into the query
    // part and the usual host place stays empty.
    return "postgresql://zoodrop@/" + database + "?host=" + socketDir_ + "&port=" + std::to_string(port_);
}

std::string PostgresServer::CreateDatabase() {
    const std::string name = "test" + std::to_string(++databases_);
    PGconn* admin = PQconnectdb(Url("postgres").c_str());
    PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    // Copied now, because PQfinish frees the connection's message.
    const std::string message = PQerrorMessage(admin);
    PQclear(result);
    PQfinish(admin);
    if (!ok) {
        throw std::runtime_error("cannot create a database: " + message);
    }
    return Url(name);
}
