#pragma once
// A tiny HTTP server on 127.0.0.1 for the online tests: answers every request with a scripted
// reply, or a large body, or never answers (holding the connection open), or hands each request
// to a handler; records the request lines. Runs on its own thread; the destructor stops it.

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    enum class Mode { Reply, LargeBody, NeverAnswer, Handler };

    struct Request {
        std::string method;
        std::string target;                         // path and query
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::string> headers; // "Name: value"
    };
    using Handler = std::function<Reply(const Request& request)>;

    LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    ~LoopbackHttpServer();

    void SetReply(int status, std::string body);
    void SetLargeBody(std::size_t bytes);
    void SetNeverAnswer();
    // Runs on the server's thread, one request at a time.
    void SetHandler(Handler handler);

    int Port() const { return port_; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> RequestLines() const;

    void Stop();

private:
    void Serve();
    void Handle(int fd);
    Request Parse(int fd, const std::string& head);

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Reply;
    int status_ = 200;
    std::string body_ = "null";
    std::size_t largeBytes_ = 0;
    std::vector<std::string> requestLines_;
    Handler handler_;
    std::vector<int> heldFds_;
    std::thread thread_;
};
