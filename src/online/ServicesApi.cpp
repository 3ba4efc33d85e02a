/*
 * Translates between the game server's JSON and the client's structs, with no network access of
 * its own. The Read functions run the body through Parse and take fields out with Member, Text, Id
 * and Integer, which throw on a missing or mistyped field, so the caller gets a filled struct or
 * an exception. ErrorCode instead answers with an empty string. The Body functions build the
 * request texts, and the last two functions check a name and trim an address. Nothing is kept
 * between calls, so their order is free.
 */
#include "online/ServicesApi.h"

#include "online/CloudFolderFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

using json = nlohmann::json;

namespace {

// This is 2^53 - 1; beyond it a double can no longer tell all neighbouring whole numbers apart.
constexpr std::int64_t MaxSafeInteger = 9007199254740991; // what the server keeps exactly

// The callback runs while the text is being parsed, so a deeply nested body is refused before the
// whole of it is built. Returning true keeps the value. Malformed text throws from json::parse
// itself.
json Parse(const std::string& body) {
    return json::parse(body, [](int depth, json::parse_event_t, json&) {
        if (depth > ServicesApi::MaxJsonDepth) {
            throw std::runtime_error("the answer is nested too deeply");
        }
        return true;
    });
}

// The reference points into `object`, so the parsed document must outlive it. A member that is
// present but null is returned, not refused; ReadOpened relies on that.
const json& Member(const json& object, const char* name) {
    if (!object.is_object() || !object.contains(name)) {
        throw std::runtime_error(std::string("the answer has no \"") + name + "\"");
    }
    return object.at(name);
}

// Passes the text through CleanText with a byte limit where Id would refuse it. An empty text is
// not an error here, so a caller that needs content checks for it, as ReadTransferCode does.
std::string Text(const json& object, const char* name, std::size_t maxBytes) {
    const json& value = Member(object, name);
    if (!value.is_string()) {
        throw std::runtime_error(std::string("\"") + name + "\" is not a text");
    }
    return CloudFolderFormat::CleanText(value.get<std::string>(), maxBytes);
}

// Ids and secrets are used as they are: a cut or cleaned one would be a different one.
std::string Id(const json& object, const char* name) {
    const json& value = Member(object, name);
    if (!value.is_string()) {
        throw std::runtime_error(std::string("\"") + name + "\" is not a text");
    }
    const auto& text = value.get_ref<const std::string&>();
    // These are the characters a URL leaves unescaped: "a-1" passes, while "a/b", "a b" and an
    // empty text throw.
    const bool plain =
        !text.empty() && text.size() <= ServicesApi::MaxIdBytes && std::all_of(text.begin(), text.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
                   c == '.' || c == '~';
        });
    if (!plain) {
        throw std::runtime_error(std::string("\"") + name + "\" is not an id");
    }
    return text;
}

std::int64_t Integer(const json& object, const char* name) {
    const json& value = Member(object, name);
    // A number written with a fraction, even 5.0, is parsed as floating point and refused here.
    if (!value.is_number_integer()) {
        throw std::runtime_error(std::string("\"") + name + "\" is not a whole number");
    }
    const auto number = value.get<std::int64_t>();
    // The negative check also catches unsigned values too large for int64: 18446744073709551615
    // arrives as -1.
    if (number < 0 || number > MaxSafeInteger) {
        throw std::runtime_error(std::string("\"") + name + "\" is out of range");
    }
    return number;
}

GameServicesClient::ScoreEntry ReadEntry(const json& item) {
    GameServicesClient::ScoreEntry entry;
    entry.userId = Id(item, "accountId");
    entry.userName = Text(item, "displayName", ServicesApi::MaxNameBytes);
    entry.value = Integer(item, "score");
    entry.formattedValue = std::to_string(entry.value);
    const std::int64_t rank = Integer(item, "rank");
    // Integer lets through values far beyond the range of int, so the bound must come before the
    // cast.
    if (rank < 1 || rank > 1'000'000'000) {
        throw std::runtime_error("\"rank\" is out of range");
    }
    entry.rank = static_cast<int>(rank);
    return entry;
}

ServicesApi::Version ReadVersion(const json& item) {
    ServicesApi::Version version;
    version.versionId = Id(item, "versionId");
    version.description = Text(item, "description", CloudFolderFormat::MaxStoredTextBytes);
    version.playedTimeMs = Integer(item, "playedTimeMs");
    version.savedAt = Integer(item, "savedAt");
    const json& data = Member(item, "data");
    // Base64 turns 3 bytes into 4 characters, and the + 1 makes room for a last partial group: a
    // limit of 10 bytes would allow (10 / 3 + 1) * 4 = 16 characters, just what 10 bytes need.
    // Checking the length first avoids decoding an oversized text.
    if (!data.is_string() || data.get_ref<const std::string&>().size() > (ServicesApi::MaxSavedGameBytes / 3 + 1) * 4) {
        throw std::runtime_error("\"data\" is not a saved game");
    }
    version.data = CloudFolderFormat::Base64Decode(data.get_ref<const std::string&>());
    return version;
}

} // namespace

ServicesApi::Account ServicesApi::ReadAccount(const std::string& body) {
    const json value = Parse(body);
    Account account;
    account.accountId = Id(value, "accountId");
    account.deviceId = Id(value, "deviceId");
    account.deviceSecret = Id(value, "deviceSecret");
    account.displayName = Text(value, "displayName", MaxNameBytes);
    return account;
}

ServicesApi::Session ServicesApi::ReadSession(const std::string& body) {
    const json value = Parse(body);
    Session session;
    const json& token = Member(value, "token");
    // A token may hold characters that Id refuses, such as "+" or "=", so it has its own rule: not
    // empty, at most 1024 bytes, no blanks or line breaks.
    if (!token.is_string() || token.get_ref<const std::string&>().empty() ||
        token.get_ref<const std::string&>().size() > 1024 ||
        token.get_ref<const std::string&>().find_first_of(" \t\r\n") != std::string::npos) {
        throw std::runtime_error("\"token\" is not a token");
    }
    session.token = token.get<std::string>();
    session.expiresAt = Integer(value, "expiresAt");
    session.accountId = Id(value, "accountId");
    session.displayName = Text(value, "displayName", MaxNameBytes);
    return session;
}

ServicesApi::Page ServicesApi::ReadPage(const std::string& body) {
    const json value = Parse(body);
    if (!value.is_object()) {
        throw std::runtime_error("the answer is not an object");
    }
    Page page;
    // All three members are optional; an absent one leaves the default in `page`.
    if (value.contains("entries")) {
        const json& entries = value.at("entries");
        if (!entries.is_array()) {
            throw std::runtime_error("\"entries\" is not a list");
        }
        for (const json& item : entries) {
            // Entries past the limit are dropped unread, while a bad entry before it fails the
            // whole page.
            if (page.entries.size() == MaxEntries) {
                break;
            }
            page.entries.push_back(ReadEntry(item));
        }
    }
    if (value.contains("me") && !value.at("me").is_null()) {
        page.me = ReadEntry(value.at("me"));
    }
    if (value.contains("total")) {
        page.total = Integer(value, "total");
    }
    return page;
}

ServicesApi::Opened ServicesApi::ReadOpened(const std::string& body) {
    const json value = Parse(body);
    Opened opened;
    const json& version = Member(value, "version");
    // Null means there is no version to hand over; a missing member has already thrown in Member,
    // so a damaged answer is not taken for an empty game.
    if (!version.is_null()) {
        opened.version = ReadVersion(version);
    }
    if (value.contains("resolved")) {
        const json& resolved = value.at("resolved");
        // Too long a list is refused, not cut as in ReadPage, so no id gets lost unnoticed.
        if (!resolved.is_array() || resolved.size() > MaxResolved) {
            throw std::runtime_error("\"resolved\" is not a short list");
        }
        for (const json& id : resolved) {
            if (!id.is_string()) {
                throw std::runtime_error("\"resolved\" holds a value that is not an id");
            }
            // Id reads a named member, so the bare string is wrapped in a small object to pass the
            // same check.
            opened.resolved.push_back(Id(json{{"id", id}}, "id"));
        }
    }
    return opened;
}

ServicesApi::TransferCode ServicesApi::ReadTransferCode(const std::string& body) {
    const json value = Parse(body);
    TransferCode code;
    code.code = Text(value, "code", 32);
    if (code.code.empty()) {
        throw std::runtime_error("\"code\" is empty");
    }
    code.expiresAt = Integer(value, "expiresAt");
    return code;
}

std::string ServicesApi::ReadDisplayName(const std::string& body) {
    return Text(Parse(body), "displayName", MaxNameBytes);
}

// Used on answers that may not be JSON at all, so parse errors and the depth error both end as an
// empty code.
std::string ServicesApi::ErrorCode(const std::string& body) {
    try {
        const json value = Parse(body);
        if (value.is_object() && value.contains("error") && value.at("error").is_string()) {
            return CloudFolderFormat::CleanText(value.at("error").get<std::string>(), 64);
        }
    } catch (const std::exception&) {
        // not JSON: no code
    }
    return {};
}

std::string ServicesApi::NewAccountBody(const std::string& displayName, const std::string& deviceName) {
    // Starts as an object because a default json value is null: with both names empty the body is
    // "{}".
    json body = json::object();
    if (!displayName.empty()) {
        body["displayName"] = displayName;
    }
    if (!deviceName.empty()) {
        body["deviceName"] = deviceName;
    }
    // With the default handler dump throws on invalid UTF-8; `replace` writes a replacement
    // character instead, so an odd name cannot stop the request.
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string ServicesApi::SessionBody(const Account& account) {
    return json{{"deviceId", account.deviceId}, {"deviceSecret", account.deviceSecret}}.dump();
}

std::string ServicesApi::ScoreBody(std::int64_t score, const std::optional<std::string>& replay) {
    json body{{"score", score}};
    // Replay bytes need not be valid UTF-8, hence Base64. Without a replay the member is left out.
    if (replay) {
        body["replay"] = CloudFolderFormat::Base64Encode(
            std::span(reinterpret_cast<const std::uint8_t*>(replay->data()), replay->size()));
    }
    return body.dump();
}

std::string ServicesApi::OpenBody(GameServicesClient::ConflictResolution resolution) {
    using Resolution = GameServicesClient::ConflictResolution;
    // Any resolution other than the two named here falls through to "original".
    const char* policy = resolution == Resolution::UseLongestPlaytime     ? "longest_played"
                         : resolution == Resolution::UseMostRecentlySaved ? "most_recent"
                                                                          : "original";
    return json{{"policy", policy}}.dump();
}

std::string ServicesApi::CommitBody(const std::string& description, std::int64_t playedTimeMs,
                                    std::span<const std::uint8_t> data, const std::vector<std::string>& replaces) {
    json body{{"description", description},
              {"playedTimeMs", std::clamp<std::int64_t>(playedTimeMs, 0, MaxSafeInteger)},
              {"data", CloudFolderFormat::Base64Encode(data)},
              {"replaces", replaces}};
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string ServicesApi::DisplayNameBody(const std::string& displayName) {
    return json{{"displayName", displayName}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string ServicesApi::RedeemBody(const std::string& code, const std::string& deviceName) {
    json body{{"code", code}};
    if (!deviceName.empty()) {
        body["deviceName"] = deviceName;
    }
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool ServicesApi::IsPlainName(const std::string& name, std::size_t maxLength) {
    // The empty check must precede front(). Refusing a leading dot rules out "." and "..";
    // "save.1" passes, ".save" does not.
    if (name.empty() || name.size() > maxLength || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

std::string ServicesApi::BaseUrl(const std::string& url) {
    std::string base = url;
    // Removes every trailing slash, so "host/api//" becomes "host/api"; a text of slashes alone
    // ends up empty, which the first condition handles.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}
