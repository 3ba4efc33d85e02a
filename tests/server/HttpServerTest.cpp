// The network side against a real server on a free loopback port: keep-alive, bounded sizes, the
// game's files with their compressed copies and validators, paths that try to leave the web root,
// TLS, the loopback-only rule for plain HTTP, and a shutdown that lets a request in flight finish.

#include "net/HttpServer.h"

#include "StoreEngines.h"
#include "api/RulesVerifier.h"
#include "store/SqlStore.h"
#include "store/SqliteConnection.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;

namespace {

// A store whose health check waits until the test lets it go: a request held in flight.
class GatedStore : public SqlStore {
public:
    // Each store holds its own copy of the pointer and of the shared future. The promise sits
    // behind a shared_ptr because a factory kept in a std::function must be copyable and a promise
    // is not.
    GatedStore(const std::string& path, std::shared_ptr<std::promise<void>> entered, std::shared_future<void> release)
        : SqlStore(std::make_unique<SqliteConnection>(path)), entered_(std::move(entered)),
          release_(std::move(release)) {}
    void Ping() override {
        // A promise can be set once and a second set_value throws, so the pointer is dropped after
        // the first signal and later pings skip this step.
        if (entered_) {
            entered_->set_value();
            entered_.reset();
        }
        // Blocks the calling thread until the test sets the release promise. From then on it
        // returns at once, so later health checks pass straight through.
        release_.wait();
        SqlStore::Ping();
    }

private:
    std::shared_ptr<std::promise<void>> entered_;
    std::shared_future<void> release_;
};

// The parent folders are made first because the web root may not exist yet. The temporary stream
// closes at the end of its statement, so the content is written out before a request can ask for
// it.
void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class RunningServer {
public:
    // Builds the database, the API and the server, and has it listening before the thread starts.
    // A test can therefore connect as soon as the constructor returns. Port, request log and
    // version are overwritten whatever the caller passed; a web root or a store factory that was
    // given is kept.
    explicit RunningServer(HttpServer::Options options = {}, WorkerPool::StoreFactory factory = {}) {
        database_ = StoreEngines::NewDatabase("sqlite");
        auto store = SqlStore::Open(database_);
        // The tables must exist before the server's own stores open the file, since the factories
        // here do not migrate. The same store then serves TokenKey below.
        store->Migrate();
        options.port = 0;
        options.requestLog = false;
        options.latestVersion = "1.0.0";
        if (options.webRoot.empty()) {
            // The folder is named after the database file, so each server gets a web root of its
            // own: a database x.db gives web-x beside it.
            options.webRoot = fs::path(database_).parent_path() / ("web-" + fs::path(database_).stem().string());
        }
        webRoot_ = options.webRoot;
        auto api = std::make_shared<GameApi>(GameApi::Settings{}, GameApi::TokenKey(*store, ""),
                                             std::make_shared<RulesVerifier>());
        const std::string database = database_;
        if (!factory) {
            factory = [database] { return SqlStore::Open(database); };
        }
        server_ = std::make_unique<HttpServer>(options, api, factory);
        // Options ask for port 0, which lets the system pick a free one. Listen returns the real
        // number, so it must be called before Port() is of use.
        port_ = server_->Listen();
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~RunningServer() { Stop(); }
    void Stop() {
        // A joined thread is no longer joinable, so the destructor's call does nothing after a
        // test has stopped the server itself. Shutdown comes before join because Run would
        // otherwise not return.
        if (thread_.joinable()) {
            server_->Shutdown();
            thread_.join();
        }
    }
    unsigned short Port() const { return port_; }
    const fs::path& WebRoot() const { return webRoot_; }
    const std::string& Database() const { return database_; }

private:
    std::string database_;
    fs::path webRoot_;
    std::unique_ptr<HttpServer> server_;
    unsigned short port_ = 0;
    std::thread thread_;
};

struct Client {
    asio::io_context io;
    beast::tcp_stream stream{io};
    // Kept for the life of the connection, because a read may take in bytes beyond the current
    // response and the next read needs them.
    beast::flat_buffer buffer;

    explicit Client(unsigned short port) { stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port)); }

    http::response<http::string_body> Send(http::request<http::string_body> request) {
        request.set(http::field::host, "127.0.0.1");
        // Sets Content-Length from the body, so it must run after the body is filled and before
        // the write.
        request.prepare_payload();
        http::write(stream, request);
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        return response;
    }
    http::response<http::string_body> Get(const std::string& target,
                                          std::initializer_list<std::pair<http::field, std::string>> headers = {}) {
        // 11 means HTTP/1.1, where a connection stays open unless one side says otherwise.
        http::request<http::string_body> request{http::verb::get, target, 11};
        for (const auto& [name, value] : headers) {
            request.set(name, value);
        }
        return Send(std::move(request));
    }
    // Whether the server closed the connection.
    bool Closed() {
        beast::error_code error;
        char byte = 0;
        stream.expires_after(std::chrono::seconds(5));
        stream.socket().read_some(asio::buffer(&byte, 1), error);
        // End of file is an orderly close and a reset is an abrupt one; both count. A byte that
        // arrives or any other error gives false.
        return error == asio::error::eof || error == asio::error::connection_reset;
    }
};

TEST(HttpServerTest, KeepsTheConnectionAliveAcrossRequests) {
    RunningServer server;
    Client client(server.Port());
    for (int i = 0; i < 3; ++i) {
        const auto health = client.Get("/healthz");
        EXPECT_EQ(health.result_int(), 200);
        EXPECT_TRUE(health.keep_alive());
        EXPECT_EQ(health[http::field::cache_control], "no-store");
    }
    http::request<http::string_body> create{http::verb::post, "/v1/accounts", 11};
    create.set(http::field::content_type, "application/json");
    create.body() = R"({"displayName":"Mina"})";
    const auto created = client.Send(create);
    EXPECT_EQ(created.result_int(), 201);
    EXPECT_NE(created.body().find("\"Mina\""), std::string::npos);
    EXPECT_EQ(client.Get("/TFVersion.json").body(), "\"" + std::string("1.0.0") + "\"");
    const auto metrics = client.Get("/metrics");
    // The count of 3 is that of the loop above, so another /healthz request in this test would
    // change the expected line.
    EXPECT_NE(metrics.body().find("zoodrop_http_requests_total{route=\"/healthz\",method=\"GET\",status=\"200\"} 3"),
              std::string::npos)
        << metrics.body().substr(0, 400);
    EXPECT_NE(metrics.body().find("zoodrop_database_duration_seconds_count"), std::string::npos);
}

TEST(HttpServerTest, RefusesBodiesAndHeadersPastTheirBounds) {
    RunningServer server;
    {
        Client client(server.Port());
        http::request<http::string_body> big{http::verb::post, "/v1/sessions", 11};
        big.set(http::field::content_type, "application/json");
        // 16 * 1024 + 1 is 16385 bytes, a single byte past 16 KiB.
        big.body() = std::string(16 * 1024 + 1, ' ');
        const auto answer = client.Send(big);
        EXPECT_EQ(answer.result_int(), 413);
        EXPECT_TRUE(client.Closed());
    }
    {
        // A chunked body has no length up front: it is cut at the route's bound while read.
        Client client(server.Port());
        const std::string chunk(std::size_t{10} * 1024, 'x');
        // Written by hand, since Send would set a Content-Length from the body. Each chunk is
        // 0x2800 = 10240 bytes and stays below 16 KiB, so it is the running sum, up to 30720, that
        // passes the bound.
        std::string raw = "POST /v1/me HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n";
        for (int i = 0; i < 3; ++i) {
            raw += "2800\r\n" + chunk + "\r\n";
        }
        raw += "0\r\n\r\n";
        asio::write(client.stream.socket(), asio::buffer(raw));
        http::response<http::string_body> answer;
        http::read(client.stream, client.buffer, answer);
        EXPECT_EQ(answer.result_int(), 413);
    }
    {
        Client client(server.Port());
        const auto answer = client.Get("/healthz", {{http::field::user_agent, std::string(9000, 'u')}});
        EXPECT_EQ(answer.result_int(), 431);
        EXPECT_TRUE(client.Closed());
    }
    {
        // The commit route takes a saved game's size.
        Client client(server.Port());
        http::request<http::string_body> commit{http::verb::put, "/v1/saves/game", 11};
        commit.set(http::field::content_type, "application/json");
        // 1 MiB is 64 times what the sessions route refuses above. The 401 shows that the bound
        // belongs to the route.
        commit.body() = std::string(std::size_t{1024} * 1024, ' ');
        EXPECT_EQ(client.Send(commit).result_int(), 401) << "read whole, then refused for its missing token";
    }
}

TEST(HttpServerTest, ServesTheGameWithCompressedCopiesAndValidators) {
    RunningServer server;
    const fs::path& root = server.WebRoot();
    WriteFile(root / "index.html", "<html>game</html>");
    // The three copies hold different plain text, not real compressed data. The client does not
    // decompress, so the body tells which file was sent.
    WriteFile(root / "zoodrop.js", "plain js");
    WriteFile(root / "zoodrop.js.br", "brotli js");
    WriteFile(root / "zoodrop.js.gz", "gzip js");
    WriteFile(root.parent_path() / "secret.txt", "outside");
    // The link itself lies inside the web root and its target outside, so checking the text of the
    // path would not be enough to refuse it.
    fs::create_symlink(root.parent_path() / "secret.txt", root / "link.txt");
    Client client(server.Port());

    struct Case {
        std::string acceptEncoding;
        std::string body;
        std::string encoding;
    };
    // br wins over gzip although it is listed last, and q=0 rules it out. With an empty header the
    // plain file is sent; an absent Content-Encoding reads as an empty string, which is why that
    // row expects "".
    for (const Case& c : {Case{"gzip, deflate, br", "brotli js", "br"}, Case{"gzip", "gzip js", "gzip"},
                          Case{"br;q=0, gzip", "gzip js", "gzip"}, Case{"", "plain js", ""}}) {
        const auto answer = client.Get("/zoodrop.js", {{http::field::accept_encoding, c.acceptEncoding}});
        EXPECT_EQ(answer.result_int(), 200);
        EXPECT_EQ(answer.body(), c.body) << c.acceptEncoding;
        EXPECT_EQ(answer[http::field::content_encoding], c.encoding);
        EXPECT_EQ(answer[http::field::content_type], "text/javascript; charset=utf-8");
        // no-cache lets a cache keep the file but makes it ask again before each use, which is
        // where the entity tag below comes in.
        EXPECT_EQ(answer[http::field::cache_control], "no-cache");
        // Expected on the plain answer too, so that a shared cache does not hand one client's
        // encoding to another.
        EXPECT_EQ(answer[http::field::vary], "Accept-Encoding");
    }
    // index.html has no .br copy, so the plain file is sent although the client takes brotli.
    const auto first = client.Get("/", {{http::field::accept_encoding, "br"}});
    EXPECT_EQ(first.body(), "<html>game</html>");
    const std::string tag(first[http::field::etag]);
    ASSERT_FALSE(tag.empty());
    // The tag came from "/" and is accepted for "/index.html": both names lead to the same file.
    const auto again = client.Get("/index.html", {{http::field::if_none_match, tag}});
    EXPECT_EQ(again.result_int(), 304);
    EXPECT_TRUE(again.body().empty());
    // The brotli copy has its own tag: a cached identity answer is not taken for it.
    const auto br = client.Get("/zoodrop.js", {{http::field::accept_encoding, "br"}});
    const auto plain = client.Get("/zoodrop.js");
    EXPECT_NE(br[http::field::etag], plain[http::field::etag]);
    EXPECT_EQ(
        client.Get("/zoodrop.js", {{http::field::if_none_match, std::string(plain[http::field::etag])}}).result_int(),
        304);

    // The paths climb out literally, percent-encoded and through a folder, follow the link, carry
    // an encoded NUL, name no file, or hold a broken escape. The answer is the same 404 each time,
    // so it does not tell a client whether something exists outside.
    for (const char* escape : {"/../secret.txt", "/%2e%2e/secret.txt", "/a/../../secret.txt", "/link.txt",
                               "/%00index.html", "/nothing.html", "/%zz"}) {
        EXPECT_EQ(client.Get(escape).result_int(), 404) << escape;
    }
    http::request<http::string_body> post{http::verb::post, "/index.html", 11};
    // The file exists, so the method is what is refused, with 405 and not 404.
    EXPECT_EQ(client.Send(post).result_int(), 405);
}

TEST(HttpServerTest, ShutdownLetsTheRequestInFlightFinish) {
    auto entered = std::make_shared<std::promise<void>>();
    std::future<void> inside = entered->get_future();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::string path;
    HttpServer::Options options;
    // A second gated store would signal the same promise again, which throws, so the test keeps to
    // one worker.
    options.workerThreads = 1;
    RunningServer* running = nullptr;
    RunningServer server(options,
                         [&path, entered, released] { return std::make_unique<GatedStore>(path, entered, released); });
    running = &server;
    path = running->Database();
    Client idle(server.Port());
    // The finished request proves that the server has accepted this connection, which then sits
    // idle. It asks for the version because a /healthz would be held at the gate.
    EXPECT_EQ(idle.Get("/TFVersion.json").result_int(), 200);

    auto busy = std::async(std::launch::async, [&] {
        Client client(server.Port());
        return client.Get("/healthz");
    });
    // Shutdown must start after the worker has entered Ping; otherwise it could come before the
    // request and there would be nothing in flight.
    ASSERT_EQ(inside.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Stop joins the server's thread, which is not done while the gate holds the request, so
    // calling it here would block the test before it could open the gate.
    std::thread stopper([&] { server.Stop(); });
    // Checked before the release, so the close cannot have waited for the busy request.
    EXPECT_TRUE(idle.Closed()) << "an idle connection is closed at once";
    release.set_value();
    const auto answer = busy.get();
    EXPECT_EQ(answer.result_int(), 200);
    EXPECT_FALSE(answer.keep_alive()) << "no keep-alive while draining";
    // Stop has returned after this, so the late connection below meets a server that has ended and
    // not one still draining.
    stopper.join();
    beast::error_code error;
    asio::io_context io;
    tcp::socket late(io);
    late.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.Port()), error);
    EXPECT_TRUE(error) << "no longer accepting";
}

TEST(HttpServerTest, PlainHttpOnlyOnLoopbackOrBehindAProxy) {
    // Run is not called in this test, so no request is served. The stores can be null and the
    // token key is given directly instead of being read from a database.
    auto api = std::make_shared<GameApi>(GameApi::Settings{}, std::string(32, 'k'), std::make_shared<RulesVerifier>());
    HttpServer::Options open;
    open.bind = "0.0.0.0";
    open.port = 0;
    HttpServer refused(open, api, [] { return std::unique_ptr<Store>(); });
    EXPECT_THROW(refused.Listen(), std::runtime_error);
    // The address is the same as in the refused case; the flag alone makes plain HTTP acceptable
    // on it.
    open.behindProxy = true;
    HttpServer proxied(open, api, [] { return std::unique_ptr<Store>(); });
    EXPECT_NO_THROW(proxied.Listen());
    HttpServer::Options halfTls;
    // A certificate without its key must stop the start with an exception, not fall back to plain
    // HTTP.
    halfTls.certFile = "/nonexistent.pem";
    HttpServer tls(halfTls, api, [] { return std::unique_ptr<Store>(); });
    EXPECT_THROW(tls.Listen(), std::runtime_error);
}

TEST(HttpServerTest, ServesTlsWithTheGivenCertificate) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/zoodrop-tls-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // Makes a self-signed certificate with the openssl tool, which must be on the path. -nodes
    // leaves the key without a passphrase, so the server can load it unattended.
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout " +
                                folder + "/key.pem -out " + folder + "/cert.pem >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    HttpServer::Options options;
    options.certFile = folder + "/cert.pem";
    options.keyFile = folder + "/key.pem";
    RunningServer server(options);

    asio::io_context io;
    asio::ssl::context context(asio::ssl::context::tls_client);
    // A self-signed certificate is its own issuer, so loading it as the trusted root lets
    // verify_peer accept this server. Otherwise the handshake would throw.
    context.load_verify_file(options.certFile);
    context.set_verify_mode(asio::ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> stream(io, context);
    beast::get_lowest_layer(stream).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.Port()));
    stream.handshake(asio::ssl::stream_base::client);
    // Two rounds on one stream: keep-alive has to work over TLS too, without a second handshake.
    for (int i = 0; i < 2; ++i) {
        http::request<http::string_body> request{http::verb::get, "/healthz", 11};
        request.set(http::field::host, "127.0.0.1");
        http::write(stream, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        EXPECT_EQ(response.result_int(), 200);
        EXPECT_EQ(response.body(), R"({"status":"ok"})");
    }
    // A plain request on the TLS port gets no answer.
    Client plain(server.Port());
    http::request<http::string_body> request{http::verb::get, "/healthz", 11};
    http::write(plain.stream, request);
    http::response<http::string_body> response;
    beast::error_code error;
    // The overload with an error code returns the failure for the check below, where the other one
    // would throw and end the test.
    http::read(plain.stream, plain.buffer, response, error);
    EXPECT_TRUE(error);
    // The server stops before the folder with its certificate and key is removed.
    server.Stop();
    fs::remove_all(folder);
}

} // namespace
