#include "online/CloudSave.h"

#include "online/CloudEntries.h"
#include "online/CloudSync.h"
#include "online/GameGoogleManager.h"
#include "platform/engine/BusyFlag.h"
#include "platform/engine/Image.h"
#include "platform/io/FileWriteQueue.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/TextTable.h"

#include <exception>
#include <functional>
#include <memory>

namespace {

// The popup's title and message at each moment, in the order of Moment.
constexpr CloudSave::PopupText Texts[] = {
    {TextId::CloudSaveTitle, TextId::CloudSaveConfirm},   {TextId::CloudSavingTitle, TextId::CloudSaveRunning},
    {TextId::CloudDoneTitle, TextId::CloudSaveSucceeded}, {TextId::CloudErrorTitle, TextId::CloudSaveFailed},
    {TextId::CloudLoadTitle, TextId::CloudLoadConfirm},   {TextId::CloudLoadingTitle, TextId::CloudLoadRunning},
    {TextId::CloudDoneTitle, TextId::CloudLoadSucceeded}, {TextId::CloudErrorTitle, TextId::CloudLoadFailed},
};

} // namespace

const std::array<std::string, 12>& CloudSave::EntryNames = CloudEntries::Names();

// The enum value is the array index, so Texts must keep the order of Moment; a new moment needs
// its entry at the same place.
const CloudSave::PopupText& CloudSave::TextFor(Moment moment) { return Texts[static_cast<int>(moment)]; }

void CloudSave::OnCreate() { ClaimInstance(instance); }

void CloudSave::Start() { ShowObject(PopUpCloud, false); }

void CloudSave::ShowObject(const Handle<SceneObject>& object, bool shown) { object->SetShown(shown); }

void CloudSave::ShowTexts(Moment moment) {
    const PopupText& text = TextFor(moment);
    const TextLanguage language = TextTable::Selected(gameState);
    txtTitle->text = TextTable::Get(text.title, language);
    txtMsg->text = TextTable::Get(text.message, language);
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
    if (gameState.G_CloudFlagSub == CloudOutcome::Succeeded || gameState.G_CloudFlagSub == CloudOutcome::Failed) {
        ShowObject(PopUpCloud, false);
        return;
    }
    if (gameState.G_CloudFlag == CloudOperation::Save) {
        SaveToCloudStart();
    } else if (gameState.G_CloudFlag == CloudOperation::Load) {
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
                co_await CloudSync::Save(report, std::ref(gameState));
            } else {
                co_await CloudSync::Load(report, std::ref(gameState));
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
    gameState.G_CloudFlagSub = outcome;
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
        if (succeeded && ShowLoadedData) {
            ShowLoadedData();
        }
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

bool CloudSave::FileCheck(const std::string& Fnm) { return CloudSync::LocalFileExists(gameState, Fnm); }

bool CloudSave::CheckLogin() { return GameGoogleManager::Services().IsAuthenticated(); }

// Each of these setters has its own guard, so a failure to switch an indicator does not stop the
// operation around it.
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
