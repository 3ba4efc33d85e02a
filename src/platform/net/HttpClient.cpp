/*
 * Checks addresses for both builds and, outside the browser, runs the queued requests through
 * libcurl on one worker thread. Send() stores the completion, queues the request and starts the
 * worker on first use; Work() takes one request at a time, has Perform() carry it out and appends
 * the answer to the finished list. DeliverFinished() swaps that list out and runs the completions
 * on its caller's thread. One lock guards what both threads touch, and the destructor sets the
 * stop flag, wakes the worker from whichever wait it is in and joins it.
 */
#include "platform/net/HttpClient.h"

#ifndef __EMSCRIPTEN__
#include "platform/net/CurlLibrary.h"
#endif

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// After the host: nothing, a port, or a path; never user information or blanks.
bool CleanRest(const std::string& rest) {
    return (rest.empty() || rest.front() == ':' || rest.front() == '/' || rest.front() == '?') &&
           rest.find_first_of(" \t\r\n@\\") == std::string::npos;
}

} // namespace

bool HttpClient::IsAllowedUrl(const std::string& url) {
    if (StartsWith(url, "https://")) {
        const std::string rest = url.substr(8);
        return !rest.empty() && rest.front() != '/' && rest.front() != ':' &&
               rest.find_first_of(" \t\r\n\\") == std::string::npos && rest.find('@') == std::string::npos;
    }
    for (const char* loopback : {"http://127.0.0.1", "http://[::1]", "http://localhost"}) {
        if (StartsWith(url, loopback)) {
            return CleanRest(url.substr(std::char_traits<char>::length(loopback)));
        }
    }
    return false;
}

#ifndef __EMSCRIPTEN__

namespace {
// Longest single wait for network activity, and so the longest time before a running transfer
// looks at `stopping` again without a wake-up.
constexpr int PollMilliseconds = 250;

struct Queued {
    std::uint64_t id = 0;
    HttpClient::Request request;
};
} // namespace

struct HttpClient::Shared {
    Options options;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Queued> queue;                                 // under `lock`
    std::vector<std::pair<std::uint64_t, Response>> finished; // under `lock`
    bool stopping = false;                                    // under `lock`
    // The library that created `multi`, kept so that the destructor can wake the handle and Work()
    // can free it.
    const CurlLibrary* opened = nullptr;                      // under `lock`, with `multi`
    CURLM* multi = nullptr;                                   // under `lock`
    std::thread worker;
    // Frame-loop side only.
    std::map<std::uint64_t, Completion> completions;
    std::uint64_t nextId = 1;

    void Work();
    Response Perform(const CurlLibrary& curl, CURLM* handle, const Request& request);
    // Takes the lock itself, so it must not be called while the lock is held; the mutex is not
    // recursive.
    bool Stopping() {
        const std::lock_guard<std::mutex> guard(lock);
        return stopping;
    }
};

HttpClient::HttpClient(Options options) : shared_(std::make_shared<Shared>()) { shared_->options = std::move(options); }

HttpClient::~HttpClient() {
    {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        shared_->stopping = true;
        // Ends a wait in multiPoll. Holding the lock keeps the worker from freeing the handle
        // between the test and the call.
        if (shared_->multi != nullptr) {
            shared_->opened->multiWakeup(shared_->multi);
        }
    }
    shared_->wake.notify_all();
    if (shared_->worker.joinable()) {
        // The worker uses a plain pointer to the shared state, so it must have ended before that
        // state is released. Without any Send() there is no thread to join.
        shared_->worker.join();
    }
}

void HttpClient::Send(Request request, Completion completion) {
    const std::uint64_t id = shared_->nextId++;
    shared_->completions.emplace(id, std::move(completion));
    {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        shared_->queue.push_back(Queued{id, std::move(request)});
    }
    // The request is already queued, so the new thread finds it even if the notification below
    // comes before its wait.
    if (!shared_->worker.joinable()) {
        shared_->worker = std::thread([shared = shared_.get()] { shared->Work(); });
    }
    shared_->wake.notify_one();
}

std::size_t HttpClient::DeliverFinished() {
    std::vector<std::pair<std::uint64_t, Response>> finished;
    {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        // The lock is held just for the swap; completions run without it and may therefore call
        // Send(), which takes it.
        finished.swap(shared_->finished);
    }
    for (auto& [id, response] : finished) {
        auto found = shared_->completions.find(id);
        if (found == shared_->completions.end()) {
            continue;
        }
        Completion completion = std::move(found->second);
        // Removed before the call, so a completion that throws is not run again and HasWork() no
        // longer counts it.
        shared_->completions.erase(found);
        if (completion) {
            completion(response);
        }
    }
    return finished.size();
}

bool HttpClient::HasWork() const { return !shared_->completions.empty(); }

void HttpClient::Shared::Work() {
    for (;;) {
        Queued next;
        {
            std::unique_lock<std::mutex> guard(lock);
            // The condition covers spurious wake-ups and a notification sent before the wait
            // began. Stopping wins over requests still queued.
            wake.wait(guard, [this] { return stopping || !queue.empty(); });
            if (stopping) {
                break;
            }
            next = std::move(queue.front());
            queue.pop_front();
        }
        Response response;
        try {
            // Called on the worker so that loading the library does not hold up the frame loop.
            const CurlLibrary& library = CurlLibrary::Get(options.curlLibrary);
            if (!library.Loaded()) {
                throw std::runtime_error(library.Problem());
            }
            CURLM* handle = nullptr;
            {
                const std::lock_guard<std::mutex> guard(lock);
                // Created for the first request and kept for later ones, because the multi handle
                // owns the connections that are reused.
                if (multi == nullptr) {
                    opened = &library;
                    multi = library.multiInit();
                }
                handle = multi;
            }
            if (handle == nullptr) {
                throw std::runtime_error("libcurl could not start a transfer");
            }
            response = Perform(library, handle, next.request);
        } catch (const std::exception& e) {
            // An exception leaving the thread function would end the process, so it becomes this
            // request's answer instead.
            response = Response{};
            response.error = e.what();
        }
        const std::lock_guard<std::mutex> guard(lock);
        if (stopping) {
            break;
        }
        finished.emplace_back(next.id, std::move(response));
    }
    const std::lock_guard<std::mutex> guard(lock);
    if (multi != nullptr) {
        opened->multiCleanup(multi);
        // Cleared under the lock so that the destructor cannot wake a freed handle.
        multi = nullptr;
    }
}

namespace {

struct BodySink {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    int retryAfter = -1;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so the body never exceeds the limit: with a limit of 10 and 8 bytes
    // held, 2 more fit and 3 abort the transfer.
    if (sink->body.size() + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // aborts the transfer
    }
    sink->body.append(data, bytes);
    return bytes;
}

// libcurl passes one header line per call, without a terminating zero; returning less than the
// full size would abort the transfer.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    std::string line(data, bytes);
    static constexpr const char* Name = "retry-after:";
    const std::size_t nameLength = std::char_traits<char>::length(Name);
    if (line.size() > nameLength) {
        std::string head = line.substr(0, nameLength);
        std::transform(head.begin(), head.end(), head.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (head == Name) {
            int seconds = 0;
            bool digits = false;
            // For " 120" the blank is skipped and the value grows 1, 12, 120. "999999" stops at
            // 99999 and is cut to 86400, so the multiplication cannot overflow.
            for (std::size_t i = nameLength; i < line.size() && seconds < 86400; ++i) {
                if (line[i] >= '0' && line[i] <= '9') {
                    seconds = seconds * 10 + (line[i] - '0');
                    digits = true;
                } else if (digits) {
                    break;
                }
            }
            sink->retryAfter = digits ? std::min(seconds, 86400) : -1;
        }
    }
    return bytes;
}

// Owns an easy handle and its header list for every exit path.
struct Transfer {
    const CurlLibrary& curl;
    // Uses `curl`, so it has to stay declared after it: members are initialised in declaration
    // order.
    CURL* easy = curl.easyInit();
    curl_slist* headers = nullptr;
    explicit Transfer(const CurlLibrary& library) : curl(library) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The easy handle goes first, since it still refers to the header list.
        if (easy != nullptr) {
            curl.easyCleanup(easy);
        }
        if (headers != nullptr) {
            curl.slistFreeAll(headers);
        }
    }
};

// A line break inside a name or value would start a further header line.
bool IsHeaderSafe(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

} // namespace

HttpClient::Response HttpClient::Shared::Perform(const CurlLibrary& curl, CURLM* handle, const Request& request) {
    Response response;
    if (!IsAllowedUrl(request.url)) {
        response.error = "address refused (https only, or http to this machine)";
        return response;
    }
    Transfer transfer(curl);
    if (transfer.easy == nullptr) {
        throw std::runtime_error("libcurl could not create a transfer");
    }
    BodySink sink;
    sink.maxBytes = options.maxBodyBytes;
    transfer.headers = curl.slistAppend(nullptr, "Accept: application/json");
    if (!request.body.empty()) {
        transfer.headers = curl.slistAppend(transfer.headers, "Content-Type: application/json");
    }
    // An empty value removes libcurl's own "Expect: 100-continue", which could delay a larger body
    // while it waits for the server's consent.
    transfer.headers = curl.slistAppend(transfer.headers, "Expect:");
    for (const auto& [name, value] : request.headers) {
        if (!IsHeaderSafe(name) || !IsHeaderSafe(value)) {
            throw std::invalid_argument("a header holds a line break");
        }
        std::string line = name;
        line.append(": ").append(value);
        transfer.headers = curl.slistAppend(transfer.headers, line.c_str());
    }
    CURL* easy = transfer.easy;
    curl.easySetopt(easy, CURLOPT_URL, request.url.c_str());
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "https,http");
    // A redirect therefore comes back as an ordinary answer with its 3xx status.
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its time-outs, which does not suit a program with
    // several threads.
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl.easySetopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
        // The explicit size allows zero bytes in the body and lets an empty POST or PUT send
        // length 0. libcurl does not copy the body, so `request` must outlive the transfer.
        curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        curl.easySetopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    }
    curl.easySetopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, &sink);
    curl.easySetopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl.easySetopt(easy, CURLOPT_HEADERDATA, &sink);
    curl.easySetopt(easy, CURLOPT_USERAGENT, "ZooDrop");

    curl.multiAddHandle(handle, easy);
    int active = 1;
    // Starts with `active` at 1 so that the first multiPerform runs; it then drops to 0 when the
    // transfer is over, whether it succeeded or failed.
    while (active > 0 && !Stopping()) {
        if (curl.multiPerform(handle, &active) != CURLM_OK) {
            break;
        }
        if (active > 0) {
            curl.multiPoll(handle, nullptr, 0, PollMilliseconds, nullptr);
        }
    }
    // Stays in place when the loop was left early, so a broken-off transfer counts as an error and
    // not as an empty success.
    CURLcode code = CURLE_FAILED_INIT;
    int queued = 0;
    // Read before the handle is removed, as removal discards its messages. The multi handle
    // carries one transfer at a time, so the result belongs to this request.
    while (CURLMsg* message = curl.multiInfoRead(handle, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            code = message->data.result;
        }
    }
    curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    // Must come before Transfer's destructor cleans up the easy handle.
    curl.multiRemoveHandle(handle, easy);
    // Tested first, because the abort in AppendBody also leaves a write error in `code` that would
    // hide the real reason.
    if (sink.tooLarge) {
        response.error = "the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = curl.easyStrerror(code);
    } else {
        response.body = std::move(sink.body);
        response.retryAfter = sink.retryAfter;
    }
    if (!response.error.empty()) {
        // A status may have arrived before the failure, such as 200 followed by an oversized body;
        // resetting it keeps 0 as the sign of no usable answer.
        response.status = 0;
    }
    return response;
}

#endif
