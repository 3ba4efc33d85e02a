// Load generator for zoodrop-server (bench/services/run drives it): simulated players over
// keep-alive connections, each a thread that waits for its answer before the next request, with
// the latency of every request kept per route. Also seeds a board of many players straight into
// a database, holds idle connections, and runs the bare SQLite loop the server's writes are
// compared with.
//
//   bench_services players  PORTS CLIENTS SECONDS     create, sign in, report, top, around-me, commit, open
//   bench_services accounts PORTS CLIENTS SECONDS     account creations only
//   bench_services signins  PORTS CLIENTS SECONDS     sign-ins of existing devices only
//   bench_services reads    PORTS CLIENTS SECONDS     around-me and top pages of signed-in players
//   bench_services idle     PORT CONNECTIONS SECONDS  opens the connections, one request each, holds them
//   bench_services seed     DATABASE PLAYERS          PLAYERS accounts with scores on the board "bench"
//   bench_services sqlite   FILE SECONDS              the server's score write and rank read, bare
// PORTS is one port or several separated by commas (clients are spread over them).

#include "store/PostgresConnection.h"
#include "store/ScoreBuckets.h"
#include "store/SqlStore.h"
#include "store/SqliteConnection.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Report, Top and Around build their paths from this name, while Seed spells the same name out
// inside its SQL, so a change here has to be made there too.
constexpr const char* Board = "bench";

// Each Client gathers its times privately and hands them over once through Add, so the lock is not
// taken per request. The error count is atomic because Timed raises it directly from many threads.
struct Latencies {
    std::mutex mutex;
    std::map<std::string, std::vector<double>> byRoute; // milliseconds
    std::atomic<long> errors{0};

    void Add(const std::map<std::string, std::vector<double>>& mine) {
        const std::lock_guard lock(mutex);
        for (const auto& [route, values] : mine) {
            auto& all = byRoute[route];
            all.insert(all.end(), values.begin(), values.end());
        }
    }
    // Reads and sorts byRoute without taking the lock, so it may run only when no thread can still
    // call Add; Load joins its threads first.
    void Print(double seconds) {
        std::printf("%-28s %9s %10s %9s %9s\n", "route", "requests", "per second", "p50 ms", "p99 ms");
        for (auto& entry : byRoute) {
            const std::string& route = entry.first;
            std::vector<double>& values = entry.second;
            std::sort(values.begin(), values.end());
            // The index is q times the size, cut down to a whole number. With 10 values, 0.50
            // picks index 5 (the sixth smallest) and 0.99 gives 9.9, so index 9, the largest. The
            // cap keeps a q of 1 inside the vector, and an empty one yields 0.
            auto at = [&values](double q) {
                const auto index = static_cast<std::size_t>(q * static_cast<double>(values.size()));
                return values.empty() ? 0.0 : values[std::min(values.size() - 1, index)];
            };
            // Requests that failed are in these counts and percentiles too, because Timed records
            // the time before it looks at the status.
            std::printf("%-28s %9zu %10.0f %9.2f %9.2f\n", route.c_str(), values.size(),
                        static_cast<double>(values.size()) / seconds, at(0.50), at(0.99));
        }
        if (errors > 0) {
            std::printf("errors: %ld\n", errors.load());
        }
    }
};

// One blocking connection to the local server, reused from call to call. The operations are
// synchronous, so the io_context is never run. Call leaves the stream reopened whenever the old
// one cannot carry another request.
class Connection {
public:
    explicit Connection(unsigned short port) : stream_(io_), port_(port) { Open(); }

    // The answer's status and body; -1 when the connection failed (it is reopened).
    std::pair<int, std::string> Call(http::verb method, const std::string& target, const std::string& body,
                                     const std::string& token) {
        // 11 stands for HTTP/1.1, where a connection stays open unless one side says otherwise.
        http::request<http::string_body> request{method, target, 11};
        request.set(http::field::host, "127.0.0.1");
        if (!body.empty()) {
            request.set(http::field::content_type, "application/json");
            request.body() = body;
        }
        if (!token.empty()) {
            request.set(http::field::authorization, "Bearer " + token);
        }
        // Derives the Content-Length header from the body, so it has to come after the body is
        // set.
        request.prepare_payload();
        beast::error_code error;
        http::write(stream_, request, error);
        http::response<http::string_body> response;
        // The read is skipped when the write failed, which leaves the write's error in place for
        // the check below.
        if (!error) {
            http::read(stream_, buffer_, response, error);
        }
        // The failed request is not repeated. The -1 equals no expected status, so Timed counts it
        // as an error, and the next call starts on a new connection.
        if (error) {
            stream_.close();
            Open();
            return {-1, {}};
        }
        // The server is closing its side, so the stream is replaced now. Timed's clock is still
        // running, so this reconnect is part of the current request's latency.
        if (!response.keep_alive()) {
            stream_.close();
            Open();
        }
        return {static_cast<int>(response.result_int()), std::move(response.body())};
    }

private:
    // A connect error is not reported from here; it shows when the next Call fails to write and
    // returns -1.
    void Open() {
        beast::error_code error;
        stream_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), error);
    }
    // Declared before stream_ because members are built in this order and the stream is
    // constructed from the context.
    asio::io_context io_;
    beast::tcp_stream stream_;
    // Kept between calls because a read may take in more bytes than one response needs, and the
    // rest belongs to the next one.
    beast::flat_buffer buffer_;
    unsigned short port_;
};

// What one simulated player carries between requests: Create fills deviceId and secret, SignIn
// turns them into token, and Open fills resolved for the next Commit to send back.
struct Player {
    std::string deviceId;
    std::string secret;
    std::string token;
    std::vector<std::string> resolved;
};

// Used by a single thread, so its connection, random numbers and times need no lock. It holds a
// reference to the Latencies, which must outlive it.
class Client {
public:
    Client(unsigned short port, std::uint64_t seed, Latencies& latencies)
        : connection_(port), random_(seed), latencies_(latencies) {}
    // The times reach the shared Latencies only here, so a Client has to be destroyed before Print
    // can show its requests.
    ~Client() { latencies_.Add(mine_); }

    // Sends one request and returns true only for the expected status. On any other outcome answer
    // is left untouched, so callers read it only after a true result.
    bool Timed(const char* route, http::verb method, const std::string& target, const std::string& body,
               const std::string& token, json* answer, int expected) {
        const auto started = Clock::now();
        auto [status, text] = connection_.Call(method, target, body, token);
        // Taken before the status check and the JSON parsing: failures are timed as well, parsing
        // is not.
        mine_[route].push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        if (status != expected) {
            ++latencies_.errors;
            return false;
        }
        if (answer != nullptr) {
            *answer = json::parse(text, nullptr, false);
        }
        return true;
    }
    // Success is 201 here, unlike the 200 of the other requests. A field absent from the answer
    // becomes an empty string.
    bool Create(Player& player) {
        json answer;
        if (!Timed("POST /v1/accounts", http::verb::post, "/v1/accounts", "{}", "", &answer, 201)) {
            return false;
        }
        player.deviceId = answer.value("deviceId", "");
        player.secret = answer.value("deviceSecret", "");
        return true;
    }
    // Needs the deviceId and secret from Create. The token it stores is what Report, Around,
    // Commit and Open send.
    bool SignIn(Player& player) {
        json answer;
        const json body{{"deviceId", player.deviceId}, {"deviceSecret", player.secret}};
        if (!Timed("POST /v1/sessions", http::verb::post, "/v1/sessions", body.dump(), "", &answer, 200)) {
            return false;
        }
        player.token = answer.value("token", "");
        return true;
    }
    // Scores are spread evenly over 0 to 99,999, the same range that Seed gives its rows, so
    // reports land all over the seeded board.
    void Report(Player& player) {
        const json body{{"score", std::uniform_int_distribution<int>(0, 99'999)(random_)}};
        Timed("POST .../scores", http::verb::post, std::string("/v1/leaderboards/") + Board + "/scores", body.dump(),
              player.token, nullptr, 200);
    }
    void Top() {
        Timed("GET /v1/leaderboards/{id}", http::verb::get, std::string("/v1/leaderboards/") + Board + "?limit=25", "",
              "", nullptr, 200);
    }
    void Around(Player& player) {
        Timed("GET .../around-me", http::verb::get, std::string("/v1/leaderboards/") + Board + "/around-me?limit=11",
              "", player.token, nullptr, 200);
    }
    // Sends a save of constant size, with 33,240,000 ms (9 h 14 min) of play. The resolved list is
    // not cleared afterwards, so it is sent again until an Open replaces it.
    void Commit(Player& player) {
        const json body{{"description", "Saved game at 1/3/2027 9:14:00 AM"},
                        {"playedTimeMs", 33'240'000},
                        {"data", std::string(400, 'A')},
                        {"replaces", player.resolved}};
        Timed("PUT /v1/saves/{name}", http::verb::put, "/v1/saves/RgSz5lPeRhu8Lkv3ouNx5S01.icfg", body.dump(),
              player.token, nullptr, 200);
    }
    // The order of the condition matters: answer is filled only once Timed has returned true.
    // Without a "resolved" field the player's earlier list stays.
    void Open(Player& player) {
        json answer;
        if (Timed("POST .../open", http::verb::post, "/v1/saves/RgSz5lPeRhu8Lkv3ouNx5S01.icfg/open",
                  R"({"policy":"longest_played"})", player.token, &answer, 200) &&
            answer.contains("resolved")) {
            player.resolved = answer["resolved"].get<std::vector<std::string>>();
        }
    }

private:
    Connection connection_;
    std::mt19937_64 random_;
    Latencies& latencies_;
    std::map<std::string, std::vector<double>> mine_;
};

// "9001,9002" gives two ports. A part that is empty or not a number makes stoi throw, which main
// reports with exit code 1.
std::vector<unsigned short> Ports(const std::string& text) {
    std::vector<unsigned short> ports;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        ports.push_back(static_cast<unsigned short>(std::stoi(part)));
    }
    return ports;
}

// Runs in three phases: every thread sets up its players and raises ready, measuring then releases
// them together, and stop ends their loops. Failed requests appear only in the printed error
// count; the return value is 0 regardless.
int Load(const std::string& mode, const std::vector<unsigned short>& ports, int clients, double seconds) {
    Latencies latencies;
    std::atomic<bool> measuring{false};
    std::atomic<bool> stop{false};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(clients));
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            // A separate collector for the set-up requests, dropped with the thread, so that
            // neither their times nor their errors enter the result.
            Latencies warmup;
            // Clients take the ports in turn: with two ports and five clients, clients 0, 2 and 4
            // use the first, 1 and 3 the second. The pointer lets the set-up client be destroyed
            // before the measurement starts.
            std::unique_ptr<Client> client =
                std::make_unique<Client>(ports[static_cast<std::size_t>(c) % ports.size()], c + 1, warmup);
            // Set-up outside the measured time: players that exist and have a score.
            std::vector<Player> players(mode == "signins" ? 8 : 1);
            // The accounts and players modes skip this because their measured loops create their
            // own accounts. For sign-ins each thread prepares eight devices to rotate through, for
            // reads a single player.
            for (Player& player : players) {
                if (mode != "accounts" && mode != "players") {
                    client->Create(player);
                    client->SignIn(player);
                    client->Report(player);
                }
            }
            // Closes the set-up connection and empties its times into warmup before this thread
            // reports itself ready.
            client.reset();
            ++ready;
            while (!measuring) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Connects after the start signal, so opening the connection uses measured time but
            // belongs to no request's latency. The seed differs from this thread's set-up client.
            Client measured(ports[static_cast<std::size_t>(c) % ports.size()], c + 1000, latencies);
            std::size_t turn = 0;
            while (!stop) {
                // Sign-ins go round the eight players: turns 0 to 7, then turn 8 is player 0
                // again. The other modes have one player, so the index stays 0.
                Player& player = players[turn++ % players.size()];
                if (mode == "accounts") {
                    measured.Create(player);
                } else if (mode == "signins") {
                    measured.SignIn(player);
                } else if (mode == "reads") {
                    measured.Around(player);
                    measured.Top();
                } else { // players: a new player's visit
                    Player fresh;
                    // If either step fails there is no token to go on with, so the visit is given
                    // up and the loop starts over with another new player.
                    if (!measured.Create(fresh) || !measured.SignIn(fresh)) {
                        continue;
                    }
                    // stop is looked at between rounds, so a round under way finishes its five
                    // requests. Open comes before Commit so that the commit can name what that
                    // open resolved.
                    for (int round = 0; round < 3 && !stop; ++round) {
                        measured.Report(fresh);
                        measured.Top();
                        measured.Around(fresh);
                        measured.Open(fresh);
                        measured.Commit(fresh);
                    }
                }
            }
        });
    }
    // Without this wait, slow set-ups would still load the server during the measured time.
    while (ready < clients) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto started = Clock::now();
    measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (std::thread& t : threads) {
        t.join();
    }
    // Read after the joins because requests finished after stop are counted too, so their time
    // must be in the divisor. The joins also destroy the measured clients, which delivers their
    // times before Print.
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    latencies.Print(elapsed);
    return 0;
}

// Opens the connections one after another and returns 0 only if every one asked for got a 200
// answer.
int Idle(unsigned short port, int count, double seconds) {
    asio::io_context io;
    std::vector<std::unique_ptr<beast::tcp_stream>> streams;
    streams.reserve(static_cast<std::size_t>(count));
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        auto stream = std::make_unique<beast::tcp_stream>(io);
        beast::error_code error;
        stream->connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
        // The first refused connection ends the opening. Those already open are still held for the
        // full time, and the result is 1 because answered stays below count.
        if (error) {
            std::fprintf(stderr, "connection %d: %s\n", i, error.message().c_str());
            break;
        }
        http::request<http::empty_body> request{http::verb::get, "/TFVersion.json", 11};
        request.set(http::field::host, "127.0.0.1");
        http::write(*stream, request, error);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(*stream, buffer, response, error);
        // Adds one only when the read succeeded with status 200. The stream is kept either way, so
        // the number held can exceed the number answered.
        answered += !error && response.result_int() == 200 ? 1 : 0;
        streams.push_back(std::move(stream));
    }
    std::printf("holding %d keep-alive connections (%d answered)\n", static_cast<int>(streams.size()), answered);
    // Output to a pipe is buffered, so without the flush a waiting script would see the line only
    // after the sleep.
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return answered == count ? 0 : 1;
}

int Seed(const std::string& database, long players) {
    const bool postgres = database.rfind("postgres", 0) == 0;
    std::unique_ptr<SqlConnection> owned;
    if (postgres) {
        owned = std::make_unique<PostgresConnection>(database);
    } else {
        owned = std::make_unique<SqliteConnection>(database);
    }
    SqlStore store(std::move(owned));
    store.Migrate();
    SqlConnection& sql = store.Connection();
    const auto started = Clock::now();
    sql.Begin();
    const std::string n = std::to_string(players);
    if (postgres) {
        // Ids are 'b' and 31 hex digits, so player 255 is 'b', 29 zeros and 'ff', named P255. The
        // SQLite branch builds the same ids.
        sql.ExecuteScript("INSERT INTO accounts SELECT 'b' || lpad(to_hex(i), 31, '0'), 'P' || i, 0 FROM "
                          "generate_series(1, " +
                          n + ") i");
        // Masking with 2147483647 clears the sign bit, so the remainder lies in 0 to 99,999, and
        // hashing i gives each player the same score on a new seeding. With no column list, the
        // values must follow the table's column order.
        sql.ExecuteScript("INSERT INTO scores SELECT 'bench', 0, 0, 'b' || lpad(to_hex(i), 31, '0'), s, -s, i, NULL "
                          "FROM (SELECT i, (hashint4(i) & 2147483647) % 100000 AS s FROM generate_series(1, " +
                          n + ") i) t");
    } else {
        sql.ExecuteScript("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
                          ") INSERT INTO accounts SELECT printf('b%031x', i), 'P' || i, 0 FROM n");
        // The remainder is taken before abs because SQLite's abs fails on the smallest 64-bit
        // integer; the score is again 0 to 99,999. Unlike the hash above, random() differs from
        // run to run.
        sql.ExecuteScript("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
                          ") INSERT INTO scores SELECT 'bench', 0, 0, printf('b%031x', i), s, -s, i, NULL FROM "
                          "(SELECT i, abs(random() % 100000) AS s FROM n)");
    }
    // SQL first groups equal scores, giving at most 100,000 rows for the seeded range however many
    // players there are. ScoreBuckets::Of then folds them, and += joins scores that share a
    // bucket.
    std::map<std::int64_t, std::int64_t> buckets;
    for (const auto& row : sql.Query("SELECT score, COUNT(*) FROM scores WHERE board = 'bench' AND period = 0 GROUP "
                                     "BY score")) {
        buckets[ScoreBuckets::Of(std::stoll(*row[0]))] += std::stoll(*row[1]);
    }
    for (const auto& [bucket, count] : buckets) {
        sql.Query("INSERT INTO score_buckets (board, period, period_start, bucket, count) VALUES ('bench', 0, 0, $1, "
                  "$2) ON CONFLICT (board, period, period_start, bucket) DO UPDATE SET count = score_buckets.count + "
                  "excluded.count",
                  {bucket, count});
    }
    // Has to come before the next statement, since VACUUM cannot run inside a transaction.
    sql.Commit();
    // What autovacuum would do to a board grown over time: statistics and the visibility map
    // (index-only scans) of the new rows.
    sql.ExecuteScript(postgres ? "VACUUM ANALYZE" : "ANALYZE");
    std::printf("seeded %ld players in %.1f s\n", players,
                std::chrono::duration<double>(Clock::now() - started).count());
    return 0;
}

// The server's write of a report (three upserts of an entry and of its range count, in one
// synchronous transaction) and its rank read, straight on SQLite with the server's durability.
int SqliteLoop(const std::string& file, double seconds) {
    SqlStore store(std::make_unique<SqliteConnection>(file));
    store.Migrate();
    SqlConnection& sql = store.Connection();
    sql.Query("INSERT INTO accounts (id, display_name, created_at) VALUES ('bare', 'bare', 0) ON CONFLICT DO NOTHING");
    // The fixed seed gives the same sequence of scores on every run.
    std::mt19937_64 random(7);
    long writes = 0;
    auto started = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - started).count() < seconds / 2) {
        const std::int64_t score = std::uniform_int_distribution<int>(0, 99'999)(random);
        // Cycles through 1,000 accounts: write 1000 returns to bare0, so from then on the upserts
        // update existing score rows instead of adding them.
        const std::string account = "bare" + std::to_string(writes % 1000);
        sql.Begin();
        sql.Query("INSERT INTO accounts (id, display_name, created_at) VALUES ($1, 'x', 0) ON CONFLICT DO NOTHING",
                  {account});
        for (std::int64_t period = 0; period < 3; ++period) {
            sql.Query("INSERT INTO scores (board, period, period_start, account_id, score, neg_score, achieved_at) "
                      "VALUES ('bare', $1, 0, $2, $3, $4, 0) ON CONFLICT (board, period, period_start, account_id) "
                      "DO UPDATE SET score = excluded.score, neg_score = excluded.neg_score",
                      {period, account, score, -score});
            sql.Query("INSERT INTO score_buckets (board, period, period_start, bucket, count) VALUES ('bare', $1, 0, "
                      "$2, 1) ON CONFLICT (board, period, period_start, bucket) DO UPDATE SET count = "
                      "score_buckets.count + 1",
                      {period, ScoreBuckets::Of(score)});
        }
        sql.Commit();
        ++writes;
    }
    // The clock is checked only between transactions, so the last one can run past the half;
    // dividing by the real elapsed time allows for that.
    const double writeSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    long reads = 0;
    started = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - started).count() < seconds / 2) {
        // Follows the same cycle of names as the writes, so these lookups find the rows the first
        // half stored. If it made fewer than 1,000 writes, a new file has no row for the later
        // names.
        const std::string account = "bare" + std::to_string(reads % 1000);
        sql.Query("SELECT score, achieved_at FROM scores WHERE board = 'bare' AND period = 0 AND period_start = 0 AND "
                  "account_id = $1",
                  {account});
        // Ranks by adding up the counts of the higher buckets instead of counting score rows. SUM
        // over no rows is NULL, which COALESCE turns into 0.
        sql.Query("SELECT COALESCE(SUM(count), 0) FROM score_buckets WHERE board = 'bare' AND period = 0 AND "
                  "period_start = 0 AND bucket > $1",
                  {std::int64_t{300}});
        ++reads;
    }
    const double readSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("bare SQLite (WAL, synchronous=FULL, one connection): %.0f report transactions/s, %.0f rank reads/s\n",
                static_cast<double>(writes) / writeSeconds, static_cast<double>(reads) / readSeconds);
    return 0;
}

} // namespace

// Exit codes: 0 for success, 1 for an exception or an idle run with unanswered connections, 2 when
// the arguments match no mode.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 &&
            (args[0] == "players" || args[0] == "accounts" || args[0] == "signins" || args[0] == "reads")) {
            return Load(args[0], Ports(args[1]), std::stoi(args[2]), std::stod(args[3]));
        }
        if (args.size() == 4 && args[0] == "idle") {
            // Uses only the first port of the list; at(0) throws if the list is empty.
            return Idle(Ports(args[1]).at(0), std::stoi(args[2]), std::stod(args[3]));
        }
        if (args.size() == 3 && args[0] == "seed") {
            return Seed(args[1], std::stol(args[2]));
        }
        if (args.size() == 3 && args[0] == "sqlite") {
            return SqliteLoop(args[1], std::stod(args[2]));
        }
    } catch (const std::exception& e) {
        std::cerr << "bench_services: " << e.what() << '\n';
        return 1;
    }
    std::cerr << "usage: see the head of bench/services/bench_services.cpp\n";
    return 2;
}
