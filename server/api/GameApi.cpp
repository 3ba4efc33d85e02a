#include "api/GameApi.h"

#include "api/ApiError.h"
#include "base/Base64.h"
#include "base/BoundedJson.h"
#include "base/Crypto.h"
#include "base/PlayerText.h"
#include "base/UtcPeriods.h"
#include "rules/DailySeed.h"
#include "store/SqlConnection.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>

using json = nlohmann::json;

namespace {

constexpr const char* CodeAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::size_t CodeLength = 8;
constexpr std::int64_t Minute = 60'000;

bool IsPlainName(const std::string& name, std::size_t maxLength, bool allowLeadingDot) {
    if (name.empty() || name.size() > maxLength || (!allowLeadingDot && name.front() == '.')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

bool IsId(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int value = 0;
            const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            if (error == std::errc() && end == text.data() + i + 3) {
                out.push_back(static_cast<char>(value));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i] == '+' ? ' ' : text[i]);
    }
    return out;
}

json ErrorBody(const std::string& code, const std::string& message) {
    return json{{"error", code}, {"message", message}};
}

[[noreturn]] void BadRequest(const std::string& message) { throw ApiError(400, "bad_request", message); }

json EntryJson(const ScoreRecord& entry) {
    return json{{"rank", entry.rank},
                {"accountId", entry.accountId},
                {"displayName", entry.displayName},
                {"score", entry.score},
                {"formattedScore", std::to_string(entry.score)},
                {"achievedAt", entry.achievedAt},
                {"verified", entry.verified}};
}

json VersionJson(const SaveVersionRecord& version) {
    json answer{{"versionId", version.versionId},     {"deviceId", version.deviceId},
                {"description", version.description}, {"playedTimeMs", version.playedTimeMs},
                {"savedAt", version.savedAt},         {"bytes", version.bytes}};
    if (version.data) {
        answer["data"] = Base64::Encode(*version.data);
    }
    return answer;
}

std::string NewId() { return Crypto::RandomHex(16); }

std::int64_t FloorDiv(std::int64_t value, std::int64_t by) { return value / by - (value % by < 0 ? 1 : 0); }

std::string NewTransferCode() {
    const std::string random = Crypto::RandomBytes(5); // 40 bits, 5 per character
    std::uint64_t bits = 0;
    for (const char c : random) {
        bits = (bits << 8) | static_cast<unsigned char>(c);
    }
    std::string code;
    for (std::size_t i = 0; i < CodeLength; ++i) {
        code.push_back(CodeAlphabet[(bits >> (5 * (CodeLength - 1 - i))) & 31]);
    }
    return code;
}

// Upper case without dashes and spaces; empty when it cannot be a code.
std::string CanonicalCode(const std::string& text) {
    std::string code;
    for (const char c : text) {
        if (c == '-' || c == ' ') {
            continue;
        }
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (std::string_view(CodeAlphabet).find(upper) == std::string_view::npos || code.size() >= CodeLength) {
            return {};
        }
        code.push_back(upper);
    }
    return code.size() == CodeLength ? code : std::string();
}

} // namespace

struct GameApi::Context {
    const ApiRequest& request;
    Store& store;
    ApiResponse response;
    std::string path;
    std::vector<std::string> segments;
    std::map<std::string, std::string> query;
    std::int64_t now = 0;
    std::optional<json> body;

    // The body as a JSON object; an empty body counts as {} where `emptyAllowed`.
    const json& Body(bool emptyAllowed = false) {
        if (body) {
            return *body;
        }
        if (request.body.empty() && emptyAllowed) {
            body = json::object();
            return *body;
        }
        const std::string type = request.contentType.substr(0, request.contentType.find(';'));
        if (type != "application/json") {
            throw ApiError(415, "unsupported_media_type", "the body must be application/json");
        }
        auto parsed = BoundedJson::Parse(request.body);
        if (!parsed || !parsed->is_object()) {
            BadRequest("the body is not a JSON object");
        }
        body = std::move(parsed);
        return *body;
    }

    void Answer(int status, const json& value) {
        response.status = status;
        response.body = value.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    void NoContent() {
        response.status = 204;
        response.body.clear();
        response.contentType.clear();
    }

    std::optional<std::string> OptionalString(const char* member, std::size_t maxBytes) {
        const json& object = Body(true);
        const auto it = object.find(member);
        if (it == object.end() || it->is_null()) {
            return std::nullopt;
        }
        if (!it->is_string()) {
            BadRequest(std::string(member) + " must be a string");
        }
        const auto& text = it->get_ref<const std::string&>();
        if (text.size() > maxBytes) {
            BadRequest(std::string(member) + " is too long");
        }
        return text;
    }
    std::string RequiredString(const char* member, std::size_t maxBytes) {
        auto text = OptionalString(member, maxBytes);
        if (!text) {
            BadRequest(std::string(member) + " is missing");
        }
        return *text;
    }
    std::optional<std::int64_t> OptionalInteger(const char* member, std::int64_t minimum, std::int64_t maximum) {
        const json& object = Body(true);
        const auto it = object.find(member);
        if (it == object.end() || it->is_null()) {
            return std::nullopt;
        }
        std::int64_t value = 0;
        if (it->is_number_unsigned()) {
            const auto unsignedValue = it->get<std::uint64_t>();
            if (unsignedValue > static_cast<std::uint64_t>(maximum)) {
                BadRequest(std::string(member) + " is out of range");
            }
            value = static_cast<std::int64_t>(unsignedValue);
        } else if (it->is_number_integer()) {
            value = it->get<std::int64_t>();
        } else {
            BadRequest(std::string(member) + " must be an integer");
        }
        if (value < minimum || value > maximum) {
            BadRequest(std::string(member) + " is out of range");
        }
        return value;
    }

    std::int64_t QueryInteger(const char* name, std::int64_t fallback, std::int64_t minimum, std::int64_t maximum) {
        const auto it = query.find(name);
        if (it == query.end()) {
            return fallback;
        }
        std::int64_t value = 0;
        const std::string& text = it->second;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < minimum ||
            value > maximum) {
            BadRequest(std::string(name) + " must be an integer from " + std::to_string(minimum) + " to " +
                       std::to_string(maximum));
        }
        return value;
    }
    BoardKey Board(const std::string& leaderboardId) {
        Period period = Period::All;
        if (const auto it = query.find("period"); it != query.end()) {
            const auto parsed = UtcPeriods::Parse(it->second);
            if (!parsed) {
                BadRequest("period must be all, week or day");
            }
            period = *parsed;
        }
        return BoardKey{leaderboardId, period, UtcPeriods::Start(period, now)};
    }
};

GameApi::GameApi(Settings settings, std::string tokenKey, std::shared_ptr<const ScoreVerifier> verifier)
    : settings_(std::move(settings)), tokens_(std::move(tokenKey)), verifier_(std::move(verifier)),
      flood_(settings_.floodRatePerSecond, settings_.floodBurst) {}

std::int64_t GameApi::Now() const {
    if (settings_.clock) {
        return settings_.clock();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string GameApi::TokenKey(Store& store, const std::string& configured) {
    if (!configured.empty()) {
        return configured;
    }
    return store.SharedSetting("token_key", Crypto::RandomHex(32));
}

bool GameApi::Serves(const std::string& target) {
    const std::string path = target.substr(0, target.find('?'));
    return path == "/healthz" || path == "/v1" || path.rfind("/v1/", 0) == 0;
}

std::size_t GameApi::BodyLimit(const std::string& method, const std::string& target) {
    const std::string path = target.substr(0, target.find('?'));
    if (method == "PUT" && path.rfind("/v1/saves/", 0) == 0) {
        return MaxCommitBody;
    }
    if (method == "POST" && path.rfind("/v1/leaderboards/", 0) == 0) {
        return MaxScoreBody;
    }
    return MaxOtherBody;
}

void GameApi::AddCors(const ApiRequest& request, ApiResponse& response) const {
    if (request.origin.empty() || std::find(settings_.allowedOrigins.begin(), settings_.allowedOrigins.end(),
                                            request.origin) == settings_.allowedOrigins.end()) {
        return;
    }
    response.headers.emplace_back("Access-Control-Allow-Origin", request.origin);
    response.headers.emplace_back("Vary", "Origin");
    if (request.method == "OPTIONS") {
        response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE");
        response.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type");
        response.headers.emplace_back("Access-Control-Max-Age", "600");
    }
}

ApiResponse GameApi::Handle(const ApiRequest& request, Store& store) const {
    Context context{request, store, ApiResponse{}, {}, {}, {}, Now(), std::nullopt};
    const std::size_t queryAt = request.target.find('?');
    context.path = request.target.substr(0, queryAt);
    if (queryAt != std::string::npos) {
        const std::string_view query = std::string_view(request.target).substr(queryAt + 1);
        std::size_t from = 0;
        while (from <= query.size() && context.query.size() < 16) {
            const std::size_t end = std::min(query.find('&', from), query.size());
            const std::string_view pair = query.substr(from, end - from);
            const std::size_t equals = pair.find('=');
            if (!pair.empty()) {
                context.query[PercentDecode(pair.substr(0, equals))] =
                    equals == std::string_view::npos ? std::string() : PercentDecode(pair.substr(equals + 1));
            }
            from = end + 1;
        }
    }
    std::size_t from = 1;
    while (from <= context.path.size() && context.segments.size() < 8) {
        const std::size_t end = std::min(context.path.find('/', from), context.path.size());
        context.segments.push_back(PercentDecode(std::string_view(context.path).substr(from, end - from)));
        from = end + 1;
    }
    try {
        if (const long wait = flood_.Admit(request.peer, context.now); wait > 0) {
            throw ApiError(429, "rate_limited", "too many requests from this address", wait);
        }
        Route(context);
    } catch (const ApiError& error) {
        json body = ErrorBody(error.Code(), error.what());
        if (error.RetryAfterSeconds() > 0) {
            body["retryAfter"] = error.RetryAfterSeconds();
            context.response.headers.emplace_back("Retry-After", std::to_string(error.RetryAfterSeconds()));
        }
        context.Answer(error.Status(), body);
        context.response.note = error.what();
    } catch (const StoreError& error) {
        const bool unavailable = error.Unavailable();
        context.Answer(unavailable ? 503 : 500,
                       ErrorBody(unavailable ? "unavailable" : "internal",
                                 unavailable ? "the database is unavailable" : "server error"));
        context.response.note = error.what();
    } catch (const std::exception& error) {
        context.Answer(500, ErrorBody("internal", "server error"));
        context.response.note = error.what();
    }
    AddCors(request, context.response);
    return std::move(context.response);
}

void GameApi::Route(Context& context) const {
    const auto& s = context.segments;
    const std::string& method = context.request.method;
    auto match = [&](const char* route, std::initializer_list<const char*> methods) {
        context.response.route = route;
        if (method == "OPTIONS") {
            context.NoContent();
            return false;
        }
        for (const char* allowed : methods) {
            if (method == allowed) {
                return true;
            }
        }
        std::string allow;
        for (const char* allowed : methods) {
            allow += (allow.empty() ? "" : ", ") + std::string(allowed);
        }
        context.response.headers.emplace_back("Allow", allow);
        throw ApiError(405, "method_not_allowed", method + " is not allowed here");
    };
    if (context.path == "/healthz") {
        if (match("/healthz", {"GET", "HEAD"})) {
            Health(context);
        }
        return;
    }
    if (s.empty() || s[0] != "v1") {
        throw ApiError(404, "not_found", "no such route");
    }
    const std::size_t n = s.size();
    if (n == 2 && s[1] == "accounts") {
        if (match("/v1/accounts", {"POST"})) {
            CreateAccount(context);
        }
    } else if (n == 2 && s[1] == "sessions") {
        if (match("/v1/sessions", {"POST"})) {
            SignIn(context);
        }
    } else if (n == 2 && s[1] == "me") {
        if (match("/v1/me", {"GET", "PATCH", "DELETE"})) {
            if (method == "GET") {
                GetMe(context);
            } else if (method == "PATCH") {
                PatchMe(context);
            } else {
                DeleteMe(context);
            }
        }
    } else if (n == 3 && s[1] == "devices") {
        if (match("/v1/devices/{id}", {"DELETE"})) {
            RevokeDevice(context, s[2]);
        }
    } else if (n == 2 && s[1] == "transfer-codes") {
        if (match("/v1/transfer-codes", {"POST"})) {
            CreateTransferCode(context);
        }
    } else if (n == 3 && s[1] == "transfer-codes" && s[2] == "redeem") {
        if (match("/v1/transfer-codes/redeem", {"POST"})) {
            RedeemTransferCode(context);
        }
    } else if ((n == 3 || n == 4) && s[1] == "leaderboards") {
        if (!IsPlainName(s[2], 64, true)) {
            context.response.route = "/v1/leaderboards/{id}";
            BadRequest("bad leaderboard id");
        }
        if (n == 3) {
            if (match("/v1/leaderboards/{id}", {"GET"})) {
                TopPage(context, s[2]);
            }
        } else if (s[3] == "scores") {
            if (match("/v1/leaderboards/{id}/scores", {"POST"})) {
                ReportScore(context, s[2]);
            }
        } else if (s[3] == "around-me") {
            if (match("/v1/leaderboards/{id}/around-me", {"GET"})) {
                AroundMe(context, s[2]);
            }
        } else if (s[3] == "me") {
            if (match("/v1/leaderboards/{id}/me", {"GET"})) {
                MyRank(context, s[2]);
            }
        } else {
            throw ApiError(404, "not_found", "no such route");
        }
    } else if (n == 2 && s[1] == "saves") {
        if (match("/v1/saves", {"GET"})) {
            ListSaves(context);
        }
    } else if (n >= 3 && n <= 5 && s[1] == "saves") {
        const bool nameOk = IsPlainName(s[2], 100, false);
        if (n == 3) {
            if (match("/v1/saves/{name}", {"GET", "PUT"})) {
                if (!nameOk) {
                    BadRequest("bad saved-game name");
                }
                method == "GET" ? ListVersions(context, s[2]) : CommitSave(context, s[2]);
            }
        } else if (n == 4 && s[3] == "open") {
            if (match("/v1/saves/{name}/open", {"POST"})) {
                if (!nameOk) {
                    BadRequest("bad saved-game name");
                }
                OpenSave(context, s[2]);
            }
        } else if (n == 5 && s[3] == "versions") {
            if (match("/v1/saves/{name}/versions/{id}", {"GET"})) {
                if (!nameOk) {
                    BadRequest("bad saved-game name");
                }
                ReadVersion(context, s[2], s[4]);
            }
        } else {
            throw ApiError(404, "not_found", "no such route");
        }
    } else {
        throw ApiError(404, "not_found", "no such route");
    }
}

GameApi::Caller GameApi::Authenticate(Context& context) const {
    const std::string& header = context.request.authorization;
    constexpr std::string_view Scheme = "Bearer ";
    if (header.size() <= Scheme.size() || header.compare(0, Scheme.size(), Scheme) != 0) {
        throw ApiError(401, "unauthorized", "a bearer token is needed");
    }
    SessionTokens::Claims claims;
    switch (tokens_.Verify(std::string_view(header).substr(Scheme.size()), context.now, claims)) {
    case SessionTokens::Check::Invalid:
        throw ApiError(401, "unauthorized", "the token is not valid");
    case SessionTokens::Check::Expired:
        throw ApiError(401, "token_expired", "the token has expired");
    case SessionTokens::Check::Valid:
        break;
    }
    const auto device = context.store.FindDevice(claims.deviceId);
    if (!device || device->revoked || device->accountId != claims.accountId) {
        throw ApiError(401, "unauthorized", "the device was revoked");
    }
    return Caller{claims.accountId, claims.deviceId};
}

void GameApi::Limit(Context& context, const std::string& key, std::int64_t limit, std::int64_t windowMs) const {
    if (settings_.rateLimitScale <= 0) {
        return;
    }
    const std::int64_t windowStart = context.now / windowMs * windowMs;
    const std::int64_t count = context.store.CountRequest(key, windowStart);
    const auto allowed = static_cast<std::int64_t>(static_cast<double>(limit) * settings_.rateLimitScale);
    if (count > std::max<std::int64_t>(1, allowed)) {
        const std::int64_t wait = (windowStart + windowMs - context.now + 999) / 1000;
        throw ApiError(429, "rate_limited", "too many requests", static_cast<long>(std::max<std::int64_t>(1, wait)));
    }
    if (count == 1 && (windowStart / windowMs) % 64 == 0) {
        context.store.PruneRequestCounts(context.now - std::int64_t{24} * 3600 * 1000);
    }
}

void GameApi::CreateAccount(Context& context) const {
    Limit(context, "accounts:" + context.request.peer, 30, 10 * Minute);
    AccountRecord account;
    account.id = NewId();
    account.createdAt = context.now;
    if (const auto name = context.OptionalString("displayName", 1024)) {
        const auto normalised = PlayerText::NormaliseName(*name, 1, MaxDisplayNameChars);
        if (!normalised) {
            BadRequest("the display name must be 1 to 24 characters of text");
        }
        account.displayName = *normalised;
    } else {
        account.displayName = "Player-" + account.id.substr(0, 6);
    }
    DeviceRecord device;
    device.id = NewId();
    if (const auto name = context.OptionalString("deviceName", 1024)) {
        const auto normalised = PlayerText::NormaliseName(*name, 0, MaxDeviceNameBytes);
        if (!normalised || normalised->size() > MaxDeviceNameBytes) {
            BadRequest("the device name must be at most 64 bytes of text");
        }
        device.name = *normalised;
    }
    const std::string secret = Crypto::RandomHex(32);
    device.secretHash = Crypto::Sha256Hex(secret);
    device.createdAt = context.now;
    device.lastSeenAt = context.now;
    context.store.CreateAccount(account, device);
    context.Answer(201, json{{"accountId", account.id},
                             {"deviceId", device.id},
                             {"deviceSecret", secret},
                             {"displayName", account.displayName}});
}

void GameApi::SignIn(Context& context) const {
    Limit(context, "sessions:" + context.request.peer, 60, Minute);
    const std::string deviceId = context.RequiredString("deviceId", 64);
    const std::string secret = context.RequiredString("deviceSecret", 128);
    Limit(context, "device:" + deviceId, 20, Minute);
    const auto device = IsId(deviceId) ? context.store.FindDevice(deviceId) : std::nullopt;
    // The hash is computed and compared whether or not the device exists, so that the answer's
    // time does not tell a known device from an unknown one.
    const std::string presented = Crypto::Sha256Hex(secret);
    const bool matches =
        Crypto::ConstantTimeEqual(presented, device ? device->secretHash : std::string(presented.size(), '0'));
    if (!device || device->revoked || !matches) {
        throw ApiError(401, "unauthorized", "unknown device or wrong secret");
    }
    const auto account = context.store.FindAccount(device->accountId);
    if (!account) {
        throw ApiError(401, "unauthorized", "unknown device or wrong secret");
    }
    context.store.TouchDevice(device->id, context.now);
    SessionTokens::Claims claims{device->accountId, device->id, context.now + settings_.tokenLifetimeMs};
    const std::string token = tokens_.Issue(claims);
    context.Answer(200, json{{"token", token},
                             {"expiresAt", claims.expiresAtMs / 1000 * 1000},
                             {"accountId", account->id},
                             {"deviceId", device->id},
                             {"displayName", account->displayName}});
}

json GameApi::MeAnswer(Context& context, const Caller& caller) const {
    const auto account = context.store.FindAccount(caller.accountId);
    if (!account) {
        throw ApiError(401, "unauthorized", "the account is gone");
    }
    json devices = json::array();
    for (const DeviceRecord& device : context.store.ListDevices(caller.accountId)) {
        devices.push_back(json{{"deviceId", device.id},
                               {"name", device.name},
                               {"createdAt", device.createdAt},
                               {"lastSeenAt", device.lastSeenAt}});
    }
    return json{{"accountId", account->id},
                {"displayName", account->displayName},
                {"createdAt", account->createdAt},
                {"deviceId", caller.deviceId},
                {"devices", devices}};
}

void GameApi::GetMe(Context& context) const {
    const Caller caller = Authenticate(context);
    context.Answer(200, MeAnswer(context, caller));
}

void GameApi::PatchMe(Context& context) const {
    const Caller caller = Authenticate(context);
    Limit(context, "name:" + caller.accountId, 10, Minute);
    const std::string name = context.RequiredString("displayName", 1024);
    const auto normalised = PlayerText::NormaliseName(name, 1, MaxDisplayNameChars);
    if (!normalised) {
        BadRequest("the display name must be 1 to 24 characters of text");
    }
    context.store.SetDisplayName(caller.accountId, *normalised);
    context.Answer(200, MeAnswer(context, caller));
}

void GameApi::DeleteMe(Context& context) const {
    const Caller caller = Authenticate(context);
    context.store.DeleteAccount(caller.accountId);
    context.NoContent();
}

void GameApi::RevokeDevice(Context& context, const std::string& deviceId) const {
    const Caller caller = Authenticate(context);
    const auto device = IsId(deviceId) ? context.store.FindDevice(deviceId) : std::nullopt;
    if (!device || device->revoked) {
        throw ApiError(404, "not_found", "no such device");
    }
    if (device->accountId != caller.accountId) {
        throw ApiError(403, "forbidden", "the device belongs to another account");
    }
    context.store.RevokeDevice(caller.accountId, deviceId, context.now);
    context.NoContent();
}

void GameApi::CreateTransferCode(Context& context) const {
    const Caller caller = Authenticate(context);
    Limit(context, "codes:" + caller.accountId, 5, 10 * Minute);
    const std::string code = NewTransferCode();
    const std::int64_t expiresAt = context.now + settings_.transferCodeLifetimeMs;
    context.store.AddTransferCode(Crypto::Sha256Hex(code), caller.accountId, expiresAt);
    context.Answer(201, json{{"code", code.substr(0, 4) + "-" + code.substr(4)}, {"expiresAt", expiresAt}});
}

void GameApi::RedeemTransferCode(Context& context) const {
    Limit(context, "redeem:" + context.request.peer, 10, 10 * Minute);
    const std::string text = context.RequiredString("code", 64);
    DeviceRecord device;
    device.id = NewId();
    if (const auto name = context.OptionalString("deviceName", 1024)) {
        const auto normalised = PlayerText::NormaliseName(*name, 0, MaxDeviceNameBytes);
        if (!normalised || normalised->size() > MaxDeviceNameBytes) {
            BadRequest("the device name must be at most 64 bytes of text");
        }
        device.name = *normalised;
    }
    const std::string code = CanonicalCode(text);
    if (code.empty()) {
        throw ApiError(404, "not_found", "no such transfer code");
    }
    const std::string secret = Crypto::RandomHex(32);
    device.secretHash = Crypto::Sha256Hex(secret);
    device.createdAt = context.now;
    device.lastSeenAt = context.now;
    switch (context.store.RedeemTransferCode(Crypto::Sha256Hex(code), context.now, device)) {
    case RedeemOutcome::NotFound:
        throw ApiError(404, "not_found", "no such transfer code");
    case RedeemOutcome::Expired:
        throw ApiError(410, "code_expired", "the transfer code has expired or was used");
    case RedeemOutcome::Linked:
        break;
    }
    const auto account = context.store.FindAccount(device.accountId);
    context.Answer(201, json{{"accountId", device.accountId},
                             {"deviceId", device.id},
                             {"deviceSecret", secret},
                             {"displayName", account ? account->displayName : std::string()}});
}

void GameApi::ReportScore(Context& context, const std::string& board) const {
    const Caller caller = Authenticate(context);
    const auto score = context.OptionalInteger("score", 0, MaxScore);
    if (!score) {
        BadRequest("score is missing");
    }
    std::string replay;
    if (const auto text = context.OptionalString("replay", MaxReplayChars)) {
        auto decoded = Base64::Decode(*text);
        if (!decoded) {
            BadRequest("replay is not base64");
        }
        replay = std::move(*decoded);
    }
    Limit(context, "scores:" + caller.accountId, 60, Minute);
    ScoreReport report{board, caller.accountId, *score, context.now, replay, false, false};
    if (!replay.empty()) {
        const ScoreVerifier::Verdict verdict = verifier_->Check(*score, replay);
        if (!verdict.follows) {
            throw ApiError(400, verdict.code, "the score was refused: " + verdict.reason);
        }
        report.verified = true;
        report.entersDayBoard = verdict.seed == DailySeedForUtcDay(FloorDiv(context.now, 1000));
    } else if (settings_.requireVerifiedScores) {
        throw ApiError(400, "replay_required",
                       "the score was refused: this server counts only scores with their "
                       "game's replay");
    }
    const ReportOutcome outcome = context.store.ReportScore(report);
    context.Answer(200, json{{"best", {{"all", outcome.bestAll}, {"week", outcome.bestWeek}, {"day", outcome.bestDay}}},
                             {"improved", outcome.improved},
                             {"verified", report.verified},
                             {"daily", report.entersDayBoard}});
}

namespace {

json PageJson(const BoardKey& key, std::int64_t total, const std::vector<ScoreRecord>& entries) {
    json list = json::array();
    for (const ScoreRecord& entry : entries) {
        list.push_back(EntryJson(entry));
    }
    return json{{"leaderboardId", key.leaderboardId},
                {"period", UtcPeriods::Name(key.period)},
                {"periodStart", key.periodStart},
                {"total", total},
                {"entries", list}};
}

} // namespace

void GameApi::TopPage(Context& context, const std::string& board) const {
    const BoardKey key = context.Board(board);
    const std::int64_t offset = context.QueryInteger("offset", 0, 0, 1'000'000);
    const std::int64_t limit = context.QueryInteger("limit", 25, 1, 100);
    const std::int64_t total = context.store.CountEntries(key);
    context.Answer(200, PageJson(key, total, context.store.TopEntries(key, offset, limit)));
}

void GameApi::AroundMe(Context& context, const std::string& board) const {
    const Caller caller = Authenticate(context);
    const BoardKey key = context.Board(board);
    const std::int64_t limit = context.QueryInteger("limit", 11, 1, 100);
    const std::int64_t total = context.store.CountEntries(key);
    const auto me = context.store.FindEntry(key, caller.accountId);
    if (!me) {
        json answer = PageJson(key, total, context.store.TopEntries(key, 0, limit));
        answer["me"] = nullptr;
        context.Answer(200, answer);
        return;
    }
    const std::int64_t before = std::min((limit - 1) / 2, me->rank - 1);
    const std::int64_t after = limit - 1 - before;
    std::vector<ScoreRecord> entries = context.store.EntriesAround(key, *me, before, after);
    // Near the bottom there are fewer entries below: fill the page from above.
    const auto shown = static_cast<std::int64_t>(entries.size());
    if (shown < limit && me->rank - 1 > before) {
        const std::int64_t more = std::min(limit - shown, me->rank - 1 - before);
        entries = context.store.EntriesAround(key, *me, before + more, after);
    }
    json answer = PageJson(key, total, entries);
    answer["me"] = EntryJson(*me);
    context.Answer(200, answer);
}

void GameApi::MyRank(Context& context, const std::string& board) const {
    const Caller caller = Authenticate(context);
    const BoardKey key = context.Board(board);
    const std::int64_t total = context.store.CountEntries(key);
    const auto me = context.store.FindEntry(key, caller.accountId);
    json answer{{"leaderboardId", key.leaderboardId},
                {"period", UtcPeriods::Name(key.period)},
                {"periodStart", key.periodStart},
                {"total", total},
                {"me", nullptr},
                {"percentile", nullptr}};
    if (me && total > 0) {
        answer["me"] = EntryJson(*me);
        const double percentile = static_cast<double>(total - me->rank + 1) / static_cast<double>(total) * 100.0;
        answer["percentile"] = static_cast<double>(std::llround(percentile * 10.0)) / 10.0;
    }
    context.Answer(200, answer);
}

void GameApi::ListSaves(Context& context) const {
    const Caller caller = Authenticate(context);
    json saves = json::array();
    for (const SaveSummaryRecord& save : context.store.ListSaves(caller.accountId)) {
        saves.push_back(json{{"name", save.name}, {"versions", save.versions}, {"lastSavedAt", save.lastSavedAt}});
    }
    context.Answer(200, json{{"saves", saves}});
}

void GameApi::ListVersions(Context& context, const std::string& name) const {
    const Caller caller = Authenticate(context);
    json versions = json::array();
    for (const SaveVersionRecord& version : context.store.ListVersions(caller.accountId, name, false)) {
        versions.push_back(VersionJson(version));
    }
    context.Answer(200, json{{"name", name}, {"versions", versions}});
}

void GameApi::OpenSave(Context& context, const std::string& name) const {
    const Caller caller = Authenticate(context);
    const std::string policy = context.RequiredString("policy", 32);
    if (policy != "longest_played" && policy != "most_recent" && policy != "original") {
        BadRequest("policy must be longest_played, most_recent or original");
    }
    const std::vector<SaveVersionRecord> versions = context.store.ListVersions(caller.accountId, name, false);
    auto better = [&](const SaveVersionRecord& a, const SaveVersionRecord& b) {
        if (policy == "original") {
            const bool ownA = a.deviceId == caller.deviceId;
            const bool ownB = b.deviceId == caller.deviceId;
            if (ownA != ownB) {
                return ownA;
            }
            if (a.savedAt != b.savedAt) {
                return a.savedAt < b.savedAt;
            }
            return a.versionId < b.versionId;
        }
        if (policy == "longest_played" && a.playedTimeMs != b.playedTimeMs) {
            return a.playedTimeMs > b.playedTimeMs;
        }
        if (a.savedAt != b.savedAt) {
            return a.savedAt > b.savedAt;
        }
        return a.versionId < b.versionId;
    };
    json resolved = json::array();
    for (const SaveVersionRecord& version : versions) {
        resolved.push_back(version.versionId);
    }
    json chosen = nullptr;
    if (!versions.empty()) {
        const SaveVersionRecord& best = *std::min_element(versions.begin(), versions.end(), better);
        const auto full = context.store.ReadVersion(caller.accountId, name, best.versionId);
        if (full) {
            chosen = VersionJson(*full);
        }
    }
    context.Answer(200, json{{"name", name}, {"version", chosen}, {"resolved", resolved}});
}

void GameApi::CommitSave(Context& context, const std::string& name) const {
    const Caller caller = Authenticate(context);
    SaveVersionRecord version;
    version.versionId = NewId();
    version.deviceId = caller.deviceId;
    version.savedAt = context.now;
    const auto description = context.OptionalString("description", std::size_t{64} * 1024);
    if (description) {
        const auto cleaned = PlayerText::CleanText(*description, MaxDescriptionBytes);
        if (!cleaned) {
            BadRequest("description is not UTF-8 text");
        }
        version.description = *cleaned;
    }
    version.playedTimeMs = context.OptionalInteger("playedTimeMs", 0, MaxScore).value_or(0);
    const std::string data = context.RequiredString("data", MaxCommitBody);
    if (Base64::DecodedSize(data.size()) > MaxSaveBytes + 2) {
        throw ApiError(413, "payload_too_large", "the saved game is larger than 1 MiB");
    }
    auto decoded = Base64::Decode(data);
    if (!decoded) {
        BadRequest("data is not base64");
    }
    if (decoded->size() > MaxSaveBytes) {
        throw ApiError(413, "payload_too_large", "the saved game is larger than 1 MiB");
    }
    version.bytes = static_cast<std::int64_t>(decoded->size());
    version.data = std::move(*decoded);
    std::vector<std::string> replaces;
    const json& body = context.Body(true);
    if (const auto it = body.find("replaces"); it != body.end() && !it->is_null()) {
        if (!it->is_array() || it->size() > static_cast<std::size_t>(MaxSaveVersions)) {
            BadRequest("replaces must be a list of at most 64 version ids");
        }
        for (const json& id : *it) {
            if (!id.is_string() || !IsId(id.get_ref<const std::string&>())) {
                BadRequest("replaces must hold version ids");
            }
            replaces.push_back(id.get<std::string>());
        }
    }
    Limit(context, "commits:" + caller.accountId, 240, Minute);
    switch (context.store.CommitVersion(caller.accountId, name, version, replaces, MaxSaveNames, MaxSaveVersions)) {
    case CommitOutcome::TooManyNames:
        throw ApiError(409, "limit_reached", "the account holds 100 saved games");
    case CommitOutcome::TooManyVersions:
        throw ApiError(409, "limit_reached", "the saved game holds 64 versions");
    case CommitOutcome::Written:
        break;
    }
    version.data.reset();
    context.Answer(200, json{{"version", VersionJson(version)}});
}

void GameApi::ReadVersion(Context& context, const std::string& name, const std::string& versionId) const {
    const Caller caller = Authenticate(context);
    const auto version = IsId(versionId) ? context.store.ReadVersion(caller.accountId, name, versionId) : std::nullopt;
    if (!version) {
        throw ApiError(404, "not_found", "no such version");
    }
    context.Answer(200, VersionJson(*version));
}

void GameApi::Health(Context& context) const {
    try {
        context.store.Ping();
        context.Answer(200, json{{"status", "ok"}});
    } catch (const StoreError& error) {
        context.Answer(503, json{{"status", "unavailable"}});
        context.response.note = error.what();
    }
}
