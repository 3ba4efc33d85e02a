/*
 * Serves the API, static files and a few built-in routes over HTTP or TLS with Boost.Beast. Listen
 * must come before Run, which accepts connections and runs the event loop on one or more threads.
 * A connection becomes a session with its own strand, going from header to body, dispatch and
 * write, then back to the next header. API calls leave the strand for the worker pool, and their
 * answers are posted back to it. Sessions share the core, whose request counter and connection
 * table let a shutdown give open requests until a deadline to finish.
 */
#include "net/HttpServer.h"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr std::size_t HeaderLimit = std::size_t{8} * 1024;
constexpr auto IdleTimeout = std::chrono::seconds(120);
constexpr auto RequestTimeout = std::chrono::seconds(30);

// What the server keeps of each connection to close it when shutting down.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    virtual ~Connection() = default;
    virtual void CloseIfIdle() = 0;
    // Closes the socket at once; only once the loop has stopped (no handler runs beside it).
    virtual void Abort() = 0;
};

// Takes address literals only: a host name such as localhost does not parse and counts as not
// loopback.
bool IsLoopback(const std::string& address) {
    boost::system::error_code error;
    const auto parsed = asio::ip::make_address(address, error);
    return !error && parsed.is_loopback();
}

} // namespace

// Held by shared_ptr, since queued handlers and the sessions they own use it too. Members are
// built in the order declared: options comes first because files, log and workers are made from
// it, and io comes before the acceptor that runs on it.
struct HttpServer::Core : std::enable_shared_from_this<HttpServer::Core> {
    Options options;
    std::shared_ptr<GameApi> api;
    asio::io_context io;
    std::optional<asio::ssl::context> tls;
    tcp::acceptor acceptor{io};
    StaticFiles files;
    Metrics metrics;
    RequestLog log;
    WorkerPool workers;
    std::atomic<bool> draining{false};
    std::atomic<std::int64_t> inFlight{0};
    std::mutex connectionsMutex;
    // Weak, so the table does not keep a session alive: a session ends when its last handler lets
    // go of it, and its destructor removes the entry.
    std::map<std::uint64_t, std::weak_ptr<Connection>> connections;
    // Ids start at 1, so the 0 a session holds before it is registered matches no entry.
    std::uint64_t nextConnection = 1;
    std::optional<asio::signal_set> signals;
    std::optional<asio::steady_timer> drainTimer;
    std::chrono::steady_clock::time_point drainDeadline;

    Core(Options o, std::shared_ptr<GameApi> a, WorkerPool::StoreFactory factory)
        : options(std::move(o)), api(std::move(a)), files(options.webRoot), log(options.requestLog),
          workers(options.workerThreads, std::move(factory)) {}

    std::uint64_t Register(std::weak_ptr<Connection> connection) {
        const std::lock_guard lock(connectionsMutex);
        const std::uint64_t id = nextConnection++;
        connections.emplace(id, std::move(connection));
        metrics.ConnectionOpened();
        return id;
    }
    void Unregister(std::uint64_t id) {
        const std::lock_guard lock(connectionsMutex);
        if (connections.erase(id) > 0) {
            metrics.ConnectionClosed();
        }
    }
    std::size_t ConnectionCount() {
        const std::lock_guard lock(connectionsMutex);
        return connections.size();
    }

    void Accept();
    void BeginShutdown();
    void CheckDrained();
    void RunOut();
    void StopListening();
    std::vector<std::shared_ptr<Connection>> OpenConnections();
};

namespace {

// Request handling common to plain and TLS connections. Derived supplies Stream(), Close() and
// shared_from_this(), reached through Self() without virtual calls. Each asynchronous step binds a
// shared_ptr to the session, which keeps it alive while an operation is pending. The fields need
// no lock because the handlers run on the session's strand.
template <class Derived> class Session : public Connection {
public:
    Session(std::shared_ptr<HttpServer::Core> core, std::string peer)
        : core_(std::move(core)), peer_(std::move(peer)) {}
    ~Session() override { core_->Unregister(id_); }

    void Registered(std::uint64_t id) { id_ = id; }

    // Posted to the strand, where busy_ may be read. Cancelling makes the waiting header read
    // fail, and OnHeader then closes the connection; a busy session finishes its answer first and
    // closes because of draining.
    void CloseIfIdle() override {
        asio::post(Self().Stream().get_executor(), [self = Self().shared_from_this()] {
            if (!self->busy_) {
                beast::get_lowest_layer(self->Stream()).cancel();
            }
        });
    }

    void Abort() override {
        try {
            beast::get_lowest_layer(Self().Stream()).close();
        } catch (const std::exception&) {
            // already closed
        }
    }

protected:
    Derived& Self() { return static_cast<Derived&>(*this); }

    void ReadRequest() {
        // draining is set before CloseIfIdle is posted, so a session returning to read either
        // stops here or is found idle by that later call.
        if (core_->draining) {
            Self().Close();
            return;
        }
        busy_ = false;
        // A Beast parser handles one message, so each request gets a fresh one; buffer_ stays,
        // since it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(HeaderLimit);
        // The route's own bound is set once the header is read; the header may not even name a
        // length above the largest.
        parser_->body_limit(GameApi::MaxCommitBody);
        beast::get_lowest_layer(Self().Stream()).expires_after(IdleTimeout);
        http::async_read_header(Self().Stream(), buffer_, *parser_,
                                beast::bind_front_handler(&Session::OnHeader, Self().shared_from_this()));
    }

    std::shared_ptr<HttpServer::Core> core_;

private:
    void OnHeader(beast::error_code error, std::size_t) {
        if (error) {
            // The request is counted as started even when refused here, because OnWrite needs a
            // start time for its duration and a request to finish.
            if (error == http::error::header_limit) {
                StartRequest();
                SendError(431, "the request's header is too large");
            } else if (error == http::error::body_limit) {
                StartRequest();
                SendError(413, "the body is larger than this route allows");
            } else {
                Self().Close();
            }
            return;
        }
        StartRequest();
        beast::get_lowest_layer(Self().Stream()).expires_after(RequestTimeout);
        const auto& header = parser_->get();
        const std::string target(header.target());
        const std::string method(header.method_string());
        method_ = method;
        target_ = target;
        const std::size_t limit = GameApi::Serves(target) ? GameApi::BodyLimit(method, target) : GameApi::MaxOtherBody;
        // A declared length over the limit is refused before the body is read. A chunked body
        // declares none, so the parser's limit set below stops it during the read and OnBody
        // answers 413.
        if (const auto length = parser_->content_length(); length && *length > limit) {
            SendError(413, "the body is larger than this route allows");
            return;
        }
        parser_->body_limit(limit);
        http::async_read(Self().Stream(), buffer_, *parser_,
                         beast::bind_front_handler(&Session::OnBody, Self().shared_from_this()));
    }

    void StartRequest() {
        busy_ = true;
        ++core_->inFlight;
        started_ = std::chrono::steady_clock::now();
    }

    // A read error other than the size limit, such as a timeout or a client that left, closes the
    // connection with no answer, log line or metric. FinishRequest must still run, or inFlight
    // would stay raised and a shutdown would wait until its deadline.
    void OnBody(beast::error_code error, std::size_t) {
        if (error == http::error::body_limit) {
            SendError(413, "the body is larger than this route allows");
            return;
        }
        if (error) {
            FinishRequest();
            Self().Close();
            return;
        }
        request_ = parser_->release();
        Dispatch();
    }

    // The address passed to the API. Behind a proxy it is the last entry of X-Forwarded-For, since
    // a proxy appends the address it saw, while earlier entries came with the request: "a, b"
    // gives "b". A missing header, a blank last entry or one over 64 characters falls back to
    // peer_.
    std::string ClientAddress() const {
        if (!core_->options.behindProxy) {
            return peer_;
        }
        const auto forwarded = request_.find("X-Forwarded-For");
        if (forwarded == request_.end()) {
            return peer_;
        }
        std::string value(forwarded->value());
        const std::size_t comma = value.rfind(',');
        std::string last = comma == std::string::npos ? value : value.substr(comma + 1);
        last.erase(0, last.find_first_not_of(" \t"));
        last.erase(last.find_last_not_of(" \t") + 1);
        return last.empty() || last.size() > 64 ? peer_ : last;
    }

    void Dispatch() {
        const std::string target(request_.target());
        method_ = std::string(request_.method_string());
        target_ = target;
        if (GameApi::Serves(target)) {
            ApiRequest api;
            api.method = method_;
            api.target = target;
            api.authorization = std::string(request_[http::field::authorization]);
            api.contentType = std::string(request_[http::field::content_type]);
            api.origin = std::string(request_[http::field::origin]);
            api.body = std::move(request_.body());
            api.peer = ClientAddress();
            // Runs on a worker thread, so that a slow database call does not hold up the loop. The
            // answer is posted back to the strand because SendApi changes session fields. busy_
            // stays true meanwhile, which keeps CloseIfIdle from cancelling anything.
            core_->workers.Post([self = Self().shared_from_this(), api = std::move(api)](Store* store) {
                ApiResponse response;
                if (store == nullptr) {
                    response.status = 503;
                    response.body = R"({"error":"unavailable","message":"the database is unavailable"})";
                    response.note = "no database connection";
                } else {
                    response = self->core_->api->Handle(api, *store);
                }
                asio::post(self->Stream().get_executor(),
                           [self, response = std::move(response)]() mutable { self->SendApi(std::move(response)); });
            });
            return;
        }
        route_ = "static";
        if (target == "/metrics") {
            route_ = "/metrics";
            if (!core_->options.metricsPublic && !IsLoopback(peer_)) {
                SendError(404, "no such route");
                return;
            }
            SendText(200, "text/plain; version=0.0.4", core_->metrics.Render());
            return;
        }
        if (method_ != "GET" && method_ != "HEAD") {
            SendError(405, "only GET and HEAD are served here");
            return;
        }
        // The query is cut off first, so /TFVersion.json?x=1 matches too; /metrics above is
        // compared whole.
        if (target.substr(0, target.find('?')) == "/TFVersion.json") {
            route_ = "/TFVersion.json";
            SendText(200, "application/json", nlohmann::json(core_->options.latestVersion).dump());
            return;
        }
        SendFile();
    }

    template <class Body> void Prepare(http::response<Body>& response) {
        response.version(request_.version());
        response.set(http::field::server, "zoodrop-server");
        response.keep_alive(request_.keep_alive() && !core_->draining);
    }

    void SendApi(ApiResponse api) {
        route_ = api.route;
        note_ = std::move(api.note);
        http::response<http::string_body> response{static_cast<http::status>(api.status), request_.version()};
        Prepare(response);
        if (!api.contentType.empty()) {
            response.set(http::field::content_type, api.contentType);
        }
        response.set(http::field::cache_control, "no-store");
        for (const auto& [name, value] : api.headers) {
            response.insert(name, value);
        }
        response.body() = std::move(api.body);
        response.prepare_payload();
        Write(std::move(response));
    }

    void SendText(int status, const char* type, std::string body) {
        http::response<http::string_body> response{static_cast<http::status>(status), request_.version()};
        Prepare(response);
        response.set(http::field::content_type, type);
        response.set(http::field::cache_control, "no-cache");
        response.body() = method_ == "HEAD" ? std::string() : std::move(body);
        response.prepare_payload();
        Write(std::move(response));
    }

    // An answer on which the connection closes: the rest of the request was not read.
    void SendError(int status, const std::string& message) {
        http::response<http::string_body> response{static_cast<http::status>(status), 11};
        response.set(http::field::server, "zoodrop-server");
        response.set(http::field::content_type, "application/json");
        response.keep_alive(false);
        const char* code = status == 413   ? "payload_too_large"
                           : status == 405 ? "method_not_allowed"
                           : status == 404 ? "not_found"
                                           : "bad_request";
        response.body() = nlohmann::json{{"error", code}, {"message", message}}.dump();
        response.prepare_payload();
        note_ = message;
        // These two are sent only after the body was read in full, so the stream stands at the
        // next request and the connection may stay open.
        if (status == 404 || status == 405) {
            response.keep_alive(request_.keep_alive() && !core_->draining);
        }
        Write(std::move(response));
    }

    // Resolve picks the file and its encoding from the target and the client's headers. A 304 and
    // the answer to HEAD go out without a body; for HEAD the length is set by hand from
    // answer.size, as there is no body to measure.
    void SendFile() {
        const auto answer = core_->files.Resolve(target_, std::string(request_[http::field::accept_encoding]),
                                                 std::string(request_[http::field::if_none_match]));
        if (answer.status == 404) {
            SendError(404, "no such file");
            return;
        }
        if (answer.status == 304 || method_ == "HEAD") {
            http::response<http::empty_body> response{static_cast<http::status>(answer.status), request_.version()};
            Prepare(response);
            StaticHeaders(response, answer);
            if (answer.status == 200) {
                response.content_length(answer.size);
            }
            Write(std::move(response));
            return;
        }
        http::response<http::file_body> response{http::status::ok, request_.version()};
        beast::error_code error;
        response.body().open(answer.file.c_str(), beast::file_mode::scan, error);
        if (error) {
            SendError(404, "no such file");
            return;
        }
        Prepare(response);
        StaticHeaders(response, answer);
        response.set(http::field::content_type, answer.contentType);
        if (!answer.encoding.empty()) {
            response.set(http::field::content_encoding, answer.encoding);
        }
        response.prepare_payload();
        Write(std::move(response));
    }

    // With no-cache a browser may store the file but has to ask again, and the ETag lets that end
    // in a short 304. Vary keeps caches from handing one encoding to a client that accepts
    // another.
    template <class Body> void StaticHeaders(http::response<Body>& response, const StaticFiles::Answer& answer) {
        response.set(http::field::etag, answer.etag);
        response.set(http::field::cache_control, "no-cache");
        response.set(http::field::vary, "Accept-Encoding");
        response.set("X-Content-Type-Options", "nosniff");
    }

    // The message must live until the write completes. Its type differs by body, so pending_ holds
    // it as shared_ptr<void>, and status and keep-alive are copied out now because OnWrite no
    // longer knows the type.
    template <class Body> void Write(http::response<Body>&& response) {
        status_ = static_cast<int>(response.result_int());
        auto held = std::make_shared<http::response<Body>>(std::move(response));
        pending_ = held;
        keepAlive_ = held->keep_alive();
        http::async_write(Self().Stream(), *held,
                          beast::bind_front_handler(&Session::OnWrite, Self().shared_from_this()));
    }

    void OnWrite(beast::error_code error, std::size_t bytes) {
        pending_.reset();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        core_->metrics.Record(route_, method_.empty() ? "-" : method_, status_, seconds);
        core_->log.Write(RequestLog::Line{peer_, method_, target_, status_, bytes, seconds * 1000.0, route_, note_});
        FinishRequest();
        // Cleared so that a next request refused in its header is not recorded under this one's
        // route and method; an empty method shows as "-" in the metrics.
        route_.clear();
        note_.clear();
        method_.clear();
        target_.clear();
        if (error || !keepAlive_) {
            Self().Close();
            return;
        }
        ReadRequest();
    }

    void FinishRequest() {
        if (busy_) {
            busy_ = false;
            --core_->inFlight;
        }
    }

    std::string peer_;
    std::uint64_t id_ = 0;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> request_;
    std::shared_ptr<void> pending_;
    bool busy_ = false;
    bool keepAlive_ = false;
    int status_ = 0;
    std::string method_;
    std::string target_;
    std::string route_;
    std::string note_;
    std::chrono::steady_clock::time_point started_;
};

class PlainSession : public Session<PlainSession>, public std::enable_shared_from_this<PlainSession> {
public:
    PlainSession(std::shared_ptr<HttpServer::Core> core, tcp::socket socket, std::string peer)
        : Session(std::move(core), std::move(peer)), stream_(std::move(socket)) {}
    beast::tcp_stream& Stream() { return stream_; }
    void Start() { ReadRequest(); }
    // Half-closes and reads what the client still sends for a moment before closing: closing
    // with unread bytes would reset the connection and could destroy the answer just sent.
    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        drain_ = std::make_unique<std::array<char, 2048>>();
        Drain(0);
    }

private:
    // Each read gets a fresh second. An error, the end of the stream or a total above 4 MiB closes
    // the socket: with full reads of 2048 bytes, 2048 of them just reach the limit and the next
    // one closes.
    void Drain(std::size_t total) {
        stream_.expires_after(std::chrono::seconds(1));
        stream_.async_read_some(asio::buffer(*drain_),
                                [self = shared_from_this(), total](beast::error_code error, std::size_t bytes) {
                                    if (error || total + bytes > std::size_t{4} * 1024 * 1024) {
                                        beast::error_code ignored;
                                        self->stream_.socket().close(ignored);
                                        return;
                                    }
                                    self->Drain(total + bytes);
                                });
    }

    beast::tcp_stream stream_;
    std::unique_ptr<std::array<char, 2048>> drain_;
};

class TlsSession : public Session<TlsSession>, public std::enable_shared_from_this<TlsSession> {
public:
    TlsSession(const std::shared_ptr<HttpServer::Core>& core, tcp::socket socket, std::string peer)
        : Session(core, std::move(peer)), stream_(std::move(socket), *core->tls) {}
    beast::ssl_stream<beast::tcp_stream>& Stream() { return stream_; }
    // The handshake precedes the first request and has its own time limit; if it fails there is no
    // TLS session to shut down, so the socket is closed directly.
    void Start() {
        beast::get_lowest_layer(stream_).expires_after(RequestTimeout);
        stream_.async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](beast::error_code error) {
            if (error) {
                self->CloseSocket();
                return;
            }
            self->ReadRequest();
        });
    }
    void Close() {
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
        stream_.async_shutdown([self = shared_from_this()](beast::error_code) { self->CloseSocket(); });
    }

private:
    void CloseSocket() {
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().close(ignored);
    }
    beast::ssl_stream<beast::tcp_stream> stream_;
};

template <class S> void StartSession(const std::shared_ptr<HttpServer::Core>& core, tcp::socket socket) {
    boost::system::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    std::string peer = error ? std::string("unknown") : endpoint.address().to_string();
    auto session = std::make_shared<S>(core, std::move(socket), std::move(peer));
    session->Registered(core->Register(session));
    session->Start();
}

} // namespace

// Takes one connection, then arms itself again, so one accept is pending at a time. The new socket
// gets a strand of its own, which keeps a session's handlers from overlapping when several threads
// run the loop.
void HttpServer::Core::Accept() {
    acceptor.async_accept(
        asio::make_strand(io), [self = shared_from_this()](beast::error_code error, tcp::socket socket) {
            if (error) {
                if (error == asio::error::operation_aborted || self->draining) {
                    return;
                }
                // Out of descriptors and the like: wait a little rather than spin.
                auto timer = std::make_shared<asio::steady_timer>(self->io, std::chrono::milliseconds(50));
                timer->async_wait([self, timer](beast::error_code) { self->Accept(); });
                return;
            }
            // At the limit the socket is closed with no answer: with maxConnections 2 and two
            // sessions registered, a third client is dropped. Sessions still closing count too.
            if (self->ConnectionCount() >= self->options.maxConnections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else if (self->tls) {
                StartSession<TlsSession>(self, std::move(socket));
            } else {
                StartSession<PlainSession>(self, std::move(socket));
            }
            self->Accept();
        });
}

// Only the first call acts, as exchange returns the old value. draining is set before the
// connections are listed, so a session registered after the list was made sees the flag in
// ReadRequest and closes.
void HttpServer::Core::BeginShutdown() {
    if (draining.exchange(true)) {
        return;
    }
    StopListening();
    std::vector<std::shared_ptr<Connection>> open = OpenConnections();
    for (const auto& connection : open) {
        connection->CloseIfIdle();
    }
    drainDeadline = std::chrono::steady_clock::now() + options.drainTimeout;
    drainTimer.emplace(io);
    CheckDrained();
}

// Handlers that the loop did not run before it stopped (a read armed at the last moment) hold
// their sessions, and the sessions hold the core: once the loop and the workers have stopped,
// every socket is closed and what is left runs out, so that nothing stays behind the server.
void HttpServer::Core::RunOut() {
    draining = true;
    StopListening();
    if (drainTimer) {
        drainTimer->cancel();
    }
    std::vector<std::shared_ptr<Connection>> open = OpenConnections();
    for (const auto& connection : open) {
        connection->Abort();
    }
    open.clear();
    do {
        // A stopped io_context runs nothing until restarted, and it stops again when it runs out
        // of work. The rounds repeat until one runs no handler, since a handler may have queued
        // others.
        io.restart();
    } while (io.poll() > 0);
}

void HttpServer::Core::StopListening() {
    beast::error_code ignored;
    acceptor.close(ignored);
    if (signals) {
        signals->cancel(ignored);
    }
}

auto HttpServer::Core::OpenConnections() -> std::vector<std::shared_ptr<Connection>> {
    // Declared before the lock, so the lock is released first: dropping the last reference to a
    // session runs Unregister, which takes the same mutex and would deadlock.
    std::vector<std::shared_ptr<Connection>> open;
    const std::lock_guard lock(connectionsMutex);
    for (auto& [id, weak] : connections) {
        if (auto connection = weak.lock()) {
            open.push_back(std::move(connection));
        }
    }
    return open;
}

// Repeats every 20 ms on the loop. Having no request in flight is not enough, as a session may
// still be closing, so the table has to be empty too. Past the deadline the loop stops regardless
// and RunOut closes the rest; with a drainTimeout of 0 that happens at the first check.
void HttpServer::Core::CheckDrained() {
    if ((inFlight == 0 && ConnectionCount() == 0) || std::chrono::steady_clock::now() >= drainDeadline) {
        io.stop();
        return;
    }
    // Connections that were busy close after their answer (no keep-alive while draining).
    drainTimer->expires_after(std::chrono::milliseconds(20));
    drainTimer->async_wait([self = shared_from_this()](beast::error_code) { self->CheckDrained(); });
}

HttpServer::HttpServer(Options options, std::shared_ptr<GameApi> api, WorkerPool::StoreFactory storeFactory)
    : core_(std::make_shared<Core>(std::move(options), std::move(api), std::move(storeFactory))) {}

HttpServer::~HttpServer() {
    core_->io.stop();
    core_->workers.Stop();
}

// Returns the bound port and throws std::runtime_error when setup fails. Either TLS option alone
// counts as asking for TLS, so a forgotten half is an error and not a fall back to plain HTTP.
unsigned short HttpServer::Listen() {
    Options& options = core_->options;
    const bool tls = !options.certFile.empty() || !options.keyFile.empty();
    if (tls) {
        if (options.certFile.empty() || options.keyFile.empty()) {
            throw std::runtime_error("TLS needs both --cert and --key");
        }
        core_->tls.emplace(asio::ssl::context::tls_server);
        core_->tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                                asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                                asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
        boost::system::error_code error;
        core_->tls->use_certificate_chain_file(options.certFile, error);
        if (!error) {
            core_->tls->use_private_key_file(options.keyFile, asio::ssl::context::pem, error);
        }
        if (error) {
            throw std::runtime_error("cannot load the certificate or key: " + error.message());
        }
    } else if (!IsLoopback(options.bind) && !options.behindProxy) {
        throw std::runtime_error("plain HTTP is served only on a loopback address; give --cert and --key, or "
                                 "--behind-proxy when a TLS proxy in front forwards to this address");
    }
    boost::system::error_code error;
    const auto address = asio::ip::make_address(options.bind, error);
    if (error) {
        throw std::runtime_error("bad bind address " + options.bind);
    }
    const tcp::endpoint endpoint(address, options.port);
    auto& acceptor = core_->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error) {
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        throw std::runtime_error("cannot listen on " + options.bind + ":" + std::to_string(options.port) + ": " +
                                 error.message());
    }
    // With port 0 the system picks a free one; storing it back makes Address() show the real port.
    options.port = acceptor.local_endpoint().port();
    return options.port;
}

// Call it after Listen, which settles the scheme and port. An IPv6 literal, known by its colon, is
// put in brackets to keep its colons apart from the one before the port.
std::string HttpServer::Address() const {
    const Options& options = core_->options;
    const std::string host = options.bind.find(':') != std::string::npos ? "[" + options.bind + "]" : options.bind;
    return std::string(core_->tls ? "https" : "http") + "://" + host + ":" + std::to_string(options.port) + "/";
}

// The wait completes as an ordinary handler on the loop, not inside a signal handler, so
// BeginShutdown may lock and allocate. It is not armed again: a second signal while draining
// starts nothing.
void HttpServer::HandleSignals() {
    core_->signals.emplace(core_->io, SIGINT, SIGTERM);
    core_->signals->async_wait([core = core_](beast::error_code error, int) {
        if (!error) {
            core->BeginShutdown();
        }
    });
}

// Returns at once; the shutdown runs on the loop, so a call made before Run takes effect when the
// loop starts.
void HttpServer::Shutdown() {
    asio::post(core_->io, [core = core_] { core->BeginShutdown(); });
}

void HttpServer::Run() {
    // Armed first, because run() returns at once on a loop that has no work.
    core_->Accept();
    std::vector<std::thread> threads;
    // Starts at 1 since the calling thread runs the loop too: ioThreads 4 adds three threads, 0 or
    // 1 adds none.
    for (std::size_t i = 1; i < core_->options.ioThreads; ++i) {
        threads.emplace_back([core = core_] { core->io.run(); });
    }
    core_->io.run();
    for (std::thread& thread : threads) {
        thread.join();
    }
    // The order matters: with the loop threads joined and the workers stopped, no other thread
    // runs or queues handlers, which RunOut needs to close sockets directly.
    core_->workers.Stop();
    core_->RunOut();
}
