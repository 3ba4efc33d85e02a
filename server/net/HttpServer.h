#pragma once
// zoodrop-server's network side: asynchronous HTTP/1.1 with keep-alive on Boost.Beast, TLS when
// given a certificate, bounded header and body sizes and read times, and a graceful shutdown that
// stops accepting, closes idle connections and lets the requests in flight finish. The /v1 API
// runs on the worker threads (GameApi over each worker's Store); the game's files, /metrics and
// TFVersion.json are answered on the network threads.

#include "api/GameApi.h"
#include "net/Metrics.h"
#include "net/RequestLog.h"
#include "net/StaticFiles.h"
#include "net/WorkerPool.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

class HttpServer {
public:
    struct Options {
        std::string bind = "127.0.0.1";
        unsigned short port = 8080; // 0: any free port
        std::string certFile;       // with keyFile: TLS on every connection
        std::string keyFile;
        bool behindProxy = false; // plain HTTP off loopback; the peer is X-Forwarded-For's last entry
        std::filesystem::path webRoot;
        std::string latestVersion; // TFVersion.json
        std::size_t ioThreads = 1;
        std::size_t workerThreads = 4;
        std::size_t maxConnections = 20000;
        bool metricsPublic = false;
        bool requestLog = true;
        std::chrono::milliseconds drainTimeout{10000};
    };

    HttpServer(Options options, std::shared_ptr<GameApi> api, WorkerPool::StoreFactory storeFactory);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; throws std::runtime_error when it cannot (or when plain HTTP would be
    // served off loopback without behindProxy). Returns the port.
    unsigned short Listen();
    // Serves until Shutdown() (or SIGINT/SIGTERM after HandleSignals()) has drained the requests.
    void Run();
    // Starts the graceful shutdown; callable from any thread.
    void Shutdown();
    void HandleSignals();
    std::string Address() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};
