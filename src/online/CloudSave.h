#pragma once
// The menu's cloud popup: the confirmation, the progress and the outcome of a save or a load of
// the game data to or from the player's cloud. The copy itself is CloudSync, awaited by this
// component's Sequence; the popup only shows what it does. The menu chooses the direction and
// opens the confirmation; OK starts the operation. Both directions need a signed-in player:
// without one, OK starts a sign-in and the player confirms again. One live copy per menu scene,
// reached by `instance`.

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sequence.h"
#include "state/CloudFlags.h"
#include "state/TextId.h"

#include <array>
#include <functional>
#include <string>

class GameState;

class CloudSave : public Component {
public:
    explicit CloudSave(GameState& game) : gameState(game) {}

    static inline Handle<CloudSave> instance;

    Handle<SceneObject> PopUpCloud;
    Handle<Label> txtTitle;
    Handle<Label> txtMsg;
    Handle<Button> BtnCloudOK;
    Handle<Button> BtnCloudClose;
    Handle<SceneObject> CloudLoadMsg;
    Handle<SceneObject> CloudLoading;
    // Closes the menu's other popups; handed over by the menu, which lies above this layer.
    std::function<void()> CloseMenuPopups;
    // Shows on the menu what a finished load replaced (its language, best score), so that it need
    // not wait for the next menu start; handed over by the menu too.
    std::function<void()> ShowLoadedData;
    // True while a save or a load runs; a second start is turned away.
    bool Cloudflag = false;

    // The saved games' names (CloudEntries).
    static const std::array<std::string, 12>& EntryNames;

    // One moment of the popup: its title and its message.
    struct PopupText {
        TextId title;
        TextId message;
    };
    enum class Moment {
        SaveConfirm,
        SaveRunning,
        SaveSucceeded,
        SaveFailed,
        LoadConfirm,
        LoadRunning,
        LoadSucceeded,
        LoadFailed
    };
    static const PopupText& TextFor(Moment moment);

    void OnCreate() override;
    // Hides PopUpCloud.
    void Start() override;

    void SaveToCloudPopupShow();
    void LoadFromCloudPopupShow();
    void CloudStart();
    void SaveToCloudPopupHide();
    void SaveToCloudStart();
    void LoadFromCloudStart();
    bool FileCheck(const std::string& Fnm);
    bool CheckLogin();

    void SetSprCloudSaveLoadingStart(bool flag);
    void SetSprCloudLoadLoadingStart(bool flag);
    void SetSprCloudSaveMsgStart(bool flag);
    void SetSprCloudLoadMsgStart(bool flag);

private:
    void ShowTexts(Moment moment);
    void ShowConfirmation(Moment moment);
    bool BeginCloudOperation(Moment running);
    // Runs the save or the load and shows how it ended.
    Sequence IECloud(CloudOperation operation);
    void EndWithOutcome(CloudOperation operation, CloudOutcome outcome);
    void ShowOutcomeMark(bool succeeded);
    static void ShowObject(const Handle<SceneObject>& object, bool shown);

private:
    GameState& gameState;
};
