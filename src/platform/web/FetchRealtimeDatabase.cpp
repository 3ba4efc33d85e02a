// RealtimeDatabase's transfer in the browser: the page's fetch instead of libcurl, with the
// same answers, bounds and failures. The browser verifies certificates; the address rules, the
// time-out (which covers the connection too), the refused redirects and the body limit are the
// desktop's. The completion runs on the frame loop's thread, from the fetch's own callback.

#include "platform/net/RealtimeDatabase.h"
#include "platform/net/RealtimeDatabaseFinish.h"

#include <emscripten.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

// Starts GET url; calls zoodrop_fetch_done(id, status, body, length, error) once unless
// zoodrop_js_fetch_abort(id) comes first. Status 0 with an error text means no answer.
// The JavaScript of the page, as the browser reads it.
// clang-format off
EM_JS(void, zoodrop_js_fetch_start, (int id, const char* urlText, int timeoutMs, int maxBytes), {
    const url = UTF8ToString(urlText);
    const controller = new AbortController();
    const state = {controller : controller, abandoned : false, timedOut : false};
    Module.zoodropFetches = Module.zoodropFetches || {};
    Module.zoodropFetches[id] = state;
    const timer = setTimeout(() => { state.timedOut = true; controller.abort(); }, timeoutMs);
    const finish = (status, bytes, error) => {
        clearTimeout(timer);
        delete Module.zoodropFetches[id];
        if (state.abandoned) return;
        const body = _malloc(Math.max(bytes.length, 1));
        HEAPU8.set(bytes, body);
        const errorText = allocateUTF8(error);
        try {
            _zoodrop_fetch_done(id, status, body, bytes.length, errorText);
        } finally {
            _free(body);
            _free(errorText);
        }
    };
    const readBounded = async (response) => {
        const declared = Number(response.headers.get("Content-Length"));
        if (declared > maxBytes) return null;
        const reader = response.body.getReader();
        const chunks = [];
        let length = 0;
        for (;;) {
            const part = await reader.read();
            if (part.done) break;
            length += part.value.length;
            if (length > maxBytes) {
                controller.abort();
                return null;
            }
            chunks.push(part.value);
        }
        const bytes = new Uint8Array(length);
        let at = 0;
        for (const c of chunks) {
            bytes.set(c, at);
            at += c.length;
        }
        return bytes;
    };
    const empty = new Uint8Array(0);
    fetch(url, {headers : {"Accept" : "application/json"}, redirect : "manual", cache : "no-store",
                credentials : "omit", signal : controller.signal})
        .then(async (response) => {
            if (response.type === "opaqueredirect") {
                finish(0, empty, "redirect refused");
                return;
            }
            if (response.status < 200 || response.status > 299) {
                finish(response.status, empty, "HTTP status " + response.status);
                return;
            }
            const bytes = await readBounded(response);
            if (bytes === null) {
                finish(response.status, empty, "the answer is larger than " + maxBytes + " bytes");
            } else {
                finish(response.status, bytes, "");
            }
        })
        .catch((e) => finish(0, empty, state.timedOut ? "timed out after " + timeoutMs + " ms" : String(e && e.message || e)));
});
// clang-format on

// The JavaScript of the page, as the browser reads it.
// clang-format off
EM_JS(void, zoodrop_js_fetch_abort, (int id), {
    const state = Module.zoodropFetches && Module.zoodropFetches[id];
    if (state) {
        state.abandoned = true;
        state.controller.abort();
    }
});
// clang-format on

struct RealtimeDatabase::Request {
    int id = 0;
    std::string url;
    Options options;
    Completion completion;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> running{true};
    // What the fetch answered.
    int status = 0;
    std::string body;
    std::string error;
};

namespace {
using Answer = std::function<void(int status, std::string body, std::string error)>;
// The reads under way, by id, until their answer or their abandonment.
std::map<int, Answer>& Running() {
    static std::map<int, Answer> answers;
    return answers;
}
int nextId = 1;

int ClampedMilliseconds(std::chrono::milliseconds ms) {
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(ms.count(), 1, 1 << 30));
}
} // namespace

bool RealtimeDatabase::IsRunning() const { return request_ && request_->running.load(); }

void RealtimeDatabase::ReadValueOnce(const std::string& path, Completion completion) {
    if (IsRunning()) {
        throw std::logic_error("a read of this database is already running");
    }
    Abandon();
    auto request = std::make_shared<Request>();
    request->id = nextId++;
    request->url = ValueUrl(address_, path);
    request->options = options_;
    request->completion = std::move(completion);
    request_ = request;
    if (!IsAllowedAddress(request->url)) {
        // As on the desktop the refusal arrives through the completion.
        request->error = "address refused (https only): " + request->url;
        Run(request);
        return;
    }
    Running()[request->id] = [request](int status, std::string body, std::string error) {
        request->status = status;
        request->body = std::move(body);
        request->error = std::move(error);
        Run(request);
    };
    const auto maxBytes = static_cast<int>(std::min<std::size_t>(request->options.maxBodyBytes, 1 << 30));
    zoodrop_js_fetch_start(request->id, request->url.c_str(), ClampedMilliseconds(request->options.timeout), maxBytes);
}

void RealtimeDatabase::Abandon() {
    if (!request_) {
        return;
    }
    request_->cancelled = true;
    if (Running().erase(request_->id) > 0) {
        zoodrop_js_fetch_abort(request_->id);
    }
    request_->running = false;
    request_.reset();
}

void RealtimeDatabase::Run(const std::shared_ptr<Request>& request) {
    FinishRealtimeDatabaseRead(*request, Perform(*request));
}

RealtimeDatabase::Result RealtimeDatabase::Perform(Request& request) {
    Result result;
    if (request.error.empty()) {
        result = ValueFromBody(request.body);
    } else {
        result.error = request.error;
    }
    result.httpStatus = request.status;
    return result;
}

extern "C" EMSCRIPTEN_KEEPALIVE void zoodrop_fetch_done(int id, int status, const char* body, int length,
                                                        const char* error) {
    const auto found = Running().find(id);
    if (found == Running().end()) {
        return; // abandoned meanwhile
    }
    const Answer answer = std::move(found->second);
    Running().erase(found);
    answer(status, std::string(body, static_cast<std::size_t>(length)), error != nullptr ? error : "");
}
