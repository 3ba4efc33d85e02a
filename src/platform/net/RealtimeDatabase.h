#pragma once
// Reads one value of a remote realtime database over HTTPS: GET <address>/<path>.json, the
// JSON value turned into text. The read runs with libcurl on a worker thread and its completion
// runs once on that thread, so it must only touch thread-safe state (atomics). The frame loop
// never waits for it: the read has its own time-out, a bounded body, and destroying the object
// (the app quitting) abandons a running read within milliseconds, without its completion.
//
// libcurl is opened by the first read, on its worker thread (CurlLibrary), so start-up does not
// load it; when it cannot be opened every read fails with the reason.
//
// Certificates are always verified. Plain http is accepted only for 127.0.0.1, which the tests
// use for their local server; redirects are not followed.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class RealtimeDatabase {
public:
    struct Options {
        std::chrono::milliseconds timeout{10000};
        std::chrono::milliseconds connectTimeout{5000};
        std::size_t maxBodyBytes = std::size_t{64} * 1024;
        std::string curlLibrary = "libcurl.so.4"; // file name of libcurl (tests name a missing one)
    };

    struct Result {
        bool ok = false;
        std::string value; // the value as text: a JSON string's characters, any other value's JSON
        std::string error; // why it failed
        long httpStatus = 0;
    };
    using Completion = std::function<void(const Result& result)>;

    explicit RealtimeDatabase(std::string address);
    RealtimeDatabase(std::string address, Options options);
    RealtimeDatabase(const RealtimeDatabase&) = delete;
    RealtimeDatabase& operator=(const RealtimeDatabase&) = delete;
    ~RealtimeDatabase();

    // Starts reading the value at `path` (for example "TFVersion"; empty for the root).
    // `completion` runs once, on the worker thread, unless the read is abandoned. One read at a
    // time: starting another while one runs throws std::logic_error.
    void ReadValueOnce(const std::string& path, Completion completion);
    // Stops a running read at once; its completion does not run. Nothing when none runs.
    void Abandon();
    bool IsRunning() const;

    const std::string& Address() const { return address_; }
    // https with a host, or http to 127.0.0.1 (local tests).
    static bool IsAllowedAddress(const std::string& address);
    // "<address>/<path>.json" without doubled slashes.
    static std::string ValueUrl(const std::string& address, const std::string& path);
    // The text of a JSON body: a string's characters, null is a failure, anything else its JSON.
    static Result ValueFromBody(const std::string& body);

private:
    struct Request;
    static void Run(const std::shared_ptr<Request>& request);
    static Result Perform(Request& request);

    std::string address_;
    Options options_;
    std::shared_ptr<Request> request_;
    std::thread worker_;
};
