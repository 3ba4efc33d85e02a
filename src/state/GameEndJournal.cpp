#include "state/GameEndJournal.h"

#include "platform/io/Files.h"
#include "state/SaveFiles.h"

#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace {

std::atomic<bool> recovered{false};

template <class T> std::optional<T> ReadIfStored(const SaveFiles::Result<T>& read, const char* what) {
    if (read.outcome == SaveFiles::Outcome::Failed) {
        throw std::runtime_error(std::string("the stored end of a game has an unreadable ") + what + ": " +
                                 read.message);
    }
    return read.value;
}

} // namespace

GameEndJournal::GameEndJournal(std::string dataDirectory, bool sync)
    : directory_(std::move(dataDirectory)), sync_(sync) {}

void GameEndJournal::Commit(const ClsData::GamePlayInfoS& totals,
                            const std::optional<std::vector<ClsData::GameRankInfo>>& ranking) const {
    // A folder left over is an end of this process that failed after its commit: its outcome is
    // in memory, and so in `totals` and `ranking`, so this end replaces it.
    for (const std::string_view name : {PendingFolder, CommittedFolder, CopyingFolder}) {
        std::filesystem::remove_all(Folder(name));
    }
    const std::string pending = Folder(PendingFolder);
    Files::CreateDirectories(pending);
    const SaveFiles outcome(pending, sync_);
    outcome.WriteGamePlayTotal(totals);
    if (ranking) {
        outcome.WriteRank(*ranking);
    }
    Files::RenameDurably(pending, Folder(CommittedFolder), sync_);
}

GameEndJournal::Outcome GameEndJournal::Finish() const {
    const std::string committed = Folder(CommittedFolder);
    const std::string copying = Folder(CopyingFolder);
    if (Files::ExistsOrThrow(committed)) {
        SaveFiles(directory_, sync_).DeleteGamePlayInfo();
        Files::RenameDurably(committed, copying, sync_);
    }
    std::filesystem::remove_all(Folder(PendingFolder)); // an end that never committed
    if (!Files::ExistsOrThrow(copying)) {
        return {};
    }
    const SaveFiles stored(copying, sync_);
    Outcome outcome;
    try {
        outcome.totals = ReadIfStored(stored.ReadGamePlayTotal(), "totals record");
        outcome.ranking = ReadIfStored(stored.ReadRank(), "ranking");
    } catch (...) {
        std::filesystem::remove_all(copying); // it would fail at every start
        throw;
    }
    const SaveFiles files(directory_, sync_);
    if (outcome.totals) {
        files.WriteGamePlayTotal(*outcome.totals);
    }
    if (outcome.ranking) {
        files.WriteRank(*outcome.ranking);
    }
    std::filesystem::remove_all(copying);
    return outcome;
}

GameEndJournal::Outcome GameEndJournal::RecoverOnce() const {
    if (recovered.exchange(true)) {
        return {};
    }
    return Finish();
}

void GameEndJournal::AllowRecoveryAgainForTests() { recovered = false; }
