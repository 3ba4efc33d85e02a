#pragma once
// The menu's cloud popup and the copy of the game data to and from the player's cloud: twelve
// saved games (the play settings, the totals, the ten ranking rows), each one record as JSON
// (CloudPayload). The menu chooses the direction and opens the confirmation; OK runs the
// entries one after the other through the game-services client's callbacks, showing progress
// and then the outcome. Both directions need a signed-in player: without one, OK starts a
// sign-in and the player confirms again. One live copy per menu scene, reached by `instance`.
// A load keeps the record of an entry whose saved game is empty (never written), so that a
// save made without the local settings or totals file can still be loaded.

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/GameServicesClient.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CloudSave : public Component {
public:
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
    bool Cloudflag = false;
    std::int32_t CloudSaveData = 0;

    // The step counter's special values.
    static constexpr std::int32_t FirstEntry = 1;
    static constexpr std::int32_t AllEntriesDone = 13;
    static constexpr std::int32_t StopWithError = 99;

    // Saved-game names of entries 1 to 12, made from the local files' names (SaveFiles): the
    // settings file, the totals file, then the ranking file with the row number 01 to 10 before
    // its extension.
    static const std::array<std::string, 12> EntryNames;

    // One moment of the popup: its title and its message in each language.
    struct PopupText {
        const char* title;
        const char* korean;
        const char* english;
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
    void SaveToCloud();
    void LoadFromCloud();
    std::string GetFileName();
    std::string GetFileNameLoad();
    bool FileCheck(const std::string& Fnm);
    bool CheckLogin();
    void OpenSavedGame(const std::string& filename, bool bSave);
    void OnSavedGameOpenedToSave(GameServicesClient::SavedGameStatus status, const GameServicesClient::SavedGame& game);
    void OnSavedGameWritten(GameServicesClient::SavedGameStatus status, const GameServicesClient::SavedGame& game);
    void OnSavedGameOpenedToRead(GameServicesClient::SavedGameStatus status, const GameServicesClient::SavedGame& game);
    void OnSavedGameDataRead(GameServicesClient::SavedGameStatus status, const std::vector<std::uint8_t>& data);
    void SaveGame(const GameServicesClient::SavedGame& game, std::vector<std::uint8_t> savedData,
                  std::chrono::milliseconds totalPlaytime);
    void LoadGameData(const GameServicesClient::SavedGame& game);
    static std::vector<std::uint8_t> StringToBytes(const std::string& text);
    static std::string BytesToString(const std::vector<std::uint8_t>& bytes);

    void SetSprCloudSaveLoadingStart(bool flag);
    void SetSprCloudLoadLoadingStart(bool flag);
    void SetSprCloudSaveMsgStart(bool flag);
    void SetSprCloudLoadMsgStart(bool flag);

    // The JSON of the record that the counter value `entryPlusOne` (2 to 13) picks; empty otherwise.
    static std::string JsonForEntry(std::int32_t entryPlusOne);
    // Replaces that record in memory with the one read from `json`; throws when it does not parse.
    static void ReplaceRecordForEntry(std::int32_t entryPlusOne, const std::string& json);

private:
    void ShowTexts(Moment moment);
    void ShowConfirmation(Moment moment);
    bool BeginCloudOperation(Moment running);
    void EndWithOutcome(Moment moment, std::int32_t cloudFlagSub);
    void ShowOutcomeMark(bool succeeded);
    static void ShowObject(const Handle<SceneObject>& object, bool shown);
};
