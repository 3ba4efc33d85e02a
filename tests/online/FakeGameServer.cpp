/*
 * Plays the part of a game service in memory, reached by real HTTP requests on the loopback. A
 * single handler takes the lock and passes each request to Route, which first serves the paths
 * that need no session and then asks for a valid token. An account owns devices with secrets, a
 * device and its secret are exchanged for a token, and the token decides under which account
 * scores and saves are filed. Tests prepare, disturb and inspect the same state directly through
 * methods that take the same lock.
 */
#include "online/FakeGameServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

using json = nlohmann::json;
using Reply = LoopbackHttpServer::Reply;

namespace {

Reply Json(int status, const json& body) { return Reply{status, body.dump(), {}}; }
Reply Error(int status, const char* code) { return Json(status, {{"error", code}, {"message", code}}); }

// Starts at index 1 to skip the leading slash: "/v1/saves/a/open" gives the four parts v1, saves,
// a and open. A slash at the end gives an empty last part, so such a path has one part more and
// misses the size checks in Route.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t at = 1;
    while (at <= path.size()) {
        const std::size_t next = path.find('/', at);
        parts.push_back(path.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) {
            break;
        }
        at = next + 1;
    }
    return parts;
}

} // namespace

// The clock starts at the current time in milliseconds and then moves by one per request that
// Route handles, so later requests get later times however fast they arrive.
FakeGameServer::FakeGameServer()
    : clock_(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                 .count()) {
    http_.SetHandler([this](const LoopbackHttpServer::Request& request) {
        // Held for the whole request, so requests change the state one at a time. Route and the
        // helpers it calls must not take this lock again, because a std::mutex locked twice by one
        // thread is undefined behaviour.
        const std::lock_guard<std::mutex> guard(lock_);
        try {
            return Route(request);
        } catch (const std::exception&) {
            return Error(400, "bad_request");
        }
    });
}

int FakeGameServer::CountRequests(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : RequestLines()) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test
        // and not a search.
        n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
}

// While set, Route answers 503 before it moves the clock or looks at the request, so nothing
// changes.
void FakeGameServer::SetUnavailable(bool unavailable) {
    const std::lock_guard<std::mutex> guard(lock_);
    unavailable_ = unavailable;
}

// Affects only the PUT of a save; opening saves and everything else go on working.
void FakeGameServer::SetFailCommits(bool fail) {
    const std::lock_guard<std::mutex> guard(lock_);
    failCommits_ = fail;
}

// Accounts and their devices stay, so a client can get a new token with the secret it has.
void FakeGameServer::ForgetSessions() {
    const std::lock_guard<std::mutex> guard(lock_);
    tokens_.clear();
}

// Makes a new account on each call, so the same name used twice gives two rows on the board. The
// account has no device and is therefore left out of AccountCount.
void FakeGameServer::AddScore(const std::string& board, const std::string& name, std::int64_t score) {
    const std::lock_guard<std::mutex> guard(lock_);
    const std::string id = NewId();
    accounts_[id].displayName = name;
    boards_[board][id] = score;
}

std::string FakeGameServer::LastReplay(const std::string& board) const {
    const std::lock_guard<std::mutex> guard(lock_);
    const auto replay = lastReplays_.find(board);
    return replay == lastReplays_.end() ? std::string() : replay->second;
}

// Gives -1 if the board or the account's score is missing, which keeps that case apart from a
// score of 0.
std::int64_t FakeGameServer::BestOf(const std::string& board, const std::string& accountId) const {
    const std::lock_guard<std::mutex> guard(lock_);
    const auto b = boards_.find(board);
    if (b == boards_.end() || !b->second.contains(accountId)) {
        return -1;
    }
    return b->second.at(accountId);
}

std::size_t FakeGameServer::AccountCount() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return static_cast<std::size_t>(
        std::count_if(accounts_.begin(), accounts_.end(), [](const auto& a) { return !a.second.devices.empty(); }));
}

// Counts the versions kept side by side for one save; more than one means that devices have
// written without replacing each other's version.
std::size_t FakeGameServer::VersionCount(const std::string& accountId, const std::string& name) const {
    const std::lock_guard<std::mutex> guard(lock_);
    const auto found = saves_.find(accountId + "/" + name);
    return found == saves_.end() ? 0 : found->second.size();
}

std::string FakeGameServer::DisplayNameOf(const std::string& accountId) const {
    const std::lock_guard<std::mutex> guard(lock_);
    const auto found = accounts_.find(accountId);
    return found == accounts_.end() ? std::string() : found->second.displayName;
}

// The counter is written as 32 hex digits with leading zeros, plus the closing null in text[33].
// Thanks to the zeros, ids sort in the order they were made. Callers must already hold the lock.
std::string FakeGameServer::NewId() {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", nextId_++);
    return text;
}

// Gives an empty string if the header is missing, does not start with "Bearer " or has an unknown
// token. The device is set only on success. The 7 in substr is the length of that prefix.
std::string FakeGameServer::Caller(const LoopbackHttpServer::Request& request, std::string* device) const {
    const auto header = request.headers.find("authorization");
    if (header == request.headers.end() || header->second.rfind("Bearer ", 0) != 0) {
        return {};
    }
    const auto token = tokens_.find(header->second.substr(7));
    if (token == tokens_.end()) {
        return {};
    }
    if (device != nullptr) {
        *device = token->second.second;
    }
    return token->second.first;
}

// Scores are negated so that a plain ascending sort puts the highest first, and equal scores are
// ordered by id. With a = 50, b = 80 and c = 50 the order is b, a, c with ranks 1, 2 and 3. The
// board must exist, since at() throws otherwise; an account without a score gives null.
json FakeGameServer::EntryOf(const std::string& board, const std::string& accountId) const {
    const auto& scores = boards_.at(board);
    std::vector<std::pair<std::int64_t, std::string>> order;
    for (const auto& [id, score] : scores) {
        order.emplace_back(-score, id);
    }
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].second == accountId) {
            return {{"rank", i + 1},
                    {"accountId", accountId},
                    {"displayName", accounts_.at(accountId).displayName},
                    {"score", -order[i].first},
                    {"formattedScore", std::to_string(-order[i].first)},
                    {"achievedAt", clock_}};
        }
    }
    return nullptr;
}

// Uses the same order as EntryOf, so the ranks run on from 1. The total counts all scores of the
// board, not just those within the limit, and an unknown board gives 0 and an empty list.
json FakeGameServer::BoardPage(const std::string& board, std::size_t limit) const {
    json entries = json::array();
    const auto found = boards_.find(board);
    if (found != boards_.end()) {
        std::vector<std::pair<std::int64_t, std::string>> order;
        for (const auto& [id, score] : found->second) {
            order.emplace_back(-score, id);
        }
        std::sort(order.begin(), order.end());
        for (std::size_t i = 0; i < order.size() && i < limit; ++i) {
            entries.push_back(EntryOf(board, order[i].second));
        }
    }
    return {
        {"leaderboardId", board}, {"total", found == boards_.end() ? 0 : found->second.size()}, {"entries", entries}};
}

Reply FakeGameServer::Route(const LoopbackHttpServer::Request& request) {
    if (unavailable_) {
        return Error(503, "unavailable");
    }
    ++clock_;
    const std::string path = request.target.substr(0, request.target.find('?'));
    const std::string query = request.target.find('?') == std::string::npos
                                  ? std::string()
                                  : request.target.substr(request.target.find('?') + 1);
    const std::vector<std::string> parts = Split(path);
    // An empty body becomes an empty object, so optional members take their defaults and required
    // ones throw and end in the 400 answer.
    const json body = request.body.empty() ? json::object() : json::parse(request.body);
    const std::string& method = request.method;
    std::string device;
    const std::string caller = Caller(request, &device);

    // Adds one more device to an account and returns the only answer that contains its secret. A
    // new account and a redeemed transfer code both use it, so after a transfer the older device
    // stays valid too.
    auto newDevice = [&](const std::string& accountId) {
        const std::string deviceId = NewId();
        const std::string secret = NewId() + NewId();
        accounts_[accountId].devices[deviceId] = secret;
        return json{{"accountId", accountId},
                    {"deviceId", deviceId},
                    {"deviceSecret", secret},
                    {"displayName", accounts_[accountId].displayName}};
    };

    if (method == "POST" && path == "/v1/accounts") {
        const std::string id = NewId();
        // Without a name of its own the account gets "Player-" and the last 6 of the 32 digits of
        // its id.
        accounts_[id].displayName = body.value("displayName", "Player-" + id.substr(26));
        return Json(201, newDevice(id));
    }
    if (method == "POST" && path == "/v1/sessions") {
        // Only the device id and secret are sent, so the account is found by searching them all.
        // The token remembers both account and device, because saves are kept per device.
        for (auto& [id, account] : accounts_) {
            const auto d = account.devices.find(body.at("deviceId").get<std::string>());
            if (d != account.devices.end() && d->second == body.at("deviceSecret").get<std::string>()) {
                const std::string token = "t" + NewId();
                tokens_[token] = {id, d->first};
                return Json(200, {{"token", token},
                                  {"expiresAt", clock_ + 86400000},
                                  {"accountId", id},
                                  {"deviceId", d->first},
                                  {"displayName", account.displayName}});
            }
        }
        return Error(401, "unauthorized");
    }
    if (method == "POST" && path == "/v1/transfer-codes/redeem") {
        std::string code = body.at("code").get<std::string>();
        const auto found = codes_.find(code);
        if (found == codes_.end()) {
            return Error(404, "not_found");
        }
        const std::string accountId = found->second;
        // Erased before the answer, so a code works once and a second try gets 404. The account id
        // was copied above because erasing invalidates the iterator.
        codes_.erase(found);
        return Json(201, newDevice(accountId));
    }
    // Stands before the session check, so a board can be read without a token.
    if (parts.size() >= 3 && parts[0] == "v1" && parts[1] == "leaderboards" && method == "GET" && parts.size() == 3) {
        const std::size_t limit = query.find("limit=10") != std::string::npos ? 10 : 25;
        return Json(200, BoardPage(parts[2], limit));
    }
    if (caller.empty()) {
        // With no tokens left at all, as after ForgetSessions, the answer is token_expired; an
        // unknown token among others is unauthorized.
        return Error(401, tokens_.empty() ? "token_expired" : "unauthorized");
    }
    if (path == "/v1/me" && method == "PATCH") {
        const std::string name = body.at("displayName").get<std::string>();
        if (name.empty() || name.size() > 24) {
            return Error(400, "bad_request");
        }
        accounts_[caller].displayName = name;
        return Json(200, {{"accountId", caller}, {"displayName", name}, {"deviceId", device}});
    }
    if (path == "/v1/transfer-codes" && method == "POST") {
        const std::string code = "K7QM-" + NewId().substr(28);
        codes_[code] = caller;
        return Json(201, {{"code", code}, {"expiresAt", clock_ + 600000}});
    }
    if (parts.size() == 4 && parts[1] == "leaderboards" && parts[3] == "scores" && method == "POST") {
        auto& best = boards_[parts[2]][caller];
        // Only a higher score replaces the best: 300 after 500 leaves 500. The replay below is
        // stored in either case, so LastReplay means the latest one posted and not the best one.
        best = std::max(best, body.at("score").get<std::int64_t>());
        lastReplays_[parts[2]] = body.value("replay", std::string());
        return Json(200, {{"best", {{"all", best}, {"week", best}, {"day", best}}}, {"improved", true}});
    }
    if (parts.size() == 4 && parts[1] == "leaderboards" && parts[3] == "me" && method == "GET") {
        // The board is looked up first because EntryOf throws for an unknown one; the client then
        // gets null, as it does when it has no score there.
        const json mine = boards_.contains(parts[2]) ? EntryOf(parts[2], caller) : json(nullptr);
        return Json(200, {{"leaderboardId", parts[2]}, {"me", mine}, {"percentile", nullptr}});
    }
    if (parts.size() == 4 && parts[1] == "saves" && parts[3] == "open" && method == "POST") {
        auto& versions = saves_[caller + "/" + parts[2]];
        json resolved = json::array();
        const Version* chosen = nullptr;
        // Chooses the version with the longest played time, the first one visited if equal, and
        // lists the ids of all. With 100 and 300 the second is chosen and both ids are returned.
        // Nothing is removed here; a client does that by sending the ids as "replaces" with its
        // next PUT.
        for (const auto& [id, version] : versions) {
            resolved.push_back(id);
            if (chosen == nullptr || version.value.at("playedTimeMs") > chosen->value.at("playedTimeMs")) {
                chosen = &version;
            }
        }
        return Json(200,
                    {{"name", parts[2]}, {"version", chosen ? chosen->value : json(nullptr)}, {"resolved", resolved}});
    }
    if (parts.size() == 3 && parts[1] == "saves" && method == "PUT") {
        // Checked before anything is erased, so a failed commit leaves the earlier versions as
        // they were.
        if (failCommits_) {
            return Error(500, "internal");
        }
        auto& versions = saves_[caller + "/" + parts[2]];
        for (const auto& id : body.value("replaces", json::array())) {
            versions.erase(id.get<std::string>());
        }
        // A device keeps at most one version of a save. Versions of other devices stay unless they
        // were listed in "replaces", so two devices that write without listing each other leave
        // two versions for the next open to choose from.
        std::erase_if(versions, [&](const auto& v) { return v.second.deviceId == device; });
        const std::string id = NewId();
        json value{{"versionId", id},
                   {"deviceId", device},
                   {"description", body.value("description", "")},
                   {"playedTimeMs", body.value("playedTimeMs", 0)},
                   {"savedAt", clock_},
                   {"bytes", 0},
                   {"data", body.at("data")}};
        versions[id] = Version{device, value};
        // The version was stored with its data on the line above; the data is removed only from
        // the copy that goes back in the answer.
        value.erase("data");
        return Json(200, {{"version", value}});
    }
    return Error(404, "not_found");
}
