#pragma once
// HTTP requests to one web service, sent one after the other in the order they were asked for:
// libcurl on a worker thread on the desktop (one connection kept alive between requests), the
// page's fetch in the browser build (src/platform/web/FetchHttpClient.cpp). The frame loop never
// waits: Send() only queues, and the completions run later inside DeliverFinished(), on the
// thread that calls it (the frame loop), in the order of the requests. Every request has its own
// time-out and a bounded answer; destroying the client abandons what is queued or running within
// milliseconds, without completions.
//
// Certificates are always verified. Plain http is accepted only for the loopback host (a server
// on the same machine, the tests); redirects are not followed.

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class HttpClient {
public:
    struct Options {
        std::chrono::milliseconds timeout{15000};
        std::chrono::milliseconds connectTimeout{5000};
        std::size_t maxBodyBytes = std::size_t{4} * 1024 * 1024;
        std::string curlLibrary = "libcurl.so.4"; // file name of libcurl (tests name a missing one)
    };

    struct Request {
        std::string method = "GET";
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body; // sent as application/json when not empty
    };

    struct Response {
        long status = 0;     // the HTTP status; 0 when no answer arrived
        std::string body;    // the answer's body
        std::string error;   // why no answer arrived (network, time-out, too large); empty otherwise
        int retryAfter = -1; // seconds from a Retry-After header, -1 without one
        bool Answered() const { return error.empty() && status > 0; }
    };
    using Completion = std::function<void(const Response& response)>;

    explicit HttpClient(Options options);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // Queues the request; its completion runs once, in a later DeliverFinished(). A refused
    // address is answered the same way, with the reason in `error`.
    void Send(Request request, Completion completion);
    // Runs the completions of the requests that finished, in request order. Returns how many ran.
    std::size_t DeliverFinished();
    // Requests queued, running or finished but not yet delivered.
    bool HasWork() const;

    // https with a host, or http to 127.0.0.1, [::1] or localhost.
    static bool IsAllowedUrl(const std::string& url);

    struct Shared; // the queue and the finished answers, shared with the transfer's thread or callbacks

private:
    std::shared_ptr<Shared> shared_;
};
