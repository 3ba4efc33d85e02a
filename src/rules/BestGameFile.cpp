/*
 * Plays the logged game again from its seed and moves and writes the encoded result only if its
 * score reaches the caller's best, is above zero and beats the kept one. KeptScore and ReplayFor
 * both go through ReadReplay and read the file anew on each call, so no score is held in memory
 * between calls. Failures come back as false or as no value.
 */
#include "rules/BestGameFile.h"

#include "platform/io/Files.h"
#include "rules/Replay.h"
#include "state/SaveFiles.h"

#include <exception>
#include <filesystem>
#include <span>

namespace {

// A missing file gives no value and leaves `problem` empty, while one that is too large or throws
// fills it; ReplayFor logs only the second case.
std::optional<Replay> ReadReplay(const std::string& path, std::string& text, std::string& problem) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    try {
        // The limit passed is one above MaxBytes, so the check below can tell a file of exactly
        // 65536 bytes, which is accepted, from a longer one.
        const std::vector<std::uint8_t> bytes = Files::ReadAll(path, BestGameFile::MaxBytes + 1);
        if (bytes.size() > BestGameFile::MaxBytes) {
            problem = "the file is larger than " + std::to_string(BestGameFile::MaxBytes) + " bytes";
            return std::nullopt;
        }
        text.assign(bytes.begin(), bytes.end());
        return Replay::Decode(text);
    } catch (const std::exception& e) {
        problem = e.what();
        return std::nullopt;
    }
}

} // namespace

BestGameFile::BestGameFile(std::string saveDirectory, std::function<void(const std::string&)> log)
    : directory_(std::move(saveDirectory)), log_(std::move(log)) {}

void BestGameFile::Log(const std::string& line) const {
    if (log_) {
        log_(line);
    }
}

std::optional<double> BestGameFile::KeptScore() const {
    std::string text;
    std::string problem;
    const auto kept = ReadReplay(Path(), text, problem);
    if (!kept) {
        return std::nullopt;
    }
    return kept->score;
}

bool BestGameFile::KeepFromGameLog(double bestScore) const {
    try {
        const SaveFiles files(directory_);
        const auto log = files.ReadGameLog();
        if (log.outcome != SaveFiles::Outcome::Loaded || !log.value) {
            return false;
        }
        // Played again rather than trusted: a log of forced animals or of another state of the
        // game gives another score and is not kept.
        const Replay replay = Replay::Record(log.value->seed, log.value->moves);
        if (replay.score < bestScore || replay.score <= 0 || !Replay::Verify(replay).follows) {
            return false;
        }
        // On an equal score the older file stays. A kept file that cannot be read counts as none
        // and is replaced.
        if (const auto kept = KeptScore(); kept && *kept >= replay.score) {
            return false;
        }
        const std::string text = Replay::Encode(replay);
        // ReadReplay would refuse a longer text, so it is not written.
        if (text.size() > MaxBytes) {
            return false;
        }
        Files::WriteAtomically(Path(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return true;
    } catch (const std::exception& e) {
        Log(std::string("BestGameFile::KeepFromGameLog Error=") + e.what());
        return false;
    }
}

std::optional<std::string> BestGameFile::ReplayFor(std::int64_t score) const {
    std::string text;
    std::string problem;
    const auto kept = ReadReplay(Path(), text, problem);
    if (!kept) {
        if (!problem.empty()) {
            Log("BestGameFile::ReplayFor Error=" + problem);
        }
        return std::nullopt;
    }
    if (kept->score != static_cast<double>(score)) {
        return std::nullopt;
    }
    // The text goes out as it stood in the file, not encoded again.
    return text;
}
