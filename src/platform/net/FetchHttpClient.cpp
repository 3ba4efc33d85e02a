// HttpClient in the browser: the page's fetch instead of libcurl, one request at a time so that
// they reach the server in order, with the desktop's address rules, time-out, refused redirects
// and body limit. Answers come back from the fetch's callback on the frame loop's thread and
// wait there for DeliverFinished(), as on the desktop.

#include "platform/net/HttpClient.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

// Starts the request; calls zoodrop_http_done(id, status, body, length, error, retryAfter) once.
// The JavaScript of the page, as the browser reads it.
// clang-format off
EM_JS(void, zoodrop_js_http_start, (int id, const char* methodText, const char* urlText, const char* headersText,
                                    const char* bodyText, int timeoutMs, int maxBytes), {
    const method = UTF8ToString(methodText);
    const url = UTF8ToString(urlText);
    const headers = JSON.parse(UTF8ToString(headersText));
    const body = UTF8ToString(bodyText);
    const controller = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
    const finish = (status, bytes, error, retryAfter) => {
        clearTimeout(timer);
        const data = _malloc(Math.max(bytes.length, 1));
        HEAPU8.set(bytes, data);
        const errorText = allocateUTF8(error);
        try {
            // The other side copies the body and the error text during this call, so both buffers
            // can be freed as soon as it returns, and the finally block frees them even when it
            // throws.
            _zoodrop_http_done(id, status, data, bytes.length, errorText, retryAfter);
        } finally {
            _free(data);
            _free(errorText);
        }
    };
    const empty = new Uint8Array(0);
    const options = {method : method, headers : headers, redirect : "manual", cache : "no-store",
                     credentials : "omit", signal : controller.signal};
    if (body.length > 0) options.body = body;
    fetch(url, options)
        .then(async (response) => {
            if (response.type === "opaqueredirect") {
                // With redirect set to "manual" the browser hands back an opaque answer without a
                // readable status or target, so a redirect is reported as an error.
                finish(0, empty, "redirect refused", -1);
                return;
            }
            const declared = Number(response.headers.get("Content-Length"));
            const retry = Number(response.headers.get("Retry-After"));
            const retryAfter = Number.isFinite(retry) && response.headers.has("Retry-After") ? Math.min(retry, 86400) : -1;
            if (declared > maxBytes) {
                // A missing Content-Length reads as 0 and passes this test. Aborting stops the
                // download of a body already known to be too large.
                controller.abort();
                finish(0, empty, "the answer is larger than " + maxBytes + " bytes", -1);
                return;
            }
            const bytes = new Uint8Array(await response.arrayBuffer());
            if (bytes.length > maxBytes) {
                // The real size is measured once more, since the header may be absent or give the
                // compressed length.
                finish(0, empty, "the answer is larger than " + maxBytes + " bytes", -1);
            } else {
                // A 404 or 500 also ends here, with an empty error: fetch rejects only when no
                // answer could be obtained.
                finish(response.status, bytes, "", retryAfter);
            }
        })
        .catch((e) => finish(0, empty, timedOut ? "timed out after " + timeoutMs + " ms" : String(e && e.message || e), -1));
});
// clang-format on

namespace {
struct Queued {
    std::uint64_t id = 0;
    HttpClient::Request request;
};
} // namespace

// The running fetch's callback holds this object too, so an answer that arrives after the client's
// destruction still finds it alive.
struct HttpClient::Shared {
    Options options;
    std::deque<Queued> queue;
    bool running = false;
    bool gone = false; // the client was destroyed: answers still arriving are dropped
    std::vector<std::pair<std::uint64_t, Response>> finished;
    // An entry stays from Send() until its answer is delivered, which is what HasWork() relies on.
    std::map<std::uint64_t, Completion> completions;
    std::uint64_t nextId = 1;

    // `self` must own this same object; the callback keeps it for as long as the fetch runs.
    void StartNext(const std::shared_ptr<Shared>& self);
};

namespace {
// Each fetch under way, by its id, until it answers.
std::map<int, std::function<void(HttpClient::Response)>>& Fetches() {
    static std::map<int, std::function<void(HttpClient::Response)>> fetches;
    return fetches;
}
// Fetch ids are shared by all clients, because each client counts its own requests from 1 and two
// clients would collide in Fetches().
int nextFetch = 1;

// Zero or a negative time becomes 1 ms, and the upper end, 1073741824 ms (about 12 days), still
// fits an int and the browser's timer.
int Clamped(std::chrono::milliseconds ms) {
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(ms.count(), 1, 1 << 30));
}
} // namespace

void HttpClient::Shared::StartNext(const std::shared_ptr<Shared>& self) {
    // Both Send() and the end of a request call this, so it does nothing while a request is under
    // way.
    if (running || gone || queue.empty()) {
        return;
    }
    Queued next = std::move(queue.front());
    queue.pop_front();
    running = true;
    auto done = [self, id = next.id](Response response) {
        // Cleared before StartNext() below, which would otherwise return at once and leave the
        // queue standing.
        self->running = false;
        if (self->gone) {
            return;
        }
        // Stored before the next request starts: a refused address is answered inside StartNext(),
        // and its answer has to land behind this one.
        self->finished.emplace_back(id, std::move(response));
        self->StartNext(self);
    };
    if (!IsAllowedUrl(next.request.url)) {
        Response refused;
        refused.error = "address refused (https only, or http to this machine)";
        done(std::move(refused));
        return;
    }
    nlohmann::json headers = nlohmann::json::object();
    // The defaults go in first, so a caller's header with the same spelling replaces them.
    headers["Accept"] = "application/json";
    if (!next.request.body.empty()) {
        headers["Content-Type"] = "application/json";
    }
    for (const auto& [name, value] : next.request.headers) {
        headers[name] = value;
    }
    const int fetch = nextFetch++;
    Fetches()[fetch] = std::move(done);
    const auto maxBytes = static_cast<int>(std::min<std::size_t>(options.maxBodyBytes, 1 << 30));
    // Bytes that are not valid UTF-8 are replaced in the headers instead of making dump() throw.
    // The temporary strings live until the call returns, and the script has copied them by then.
    zoodrop_js_http_start(fetch, next.request.method.c_str(), next.request.url.c_str(),
                          headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(),
                          next.request.body.c_str(), Clamped(options.timeout), maxBytes);
}

HttpClient::HttpClient(Options options) : shared_(std::make_shared<Shared>()) { shared_->options = std::move(options); }

// A fetch under way is not aborted here; its callback sees the flag, drops the answer and starts
// nothing more.
HttpClient::~HttpClient() { shared_->gone = true; }

void HttpClient::Send(Request request, Completion completion) {
    const std::uint64_t id = shared_->nextId++;
    // Registered before StartNext(), which may already put a refusal into `finished`. The
    // completion itself still waits for DeliverFinished().
    shared_->completions.emplace(id, std::move(completion));
    shared_->queue.push_back(Queued{id, std::move(request)});
    shared_->StartNext(shared_);
}

std::size_t HttpClient::DeliverFinished() {
    std::vector<std::pair<std::uint64_t, Response>> finished;
    // A completion may call Send(), which can append a refusal at once; working on a swapped-out
    // list keeps this loop valid and leaves that answer for the next call.
    finished.swap(shared_->finished);
    for (auto& [id, response] : finished) {
        auto found = shared_->completions.find(id);
        if (found == shared_->completions.end()) {
            continue;
        }
        Completion completion = std::move(found->second);
        shared_->completions.erase(found);
        if (completion) {
            completion(response);
        }
    }
    return finished.size();
}

bool HttpClient::HasWork() const { return !shared_->completions.empty(); }

extern "C" EMSCRIPTEN_KEEPALIVE void zoodrop_http_done(int id, int status, const char* body, int length,
                                                       const char* error, int retryAfter) {
    const auto found = Fetches().find(id);
    if (found == Fetches().end()) {
        return;
    }
    // Taken out of the map before it is called, since it may start the next fetch and add an
    // entry; a second call with the same id then finds nothing.
    auto answer = std::move(found->second);
    Fetches().erase(found);
    HttpClient::Response response;
    response.status = status;
    // The explicit length keeps zero bytes inside the body.
    response.body.assign(body, static_cast<std::size_t>(std::max(length, 0)));
    response.error = error != nullptr ? error : "";
    response.retryAfter = retryAfter;
    if (!response.error.empty()) {
        response.status = 0;
        response.body.clear();
    }
    answer(std::move(response));
}
