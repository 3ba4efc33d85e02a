#pragma once
// What HttpGameServices keeps on the device, per server, in "<data directory>/Services/<server>/":
// the device's account ("account.json", its secret included, readable by its owner only) and the
// scores reported but not yet taken by the server ("outbox.json"), so that a score reported while
// offline is sent on a later run too. Each file is replaced atomically. The files are outside
// input: a damaged one gives one log line, is kept beside as ".bad", and reads as missing.

#include "online/ServicesApi.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ServicesStore {
public:
    struct PendingScore {
        std::string leaderboardId;
        std::int64_t score = 0;
    };
    static constexpr std::size_t MaxPendingScores = 64;

    // `dataDirectory` is the game's data folder; `server` the base address the files belong to.
    ServicesStore(const std::string& dataDirectory, const std::string& server,
                  std::function<void(const std::string&)> log);

    std::optional<ServicesApi::Account> LoadAccount() const;
    // Throws when the file cannot be written (the account is then not kept).
    void SaveAccount(const ServicesApi::Account& account) const;
    void ForgetAccount() const;

    std::vector<PendingScore> LoadOutbox() const;
    // Throws when the file cannot be written.
    void SaveOutbox(const std::vector<PendingScore>& scores) const;

    const std::string& Folder() const { return folder_; }
    std::string AccountFile() const { return folder_ + "/account.json"; }
    std::string OutboxFile() const { return folder_ + "/outbox.json"; }

private:
    void SetAside(const std::string& path, const std::string& why) const;

    std::string folder_;
    std::function<void(const std::string&)> log_;
};
