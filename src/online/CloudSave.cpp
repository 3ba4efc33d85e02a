#include "online/CloudSave.h"

#include "online/CloudEntries.h"
#include "online/CloudSync.h"
#include "online/GameGoogleManager.h"
#include "platform/engine/BusyFlag.h"
#include "platform/engine/Image.h"
#include "platform/io/FileWriteQueue.h"
#include "state/ClsData.h"
#include "state/Guard.h"

#include <exception>
#include <memory>

namespace {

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

} // namespace

const std::array<std::string, 12>& CloudSave::EntryNames = CloudEntries::Names();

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
    if (ClsData::G_CloudFlagSub == CloudOutcome::Succeeded || ClsData::G_CloudFlagSub == CloudOutcome::Failed) {
        ShowObject(PopUpCloud, false);
        return;
    }
    if (ClsData::G_CloudFlag == CloudOperation::Save) {
        SaveToCloudStart();
    } else if (ClsData::G_CloudFlag == CloudOperation::Load) {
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
    StartSequence(IECloud(CloudOperation::Save), "IECloud");
}

void CloudSave::LoadFromCloudStart() {
    if (!BeginCloudOperation(Moment::LoadRunning)) {
        return;
    }
    SetSprCloudLoadLoadingStart(true);
    StartSequence(IECloud(CloudOperation::Load), "IECloud");
}

// The common start of a save and a load: one operation at a time, and only when signed in
// (otherwise the sign-in is asked for and nothing starts).
bool CloudSave::BeginCloudOperation(Moment running) {
    if (Cloudflag) {
        return false;
    }
    if (!CheckLogin()) {
        GameGoogleManager::instance->googleLogin();
        return false;
    }
    // The operation checks and sends the files on the disk, and a load replaces them.
    FileWriteQueue::Game().Flush();
    ShowTexts(running);
    BtnCloudClose->Owner().SetShown(false);
    BtnCloudOK->Owner().SetShown(false);
    return true;
}

Sequence CloudSave::IECloud(CloudOperation operation) {
    auto report = std::make_shared<CloudSync::Report>();
    {
        BusyFlag running(Cloudflag);
        try {
            if (operation == CloudOperation::Save) {
                co_await CloudSync::Save(report);
            } else {
                co_await CloudSync::Load(report);
            }
        } catch (const std::exception& e) {
            report->outcome = CloudOutcome::Failed;
            LogMgr::Write(std::string("CloudSave::IECloud Error=") + e.what(), true, 1);
        }
    }
    EndWithOutcome(operation, report->outcome);
}

void CloudSave::EndWithOutcome(CloudOperation operation, CloudOutcome outcome) {
    const bool save = operation == CloudOperation::Save;
    const bool succeeded = outcome == CloudOutcome::Succeeded;
    ClsData::G_CloudFlagSub = outcome;
    ShowTexts(save ? (succeeded ? Moment::SaveSucceeded : Moment::SaveFailed)
                   : (succeeded ? Moment::LoadSucceeded : Moment::LoadFailed));
    BtnCloudClose->Owner().SetShown(true);
    BtnCloudOK->Owner().SetShown(true);
    ShowOutcomeMark(succeeded);
    if (save) {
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

bool CloudSave::FileCheck(const std::string& Fnm) { return CloudSync::LocalFileExists(Fnm); }

bool CloudSave::CheckLogin() { return GameGoogleManager::Services().IsAuthenticated(); }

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
