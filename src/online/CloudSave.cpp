#include "online/CloudSave.h"

#include "items/ClsItemText.h"
#include "online/CloudPayload.h"
#include "online/GameGoogleManager.h"
#include "platform/engine/Image.h"
#include "platform/io/FileWriteQueue.h"
#include "platform/io/Files.h"
#include "platform/time/LocalDateTime.h"
#include "state/ClsData.h"
#include "state/ClsGameCom.h"
#include "state/Guard.h"
#include "state/SaveFiles.h"
#include "state/StoredRecordBounds.h"

#include <stdexcept>
#include <string_view>

namespace {

constexpr std::string_view LoadPrefix = "CloudSave::OnSavedGameDataRead Error=";

using Status = GameServicesClient::SavedGameStatus;

// The runs of blanks push the second sentence of each confirmation to the next line of the label.
constexpr CloudSave::PopupText Texts[] = {
    // SaveConfirm (20 blanks in Korean, 16 in English)
    {"Cloud Save",
     "현재 게임 자료를 클라우드에 저장하시겠습니까?"
     "                    "
     "저장하면 클라우드의 자료가 현재 게임 자료로 변경됩니다.",
     "Save the current game Data to the cloud?"
     "                "
     "When you save, the data in the cloud will change to the current game data."},
    // SaveRunning
    {"Cloud Saving", "클라우드에 자료를 저장중입니다.", "Saving Data to the cloud."},
    // SaveSucceeded: the save's outcomes carry the load's titles.
    {"Load Cloud OK", "클라우드에 자료를 저장 하였습니다.", "Saved the cloud data."},
    // SaveFailed
    {"Load Cloud Error", "클라우드에 자료를 저장하던중 오류가 발생했습니다.", "An error saving the Data in the cloud."},
    // LoadConfirm (19 blanks in Korean, 15 in English)
    {"Cloud Load",
     "클라우드의 게임 자료를 로드하시겠습니까?"
     "                   "
     "로드하면 현재 게임 자료가 클라우드의 자료로 변경됩니다.",
     "Load the game's data in the cloud?"
     "               "
     "Loaded, the current game data will change to the data in the cloud."},
    // LoadRunning: the title ends with a blank.
    {"Load Cloud ", "클라우드의 자료를 로드중입니다.", "Loading data from the cloud."},
    // LoadSucceeded
    {"Load Cloud OK", "클라우드의 자료를 로드하였습니다.", "Loaded the cloud's data."},
    // LoadFailed
    {"Load Cloud Error", "클라우드의 자료를 로드하던중 오류가 발생했습니다.", "An error loading data from the cloud."},
};

GameServicesClient& Client() { return GameGoogleManager::Services(); }

// A save file's name in the data directory without the leading slash.
std::string_view NameOf(std::string_view file) { return file.substr(1); }

std::array<std::string, 12> MakeEntryNames() {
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

} // namespace

const std::array<std::string, 12> CloudSave::EntryNames = MakeEntryNames();

const CloudSave::PopupText& CloudSave::TextFor(Moment moment) { return Texts[static_cast<int>(moment)]; }

void CloudSave::OnCreate() { ClaimInstance(instance); }

void CloudSave::Start() { ShowObject(PopUpCloud, false); }

void CloudSave::ShowObject(const Handle<SceneObject>& object, bool shown) { object->SetShown(shown); }

void CloudSave::ShowTexts(Moment moment) {
    const PopupText& text = TextFor(moment);
    txtTitle->text = text.title;
    txtMsg->text = ClsData::PlaySetting.LangSelect == 1 ? text.korean : text.english;
}

void CloudSave::ShowConfirmation(Moment moment) {
    if (CloseMenuPopups) {
        CloseMenuPopups();
    }
    ShowTexts(moment);
    // The mark of an earlier outcome sits where the loading indicator will show.
    if (moment == Moment::SaveConfirm) {
        SetSprCloudSaveMsgStart(false);
    } else {
        SetSprCloudLoadMsgStart(false);
    }
    BtnCloudClose->Owner().SetShown(true);
    BtnCloudOK->Owner().SetShown(true);
    ShowObject(PopUpCloud, true);
}

void CloudSave::SaveToCloudPopupShow() { ShowConfirmation(Moment::SaveConfirm); }

void CloudSave::LoadFromCloudPopupShow() { ShowConfirmation(Moment::LoadConfirm); }

void CloudSave::CloudStart() {
    if (ClsData::G_CloudFlagSub == 3 || ClsData::G_CloudFlagSub == 9) {
        ShowObject(PopUpCloud, false);
        return;
    }
    if (ClsData::G_CloudFlag == 1) {
        SaveToCloudStart();
    } else if (ClsData::G_CloudFlag == 2) {
        LoadFromCloudStart();
    }
}

void CloudSave::SaveToCloudPopupHide() {
    BtnCloudClose->Owner().SetShown(false);
    BtnCloudOK->Owner().SetShown(false);
    ShowObject(PopUpCloud, false);
}

void CloudSave::SaveToCloudStart() {
    if (!BeginCloudOperation(Moment::SaveRunning)) {
        return;
    }
    SetSprCloudSaveLoadingStart(true);
    SaveToCloud();
}

void CloudSave::LoadFromCloudStart() {
    if (!BeginCloudOperation(Moment::LoadRunning)) {
        return;
    }
    SetSprCloudLoadLoadingStart(true);
    LoadFromCloud();
}

// The common start of a save and a load: one operation at a time, and only when signed in
// (otherwise the sign-in is asked for and nothing starts).
bool CloudSave::BeginCloudOperation(Moment running) {
    if (Cloudflag) {
        return false;
    }
    Cloudflag = true;
    if (!CheckLogin()) {
        GameGoogleManager::instance->googleLogin();
        Cloudflag = false;
        return false;
    }
    // The operation checks and sends the files on the disk, and a load replaces them.
    FileWriteQueue::Game().Flush();
    CloudSaveData = FirstEntry;
    ShowTexts(running);
    BtnCloudClose->Owner().SetShown(false);
    BtnCloudOK->Owner().SetShown(false);
    return true;
}

void CloudSave::EndWithOutcome(Moment moment, std::int32_t cloudFlagSub) {
    Cloudflag = false;
    ClsData::G_CloudFlagSub = cloudFlagSub;
    ShowTexts(moment);
    BtnCloudClose->Owner().SetShown(true);
    BtnCloudOK->Owner().SetShown(true);
    ShowOutcomeMark(cloudFlagSub == 3);
    if (moment == Moment::SaveSucceeded || moment == Moment::SaveFailed) {
        SetSprCloudSaveLoadingStart(false);
        SetSprCloudSaveMsgStart(true);
    } else {
        SetSprCloudLoadLoadingStart(false);
        SetSprCloudLoadMsgStart(true);
    }
}

void CloudSave::ShowOutcomeMark(bool succeeded) {
    // The message indicator tells the two outcomes apart at a glance.
    if (SceneObject* mark = CloudLoadMsg.TryGet()) {
        if (auto* image = mark->GetComponent<Image>()) {
            image->picture = succeeded ? "check" : "cross";
        }
    }
}

void CloudSave::SaveToCloud() {
    for (;;) {
        if (CloudSaveData == StopWithError) {
            EndWithOutcome(Moment::SaveFailed, 9);
            return;
        }
        if (CloudSaveData >= AllEntriesDone) {
            EndWithOutcome(Moment::SaveSucceeded, 3);
            return;
        }
        const std::string name = GetFileName();
        if (!name.empty()) {
            OpenSavedGame(name, true);
            return;
        }
    }
}

void CloudSave::LoadFromCloud() {
    if (CloudSaveData == StopWithError) {
        EndWithOutcome(Moment::LoadFailed, 9);
        return;
    }
    if (CloudSaveData >= AllEntriesDone) {
        EndWithOutcome(Moment::LoadSucceeded, 3);
        ClsGameCom::FilePlaySettingSave();
        ClsGameCom::FileGamePlayTotalSave();
        ClsGameCom::FileRankSave();
        return;
    }
    OpenSavedGame(GetFileNameLoad(), false);
}

std::string CloudSave::GetFileName() {
    const std::int32_t entry = CloudSaveData++;
    if (entry < FirstEntry || entry >= AllEntriesDone) {
        return {};
    }
    const std::string& name = EntryNames.at(static_cast<std::size_t>(entry - 1));
    if (entry <= 2) {
        return FileCheck(name) ? name : std::string();
    }
    return name;
}

std::string CloudSave::GetFileNameLoad() {
    const std::int32_t entry = CloudSaveData++;
    if (entry < FirstEntry || entry >= AllEntriesDone) {
        return {};
    }
    return EntryNames.at(static_cast<std::size_t>(entry - 1));
}

bool CloudSave::FileCheck(const std::string& Fnm) {
    bool exists = false;
    Guarded("CloudSave::FileCheck=",
            [&] { exists = Files::Exists(ClsData::G_RootPAthpersistentDataPath + "/" + Fnm); });
    return exists;
}

bool CloudSave::CheckLogin() { return Client().IsAuthenticated(); }

void CloudSave::OpenSavedGame(const std::string& filename, bool bSave) {
    Handle<CloudSave> self = Self<CloudSave>();
    try {
        Client().OpenWithAutomaticConflictResolution(
            filename, GameServicesClient::DataSource::ReadCacheOrNetwork,
            GameServicesClient::ConflictResolution::UseLongestPlaytime,
            [self, bSave](Status status, const GameServicesClient::SavedGame& game) {
                if (CloudSave* cloud = self.TryGet()) {
                    if (bSave) {
                        cloud->OnSavedGameOpenedToSave(status, game);
                    } else {
                        cloud->OnSavedGameOpenedToRead(status, game);
                    }
                }
            });
    } catch (...) {
        // The request itself failed: no log line, the running operation ends through its loop.
        CloudSaveData = StopWithError;
        if (bSave) {
            SaveToCloud();
        } else {
            LoadFromCloud();
        }
    }
}

void CloudSave::OnSavedGameOpenedToSave(Status status, const GameServicesClient::SavedGame& game) {
    const bool done = Guarded("CloudSave::OnSavedGameOpenedToSave=", [&] {
        if (status != Status::Success) {
            CloudSaveData = StopWithError;
            SaveToCloud();
            return;
        }
        const std::string json = JsonForEntry(CloudSaveData);
        if (!json.empty()) {
            const auto now = LocalDateTime::Now();
            const auto playtime =
                std::chrono::milliseconds(LocalDateTime::TimeOfDay(now) / (DateTime::TicksPerSecond / 1000));
            SaveGame(game, StringToBytes(json), playtime);
        } else {
            SaveToCloud();
        }
    });
    if (!done) {
        CloudSaveData = StopWithError;
        SaveToCloud();
    }
}

void CloudSave::SaveGame(const GameServicesClient::SavedGame& game, std::vector<std::uint8_t> savedData,
                         std::chrono::milliseconds totalPlaytime) {
    const bool done = Guarded("CloudSave::SaveGame=", [&] {
        GameServicesClient::MetadataUpdate update;
        update.playedTime = totalPlaytime;
        update.description =
            "Saved game at " + LocalDateTime::Format(LocalDateTime::Now(), LocalDateTime::GeneralPattern);
        Handle<CloudSave> self = Self<CloudSave>();
        Client().CommitUpdate(game, update, std::move(savedData),
                              [self](Status status, const GameServicesClient::SavedGame& written) {
                                  if (CloudSave* cloud = self.TryGet()) {
                                      cloud->OnSavedGameWritten(status, written);
                                  }
                              });
    });
    if (!done) {
        CloudSaveData = StopWithError;
        SaveToCloud();
    }
}

void CloudSave::OnSavedGameWritten(Status status, const GameServicesClient::SavedGame&) {
    const bool done = Guarded("CloudSave::OnSavedGameWritten=", [&] {
        if (status != Status::Success) {
            CloudSaveData = StopWithError;
        }
        SaveToCloud();
    });
    if (!done) {
        CloudSaveData = StopWithError;
        SaveToCloud();
    }
}

void CloudSave::OnSavedGameOpenedToRead(Status status, const GameServicesClient::SavedGame& game) {
    const bool done = Guarded("CloudSave::OnSavedGameOpenedToRead Error=", [&] {
        if (status == Status::Success) {
            LoadGameData(game);
            return;
        }
        ClsItemText::instance->SetUseridText();
        CloudSaveData = StopWithError;
        LoadFromCloud();
    });
    if (!done) {
        CloudSaveData = StopWithError;
        LoadFromCloud();
    }
}

void CloudSave::LoadGameData(const GameServicesClient::SavedGame& game) {
    const bool done = Guarded("CloudSave::LoadGameData Error=", [&] {
        Handle<CloudSave> self = Self<CloudSave>();
        Client().ReadBinaryData(game, [self](Status status, const std::vector<std::uint8_t>& data) {
            if (CloudSave* cloud = self.TryGet()) {
                cloud->OnSavedGameDataRead(status, data);
            }
        });
    });
    if (!done) {
        CloudSaveData = StopWithError;
        LoadFromCloud();
    }
}

void CloudSave::OnSavedGameDataRead(Status status, const std::vector<std::uint8_t>& data) {
    const bool done = Guarded(LoadPrefix, [&] {
        if (status != Status::Success) {
            CloudSaveData = StopWithError;
            LoadFromCloud();
            return;
        }
        // An empty saved game was never written (a save skips the settings and the totals
        // without their local files): that record stays as it is.
        if (!data.empty()) {
            ReplaceRecordForEntry(CloudSaveData, BytesToString(data));
        }
        LoadFromCloud();
    });
    if (!done) {
        CloudSaveData = StopWithError;
        LoadFromCloud();
    }
}

std::string CloudSave::JsonForEntry(std::int32_t entryPlusOne) {
    if (entryPlusOne == 2) {
        return CloudPayload::Write(ClsData::PlaySetting);
    }
    if (entryPlusOne == 3) {
        return CloudPayload::Write(ClsData::GamePlayTotal);
    }
    if (entryPlusOne >= 4 && entryPlusOne <= 13) {
        return CloudPayload::Write(ClsData::GameRankCurr.at(static_cast<std::size_t>(entryPlusOne - 4)));
    }
    return {};
}

void CloudSave::ReplaceRecordForEntry(std::int32_t entryPlusOne, const std::string& json) {
    if (entryPlusOne == 2) {
        ClsData::PlaySetting = CloudPayload::ReadPlaySetting(json);
    } else if (entryPlusOne == 3) {
        ClsData::GamePlayInfoS totals = CloudPayload::ReadGamePlayInfo(json);
        LogCorrection(LoadPrefix, StoredRecordBounds::BoundTotals(totals));
        ClsData::GamePlayTotal = std::move(totals);
    } else if (entryPlusOne >= 4 && entryPlusOne <= 13) {
        ClsData::GameRankInfo row = CloudPayload::ReadRankInfo(json);
        LogCorrection(LoadPrefix, StoredRecordBounds::BoundRankRow(row));
        ClsData::GameRankCurr.at(static_cast<std::size_t>(entryPlusOne - 4)) = row;
    } else {
        throw std::out_of_range("no record for cloud entry " + std::to_string(entryPlusOne - 1));
    }
}

std::vector<std::uint8_t> CloudSave::StringToBytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string CloudSave::BytesToString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

void CloudSave::SetSprCloudSaveLoadingStart(bool flag) {
    Guarded("CloudSave::SetSprCloudSaveLoadingStart Error=", [&] { ShowObject(CloudLoading, flag); });
}

void CloudSave::SetSprCloudLoadLoadingStart(bool flag) {
    Guarded("CloudSave::SetSprCloudLoadLoadingStart Error=", [&] { ShowObject(CloudLoading, flag); });
}

void CloudSave::SetSprCloudSaveMsgStart(bool flag) {
    Guarded("CloudSave::SetSprCloudSaveMsgStart Error=", [&] { ShowObject(CloudLoadMsg, flag); });
}

void CloudSave::SetSprCloudLoadMsgStart(bool flag) {
    Guarded("CloudSave::SetSprCloudLoadMsgStart Error=", [&] { ShowObject(CloudLoadMsg, flag); });
}
