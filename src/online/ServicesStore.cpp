/*
 * Keeps one server's account and its unsent scores as JSON files in a folder derived from that
 * server's address. The loaders check what they read, and on a failure they set the file aside and
 * return an empty result instead of throwing. The savers create the folder first and let write
 * errors reach the caller.
 */
#include "online/ServicesStore.h"

#include "online/LocalGameServices.h"
#include "platform/io/Files.h"

#include <nlohmann/json.hpp>

#include <span>
#include <stdexcept>
#include <system_error>

using json = nlohmann::json;

namespace {

constexpr std::size_t MaxFileBytes = std::size_t{64} * 1024;

// Reads at most MaxFileBytes and throws from the parser callback as soon as the nesting passes
// MaxJsonDepth, so a deep file is refused during the parse. Returning true keeps the parsed value.
json ReadJson(const std::string& path) {
    const std::vector<std::uint8_t> bytes = Files::ReadAll(path, MaxFileBytes);
    return json::parse(bytes.begin(), bytes.end(), [](int depth, json::parse_event_t, json&) {
        if (depth > ServicesApi::MaxJsonDepth) {
            throw std::runtime_error("nested too deeply");
        }
        return true;
    });
}

// Only a view: `text` has to outlive the span. The temporaries passed by the savers live until the
// write call has returned.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

ServicesStore::ServicesStore(const std::string& dataDirectory, const std::string& server,
                             std::function<void(const std::string&)> log)
    : folder_(dataDirectory + "/Services/" + LocalGameServices::SafeId(ServicesApi::BaseUrl(server))),
      log_(std::move(log)) {}

// A failed rename is swallowed, so the loaders can call this from their catch blocks and still
// return normally.
void ServicesStore::SetAside(const std::string& path, const std::string& why) const {
    if (log_) {
        log_("ServicesStore Error=" + path + " is damaged (" + why + "); kept as " + path + ".bad");
    }
    try {
        Files::RenameDurably(path, path + ".bad", true);
    } catch (const std::exception&) {
        // the next write replaces it anyway
    }
}

std::optional<ServicesApi::Account> ServicesStore::LoadAccount() const {
    const std::string path = AccountFile();
    try {
        if (!Files::ExistsOrThrow(path)) {
            return std::nullopt;
        }
        const std::vector<std::uint8_t> bytes = Files::ReadAll(path, MaxFileBytes);
        // The same reader takes the server's answer, so the keys SaveAccount writes have to stay
        // the ones ReadAccount looks for.
        return ServicesApi::ReadAccount(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception& e) {
        SetAside(path, e.what());
        return std::nullopt;
    }
}

void ServicesStore::SaveAccount(const ServicesApi::Account& account) const {
    Files::CreateDirectories(folder_);
    const json value{{"accountId", account.accountId},
                     {"deviceId", account.deviceId},
                     {"deviceSecret", account.deviceSecret},
                     {"displayName", account.displayName}};
    // The replace handler puts a substitute character where a text is not valid UTF-8; the default
    // handler would throw and the account would not be saved.
    Files::WritePrivateAtomically(AccountFile(), Bytes(value.dump(1, '\t', false, json::error_handler_t::replace)));
}

void ServicesStore::ForgetAccount() const {
    try {
        Files::Remove(AccountFile());
    } catch (const std::exception& e) {
        if (log_) {
            log_(std::string("ServicesStore Error=") + e.what());
        }
    }
}

std::vector<ServicesStore::PendingScore> ServicesStore::LoadOutbox() const {
    std::vector<PendingScore> scores;
    const std::string path = OutboxFile();
    try {
        if (!Files::ExistsOrThrow(path)) {
            return scores;
        }
        const json value = ReadJson(path);
        const json& list = value.at("scores");
        if (!list.is_array()) {
            throw std::runtime_error("\"scores\" is not a list");
        }
        for (const json& item : list) {
            PendingScore pending;
            pending.leaderboardId = item.at("leaderboardId").get<std::string>();
            pending.score = item.at("score").get<std::int64_t>();
            // One bad entry rejects the whole file, not just itself.
            if (!ServicesApi::IsPlainName(pending.leaderboardId, 64) || pending.score < 0) {
                throw std::runtime_error("an entry is not a score");
            }
            // Entries past the limit are still checked but not kept: of 70 valid scores, the first
            // 64 are returned.
            if (scores.size() < MaxPendingScores) {
                scores.push_back(std::move(pending));
            }
        }
    } catch (const std::exception& e) {
        SetAside(path, e.what());
        // Entries read before the bad one are dropped too, so the caller never gets part of a
        // damaged list.
        scores.clear();
    }
    return scores;
}

void ServicesStore::SaveOutbox(const std::vector<PendingScore>& scores) const {
    // An empty list creates no folder or file, but it does overwrite an existing file; otherwise
    // scores already removed from the list would return at the next load.
    if (scores.empty() && !Files::Exists(OutboxFile())) {
        return;
    }
    Files::CreateDirectories(folder_);
    json list = json::array();
    for (const PendingScore& pending : scores) {
        list.push_back({{"leaderboardId", pending.leaderboardId}, {"score", pending.score}});
    }
    Files::WriteAtomically(OutboxFile(), Bytes(json{{"scores", list}}.dump(1, '\t')));
}
