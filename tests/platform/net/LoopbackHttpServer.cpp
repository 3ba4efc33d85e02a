/*
 * Gives tests a scripted HTTP peer. The constructor opens a listening socket and a wake pipe, then
 * starts a thread that takes one connection at a time through reading the head, choosing the reply
 * and sending it. The setters and RequestLines share the script and the record with that thread
 * under one mutex, and the lock is not held during socket work. Stop sets a flag, wakes the thread
 * through the pipe and joins it before closing what the thread was using.
 */
#include "platform/net/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace {

const char* ReasonFor(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        // Keeps the status line in three parts for codes not listed: 503 goes out as "HTTP/1.1 503
        // Status".
        return "Status";
    }
}

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // send may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error return; otherwise SIGPIPE would by default end the whole test
        // process.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0 || ::pipe(wakeFds_) != 0) {
        throw std::runtime_error("cannot create the test server's sockets");
    }
    const int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers running at the same time don't collide;
    // getsockname below reads back which one it was.
    address.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 16) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because Serve uses both the listening socket and the wake pipe at once.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Stop() {
    // Only the first call does the work, so a test may stop the server itself and the destructor's
    // call then returns here. The flag must be set before the byte is written: a thread woken
    // earlier would find nothing to stop for. A handler must not call this, as the thread cannot
    // join itself.
    if (stopping_.exchange(true)) {
        return;
    }
    const char byte = 1;
    (void)!::write(wakeFds_[1], &byte, 1);
    if (thread_.joinable()) {
        thread_.join();
    }
    // Touched without the mutex: only the server thread adds to this list, and it has ended by
    // now.
    for (int fd : heldFds_) {
        ::close(fd);
    }
    heldFds_.clear();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

void LoopbackHttpServer::SetReply(int status, std::string body) {
    std::lock_guard lock(mutex_);
    mode_ = Mode::Reply;
    status_ = status;
    body_ = std::move(body);
}

void LoopbackHttpServer::SetLargeBody(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    // The status is left alone, so a large body goes out with the one last given to SetReply, or
    // 200.
    mode_ = Mode::LargeBody;
    largeBytes_ = bytes;
}

void LoopbackHttpServer::SetHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    mode_ = Mode::Handler;
    handler_ = std::move(handler);
}

void LoopbackHttpServer::SetNeverAnswer() {
    std::lock_guard lock(mutex_);
    mode_ = Mode::NeverAnswer;
}

std::vector<std::string> LoopbackHttpServer::RequestLines() const {
    std::lock_guard lock(mutex_);
    return requestLines_;
}

void LoopbackHttpServer::Serve() {
    while (!stopping_) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        // The wake byte is never read, so the pipe stays readable and later polls also return at
        // once. Going round again is what tests the stop flag.
        if (::poll(fds, 2, 1000) <= 0 || (fds[1].revents & POLLIN) != 0) {
            continue;
        }
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd >= 0) {
            Handle(fd);
        }
    }
}

LoopbackHttpServer::Request LoopbackHttpServer::Parse(int fd, const std::string& head) {
    Request request;
    const std::size_t end = head.find("\r\n\r\n");
    const std::string firstLine = head.substr(0, head.find("\r\n"));
    const std::size_t space = firstLine.find(' ');
    request.method = firstLine.substr(0, space);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 10 - 3 - 1 = 6 characters from
    // index 4 give "/a?b=1".
    request.target = firstLine.substr(space + 1, firstLine.rfind(' ') - space - 1);
    std::size_t at = head.find("\r\n") + 2;
    while (at < end) {
        const std::size_t lineEnd = head.find("\r\n", at);
        const std::string line = head.substr(at, lineEnd - at);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            for (char& c : name) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            // A repeated header keeps its last value.
            request.headers[name] = value;
        }
        at = lineEnd + 2;
    }
    // The read that completed the head may already have brought part of the body; the loop below
    // fetches only the rest. Without a Content-Length nothing more is awaited.
    request.body = end == std::string::npos ? std::string() : head.substr(end + 4);
    const auto length = request.headers.find("content-length");
    const std::size_t wanted = length == request.headers.end() ? 0 : std::stoul(length->second);
    char buffer[4096];
    while (request.body.size() < wanted && !stopping_) {
        pollfd fds[1] = {{fd, POLLIN, 0}};
        if (::poll(fds, 1, 1000) <= 0) {
            continue;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        request.body.append(buffer, static_cast<std::size_t>(got));
    }
    return request;
}

void LoopbackHttpServer::Handle(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < std::size_t{64} * 1024 && !stopping_) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, 1000) <= 0 || (fds[1].revents & POLLIN) != 0) {
            continue;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
    Mode mode;
    int status;
    std::string body;
    std::size_t largeBytes;
    Handler handler;
    {
        // The script is copied so that the handler and the sends run unlocked: a handler may
        // itself call a setter, and a change made meanwhile applies to the next request.
        std::lock_guard lock(mutex_);
        // Recorded before any answer, so a client holding its reply already finds its line in
        // RequestLines.
        requestLines_.push_back(request.substr(0, request.find("\r\n")));
        mode = mode_;
        status = status_;
        body = body_;
        largeBytes = largeBytes_;
        handler = handler_;
    }
    std::string extraHeaders;
    if (mode == Mode::Handler) {
        Request parsed = Parse(fd, request);
        Reply reply = handler(parsed);
        status = reply.status;
        body = std::move(reply.body);
        for (const std::string& line : reply.headers) {
            extraHeaders += line + "\r\n";
        }
    }
    if (mode == Mode::NeverAnswer) {
        heldFds_.push_back(fd); // open until the server stops
        return;
    }
    const std::size_t length = mode == Mode::LargeBody ? largeBytes : body.size();
    const std::string header = "HTTP/1.1 " + std::to_string(status) + " " + ReasonFor(status) +
                               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(length) +
                               "\r\n" + extraHeaders + "Connection: close\r\n\r\n";
    bool ok = SendAll(fd, header.data(), header.size());
    if (mode == Mode::LargeBody) {
        // A JSON string, so that only its size makes it unusable.
        std::string chunk(std::size_t{64} * 1024, 'a');
        chunk.front() = '"';
        // With 150000 bytes the sends are 65536, 65536 and 18928. A client that hangs up or a stop
        // ends the loop early.
        for (std::size_t sent = 0; ok && sent < length && !stopping_; sent += chunk.size()) {
            ok = SendAll(fd, chunk.data(), std::min(chunk.size(), length - sent));
            chunk.front() = 'a';
        }
    } else if (ok) {
        SendAll(fd, body.data(), body.size());
    }
    ::close(fd);
}
