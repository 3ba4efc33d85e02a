#include "online/CloudEntries.h"

#include "online/CloudPayload.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/SaveFiles.h"
#include "state/StoredRecordBounds.h"

#include <string_view>
#include <utility>

namespace {

// A save file's name in the data directory without the leading slash.
std::string_view NameOf(std::string_view file) { return file.substr(1); }

std::array<std::string, 12> MakeNames() {
    std::array<std::string, 12> names{std::string(NameOf(SaveFiles::PlaySettingFile)),
                                      std::string(NameOf(SaveFiles::GamePlayTotalFile))};
    const std::string_view ranking = NameOf(SaveFiles::RankFile);
    const std::size_t extension = ranking.rfind('.');
    for (std::size_t row = 1; row <= 10; ++row) {
        const std::string number = (row < 10 ? "0" : "") + std::to_string(row);
        names.at(row + 1) = std::string(ranking.substr(0, extension)) + number + std::string(ranking.substr(extension));
    }
    return names;
}

std::vector<CloudEntries::Entry> MakeEntries() {
    const auto& names = CloudEntries::Names();
    std::vector<CloudEntries::Entry> entries;
    entries.push_back({names[0], true,
                       [](const GameState& gameState) { return CloudPayload::Write(gameState.PlaySetting); },
                       [](const std::string& json) -> std::function<void(GameState&)> {
                           return [record = CloudPayload::ReadPlaySetting(json)](GameState& gameState) {
                               gameState.PlaySetting = record;
                           };
                       }});
    entries.push_back({names[1], true,
                       [](const GameState& gameState) { return CloudPayload::Write(gameState.GamePlayTotal); },
                       [](const std::string& json) -> std::function<void(GameState&)> {
                           GamePlayInfoS totals = CloudPayload::ReadGamePlayInfo(json);
                           std::string bounded = StoredRecordBounds::BoundTotals(totals);
                           return [totals = std::move(totals), bounded = std::move(bounded)](GameState& gameState) {
                               LogCorrection(CloudEntries::LoadPrefix, bounded);
                               gameState.GamePlayTotal = totals;
                           };
                       }});
    for (std::size_t row = 0; row < 10; ++row) {
        entries.push_back(
            {names[2 + row], false,
             [row](const GameState& gameState) { return CloudPayload::Write(gameState.GameRankCurr.at(row)); },
             [row](const std::string& json) -> std::function<void(GameState&)> {
                 GameRankInfo read = CloudPayload::ReadRankInfo(json);
                 std::string bounded = StoredRecordBounds::BoundRankRow(read);
                 return [row, read, bounded = std::move(bounded)](GameState& gameState) {
                     LogCorrection(CloudEntries::LoadPrefix, bounded);
                     if (gameState.GameRankCurr.size() <= row) {
                         gameState.GameRankCurr.resize(row + 1);
                     }
                     gameState.GameRankCurr[row] = read;
                 };
             }});
    }
    return entries;
}

} // namespace

const std::array<std::string, 12>& CloudEntries::Names() {
    static const std::array<std::string, 12> names = MakeNames();
    return names;
}

const std::vector<CloudEntries::Entry>& CloudEntries::All() {
    static const std::vector<Entry> entries = MakeEntries();
    return entries;
}
