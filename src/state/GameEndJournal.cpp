#include "state/GameEndJournal.h"

#include "platform/io/Files.h"
#include "state/SaveFiles.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace {

// Shared by all journal objects of the process, so the first RecoverOnce on any of them uses it
// up.
std::atomic<bool> recovered{false};

// Only a failed read throws; a record that was never stored is no error, since a game may end
// without a ranking change.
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

void GameEndJournal::Commit(const GamePlayInfoS& totals,
                            const std::optional<std::vector<GameRankInfo>>& ranking) const {
    const std::string pending = Folder(PendingFolder);
    std::filesystem::remove_all(pending); // an end that never committed
    Files::CreateDirectories(pending);
    const SaveFiles outcome(pending, sync_);
    outcome.WriteGamePlayTotal(totals);
    if (ranking) {
        outcome.WriteRank(*ranking);
    }
    // An unfinished earlier end is in `totals` and `ranking` (TakeLeftoverInto): this end
    // replaces it. One that was being copied stays until this end is committed (Finish drops
    // it then), so that a kill between the two steps loses neither.
    std::filesystem::remove_all(Folder(CommittedFolder));
    Files::RenameDurably(pending, Folder(CommittedFolder), sync_);
    std::filesystem::remove_all(Folder(CopyingFolder));
}

GameEndJournal::Outcome GameEndJournal::Leftover() const {
    for (const std::string_view name : {CommittedFolder, CopyingFolder}) {
        if (Files::ExistsOrThrow(Folder(name))) {
            const SaveFiles stored(Folder(name), sync_);
            return {ReadIfStored(stored.ReadGamePlayTotal(), "totals record"),
                    ReadIfStored(stored.ReadRank(), "ranking")};
        }
    }
    return {};
}

void GameEndJournal::TakeLeftoverInto(const Outcome& leftover, GamePlayInfoS& totals,
                                      std::vector<GameRankInfo>& ranking) {
    if (leftover.totals) {
        GamePlayInfoS merged = *leftover.totals;
        for (int item = 1; item <= GamePlayInfoS::ItemKinds; ++item) {
            ItemUse(merged, item) = ItemUse(totals, item);
        }
        totals = std::move(merged);
    }
    if (!leftover.ranking) {
        return;
    }
    std::vector<GameRankInfo> merged = *leftover.ranking;
    std::int64_t latest = 0;
    for (const GameRankInfo& row : merged) {
        latest = std::max(latest, row.WDate.ticks);
    }
    for (const GameRankInfo& row : ranking) {
        if (!row.CurrPlay || row.Score <= 0 || row.WDate.ticks <= latest) {
            continue; // a row the leftover end already holds, or an older state of one of its games
        }
        const auto place =
            std::find_if(merged.begin(), merged.end(), [&row](const GameRankInfo& r) { return r.Score < row.Score; });
        if (place == merged.end()) {
            continue; // below every row
        }
        merged.insert(place, row);
        merged.pop_back();
    }
    ranking = std::move(merged);
}

GameEndJournal::Outcome GameEndJournal::Finish() const {
    const std::string committed = Folder(CommittedFolder);
    const std::string copying = Folder(CopyingFolder);
    if (Files::ExistsOrThrow(committed)) {
        std::filesystem::remove_all(copying); // an earlier end that the committed one carries on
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
    // The flag is set before Finish runs, so a recovery that throws is not tried again by a later
    // RecoverOnce.
    if (recovered.exchange(true)) {
        return {};
    }
    return Finish();
}

void GameEndJournal::AllowRecoveryAgainForTests() { recovered = false; }
