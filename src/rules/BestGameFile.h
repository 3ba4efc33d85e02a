#pragma once
// The replay of the device's best game, kept beside the saves ("ZooDropBest.replay") so that the
// best score can be reported with the game that made it, also after later games replaced the game
// log. Taken from the game log when its game reaches the best score; the file is replaced
// atomically and is outside input when read (a damaged or foreign file reads as none).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class BestGameFile {
public:
    static constexpr std::string_view FileName = "/ZooDropBest.replay";
    static constexpr std::size_t MaxBytes = std::size_t{64} * 1024;

    // `saveDirectory`: the folder of the save files and the game log; `log`: one line per failure
    // (empty: none).
    explicit BestGameFile(std::string saveDirectory, std::function<void(const std::string&)> log = {});

    // Keeps the game of the game log when its moves reach `bestScore` (the device's best) and the
    // kept game scored less. True when the file was written.
    bool KeepFromGameLog(double bestScore) const;
    // The kept replay's text when its game scored `score`, else nothing.
    std::optional<std::string> ReplayFor(std::int64_t score) const;

    std::string Path() const { return directory_ + std::string(FileName); }

private:
    std::optional<double> KeptScore() const;
    void Log(const std::string& line) const;

    std::string directory_;
    std::function<void(const std::string&)> log_;
};
