#include "online/CloudSync.h"

#include "items/ClsItemText.h"
#include "online/ClientReply.h"
#include "online/CloudEntries.h"
#include "online/GameGoogleManager.h"
#include "platform/io/Files.h"
#include "platform/time/LocalDateTime.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/Guard.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

using Status = GameServicesClient::SavedGameStatus;
using SavedGame = GameServicesClient::SavedGame;
using OpenReply = ClientReply<Status, SavedGame>;

GameServicesClient& Client() { return GameGoogleManager::Services(); }

// Asks the client to open `name`; false when the request itself fails (that writes no line:
// the operation simply ends with its error outcome).
bool Open(const std::string& name, const OpenReply& reply) {
    try {
        Client().OpenWithAutomaticConflictResolution(name, GameServicesClient::DataSource::ReadCacheOrNetwork,
                                                     GameServicesClient::ConflictResolution::UseLongestPlaytime,
                                                     reply.Callback());
        return true;
    } catch (...) {
        return false;
    }
}

GameServicesClient::MetadataUpdate SaveMetadata() {
    const DateTime now = LocalDateTime::Now();
    GameServicesClient::MetadataUpdate update;
    update.playedTime = std::chrono::milliseconds(LocalDateTime::TimeOfDay(now) / (DateTime::TicksPerSecond / 1000));
    update.description = "Saved game at " + LocalDateTime::Format(now, LocalDateTime::GeneralPattern);
    return update;
}

} // namespace

bool CloudSync::LocalFileExists(const GameState& gameState, const std::string& name) {
    bool exists = false;
    Guarded("CloudSave::FileCheck=",
            [&] { exists = Files::Exists(gameState.G_RootPAthpersistentDataPath + "/" + name); });
    return exists;
}

Sequence CloudSync::Save(std::shared_ptr<Report> report, std::reference_wrapper<GameState> game) {
    const GameState& gameState = game.get();
    report->outcome = CloudOutcome::Failed;
    for (const CloudEntries::Entry& entry : CloudEntries::All()) {
        if (entry.onlyWithLocalFile && !LocalFileExists(gameState, entry.name)) {
            continue;
        }
        report->stoppedAt = entry.name;
        OpenReply opened;
        if (!Open(entry.name, opened)) {
            co_return;
        }
        while (!opened.Arrived()) {
            co_await WaitFrame();
        }
        if (opened.Get<0>() != Status::Success) {
            co_return;
        }
        std::vector<std::uint8_t> bytes;
        const bool written = Guarded("CloudSave::OnSavedGameOpenedToSave=", [&] {
            const std::string json = entry.write(gameState);
            bytes.assign(json.begin(), json.end());
        });
        if (!written) {
            co_return;
        }
        ClientReply<Status, SavedGame> committed;
        const bool sent = Guarded("CloudSave::SaveGame=", [&] {
            Client().CommitUpdate(opened.Get<1>(), SaveMetadata(), std::move(bytes), committed.Callback());
        });
        if (!sent) {
            co_return;
        }
        while (!committed.Arrived()) {
            co_await WaitFrame();
        }
        if (committed.Get<0>() != Status::Success) {
            co_return;
        }
        ++report->entriesDone;
    }
    report->stoppedAt.clear();
    report->outcome = CloudOutcome::Succeeded;
}

Sequence CloudSync::Load(std::shared_ptr<Report> report, std::reference_wrapper<GameState> game) {
    report->outcome = CloudOutcome::Failed;
    std::vector<std::function<void(GameState&)>> replacements; // applied only once every entry was read
    for (const CloudEntries::Entry& entry : CloudEntries::All()) {
        report->stoppedAt = entry.name;
        OpenReply opened;
        if (!Open(entry.name, opened)) {
            co_return;
        }
        while (!opened.Arrived()) {
            co_await WaitFrame();
        }
        if (opened.Get<0>() != Status::Success) {
            // The player may have been signed out: the id line says so.
            Guarded("CloudSave::OnSavedGameOpenedToRead Error=", [] { ClsItemText::instance->SetUseridText(); });
            co_return;
        }
        ClientReply<Status, std::vector<std::uint8_t>> read;
        const bool asked = Guarded("CloudSave::LoadGameData Error=",
                                   [&] { Client().ReadBinaryData(opened.Get<1>(), read.Callback()); });
        if (!asked) {
            co_return;
        }
        while (!read.Arrived()) {
            co_await WaitFrame();
        }
        if (read.Get<0>() != Status::Success) {
            co_return;
        }
        const std::vector<std::uint8_t>& data = read.Get<1>();
        const bool checked = Guarded(CloudEntries::LoadPrefix, [&] {
            if (!data.empty()) {
                replacements.push_back(entry.read(std::string(data.begin(), data.end())));
            }
        });
        if (!checked) {
            co_return;
        }
        ++report->entriesDone;
    }
    for (const std::function<void(GameState&)>& replace : replacements) {
        replace(game.get());
    }
    ClsGameCom::FilePlaySettingSave(game.get());
    ClsGameCom::FileGamePlayTotalSave(game.get());
    ClsGameCom::FileRankSave(game.get());
    report->stoppedAt.clear();
    report->outcome = CloudOutcome::Succeeded;
}
