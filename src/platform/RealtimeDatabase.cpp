/*
 * Reads one JSON value over HTTP on a worker thread. ReadValueOnce packs the URL, options and
 * completion into a shared Request and starts Run, which performs the libcurl transfer and passes
 * the Result to FinishRealtimeDatabaseRead. The worker works on the Request alone and not on the
 * database object. Abandon sets the cancel flag, wakes the worker and joins it; it also runs
 * before each new read and on destruction, so an object has at most one worker. Address checks,
 * URL building and JSON handling are shared with the browser build.
 */
#include "platform/net/RealtimeDatabase.h"

#include "platform/net/RealtimeDatabaseFinish.h"

#ifndef __EMSCRIPTEN__
#include "platform/net/CurlLibrary.h"
#endif

#include <nlohmann/json.hpp>

#include <mutex>
#include <stdexcept>

namespace {

constexpr int MaxJsonDepth = 16;

// rfind starting at position 0 can only match at the beginning, so the rest of the text is not
// searched.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

// The transfer itself: libcurl on a worker thread here, the browser's fetch in the browser
// build (src/platform/web/FetchRealtimeDatabase.cpp).
#ifndef __EMSCRIPTEN__
namespace {
// Longest single wait for network activity, and so the longest a cancel goes unseen between polls
// even without a wake-up.
constexpr int PollMilliseconds = 250;
} // namespace

struct RealtimeDatabase::Request {
    std::string url;
    Options options;
    Completion completion;
    std::atomic<bool> cancelled{false};
    // True from construction, so IsRunning already holds before the worker thread gets its first
    // turn.
    std::atomic<bool> running{true};
    // The worker opens and closes the multi handle; Abandon() wakes the worker from its wait
    // through it. All three under the lock, since they run on different threads.
    std::mutex multiLock;
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;

    ~Request() { CloseMulti(); }

    CURLM* OpenMulti(const CurlLibrary& library) {
        const std::lock_guard<std::mutex> lock(multiLock);
        curl = &library;
        multi = curl->multiInit();
        return multi;
    }
    // Clearing the pointer makes a second call harmless: Run closes the handle and the destructor
    // calls this again.
    void CloseMulti() {
        const std::lock_guard<std::mutex> lock(multiLock);
        if (multi != nullptr) {
            curl->multiCleanup(multi);
            multi = nullptr;
        }
    }
    // Does nothing before the handle is opened or after it is closed. A cancel in that early phase
    // is still noticed, as Perform tests the flag before its first step.
    void WakeUp() {
        const std::lock_guard<std::mutex> lock(multiLock);
        if (multi != nullptr) {
            curl->multiWakeup(multi);
        }
    }
};

#endif

RealtimeDatabase::RealtimeDatabase(std::string address) : RealtimeDatabase(std::move(address), Options{}) {}

RealtimeDatabase::RealtimeDatabase(std::string address, Options options)
    : address_(std::move(address)), options_(std::move(options)) {}

RealtimeDatabase::~RealtimeDatabase() { Abandon(); }

bool RealtimeDatabase::IsAllowedAddress(const std::string& address) {
    if (StartsWith(address, "https://")) {
        const std::string rest = address.substr(8);
        return !rest.empty() && rest.front() != '/' && rest.find_first_of(" \t\r\n") == std::string::npos;
    }
    static constexpr const char* Loopback = "http://127.0.0.1";
    if (!StartsWith(address, Loopback)) {
        return false;
    }
    const std::string rest = address.substr(std::char_traits<char>::length(Loopback));
    return (rest.empty() || rest.front() == ':' || rest.front() == '/') &&
           rest.find_first_of(" \t\r\n@") == std::string::npos;
}

// Joins with exactly one slash: "base//" and "/a/b" give "base/a/b.json".
std::string RealtimeDatabase::ValueUrl(const std::string& address, const std::string& path) {
    std::string url = address;
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    std::string tail = path;
    while (!tail.empty() && tail.front() == '/') {
        tail.erase(tail.begin());
    }
    return url + "/" + tail + ".json";
}

RealtimeDatabase::Result RealtimeDatabase::ValueFromBody(const std::string& body) {
    Result result;
    try {
        const auto value = nlohmann::json::parse(body, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // Throwing ends the parse at once, whereas returning false would only drop the element
            // and go on.
            if (depth > MaxJsonDepth) {
                throw std::runtime_error("nested too deeply");
            }
            return true;
        });
        if (value.is_null()) {
            result.error = "no value at that path";
        } else {
            result.ok = true;
            // A JSON string comes back without its quotes; anything else is returned as JSON text,
            // so 42 becomes "42".
            result.value = value.is_string() ? value.get<std::string>() : value.dump();
        }
    } catch (const std::exception& e) {
        result.error = std::string("the answer is not JSON: ") + e.what();
    }
    return result;
}

#ifndef __EMSCRIPTEN__
bool RealtimeDatabase::IsRunning() const { return request_ && request_->running.load(); }

void RealtimeDatabase::ReadValueOnce(const std::string& path, Completion completion) {
    // Reads are not queued: the caller has to wait for the running one or call Abandon first.
    if (IsRunning()) {
        throw std::logic_error("a read of this database is already running");
    }
    Abandon(); // joins a finished worker
    auto request = std::make_shared<Request>();
    request->url = ValueUrl(address_, path);
    request->options = options_;
    request->completion = std::move(completion);
    request_ = request;
    // The lambda holds its own reference to the Request and does not capture this.
    worker_ = std::thread([request] { Run(request); });
}

// Blocks until the worker has ended, so it must not be called on the worker thread, which cannot
// join itself. Without a request it does nothing.
void RealtimeDatabase::Abandon() {
    if (!request_) {
        return;
    }
    // The flag is set before the wake-up; the other way round, the worker could wake, find no
    // cancel and go back to waiting.
    request_->cancelled = true;
    request_->WakeUp();
    if (worker_.joinable()) {
        worker_.join();
    }
    request_.reset();
}

namespace {

// The answer's body, cut off (and the transfer aborted) past its limit.
struct BodySink {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the body never exceeds maxBytes: with a limit of 10 and 8 bytes
    // held, a block of 4 aborts.
    if (sink->body.size() + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // aborts the transfer
    }
    sink->body.append(data, bytes);
    return bytes;
}

// Owns an easy handle and its header list for every exit path.
struct Transfer {
    const CurlLibrary& curl;
    // Initialised through curl, which therefore has to be declared first.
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

} // namespace

void RealtimeDatabase::Run(const std::shared_ptr<Request>& request) {
    Result result;
    // An exception leaving a thread function would terminate the program, so failures in Perform
    // become the result's error text.
    try {
        result = Perform(*request);
    } catch (const std::exception& e) {
        result = Result{};
        result.error = e.what();
    }
    request->CloseMulti();
    FinishRealtimeDatabaseRead(*request, result); // the next read first joins this thread
}

RealtimeDatabase::Result RealtimeDatabase::Perform(Request& request) {
    Result result;
    // Tests the finished URL, path included, and not just the base address.
    if (!IsAllowedAddress(request.url)) {
        throw std::runtime_error("address refused (https only): " + request.url);
    }
    const CurlLibrary& curl = CurlLibrary::Get(request.options.curlLibrary);
    if (!curl.Loaded()) {
        throw std::runtime_error(curl.Problem());
    }
    CURLM* multi = request.OpenMulti(curl);
    if (multi == nullptr) {
        throw std::runtime_error("libcurl could not start a transfer");
    }
    Transfer transfer(curl);
    if (transfer.easy == nullptr) {
        throw std::runtime_error("libcurl could not create a transfer");
    }
    BodySink sink;
    sink.maxBytes = request.options.maxBodyBytes;
    transfer.headers = curl.slistAppend(nullptr, "Accept: application/json");
    CURL* easy = transfer.easy;
    curl.easySetopt(easy, CURLOPT_URL, request.url.c_str());
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "https,http");
    // A redirect is not followed, so its 3xx status ends up as an error below.
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for timeouts, which do not suit a program with several
    // threads.
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl reads numeric options as long through variable arguments, hence the casts and the L
    // suffixes.
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.options.timeout.count()));
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.options.connectTimeout.count()));
    curl.easySetopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, &sink);
    curl.easySetopt(easy, CURLOPT_USERAGENT, "ZooDrop");

    curl.multiAddHandle(multi, easy);
    int running = 1;
    while (running > 0 && !request.cancelled) {
        if (curl.multiPerform(multi, &running) != CURLM_OK) {
            break;
        }
        if (running > 0) {
            curl.multiPoll(multi, nullptr, 0, PollMilliseconds, nullptr);
        }
    }
    // Starts as a failure, so a transfer that stops without a DONE message is not taken for a
    // success.
    CURLcode code = CURLE_FAILED_INIT;
    int queued = 0;
    while (CURLMsg* message = curl.multiInfoRead(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            code = message->data.result;
        }
    }
    // The status and the messages above are read while the easy handle is still attached and
    // alive.
    curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    curl.multiRemoveHandle(multi, easy);
    if (request.cancelled) {
        return result; // nobody reads it
    }
    // Tested first, because the abort in AppendBody also makes libcurl report a write error, which
    // would hide the real cause.
    if (sink.tooLarge) {
        result.error = "the answer is larger than " + std::to_string(request.options.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = curl.easyStrerror(code);
    } else if (result.httpStatus < 200 || result.httpStatus > 299) {
        result.error = "HTTP status " + std::to_string(result.httpStatus);
    } else {
        // ValueFromBody returns a fresh Result, so the status is saved and put back.
        const long status = result.httpStatus;
        result = ValueFromBody(sink.body);
        result.httpStatus = status;
    }
    return result;
}
#endif
