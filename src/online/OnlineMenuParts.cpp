/*
 * Looks up the cloud popup's widgets and the leaderboard button by name in a finished menu scene
 * and attaches the components that drive them. The scene must therefore be built first; a button
 * object without a Button component ends the call with an exception.
 */
#include "online/OnlineMenuParts.h"

#include "online/CloudSave.h"
#include "online/ClsRankLeaderBoardOpen.h"
#include "online/GameGoogleManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/SceneObject.h"

#include <stdexcept>
#include <utility>

void OnlineMenuParts::Add(SceneObject& root, GameState& gameState, std::function<void()> closeMenuPopups,
                          std::function<void()> showLoadedData) {
    root.AddChild("GameGoogleManager").AddComponent<GameGoogleManager>(gameState);

    SceneObject& popup = root.FindOrThrow("PopUpCloud");
    CloudSave& cloud = root.AddChild("CloudSave").AddComponent<CloudSave>(gameState);
    // Both callbacks are moved from here on, so later code in this function must not use them.
    cloud.CloseMenuPopups = std::move(closeMenuPopups);
    cloud.ShowLoadedData = std::move(showLoadedData);
    cloud.PopUpCloud = popup.Ref();
    cloud.txtTitle = popup.FindOrThrow("txtTitle").GetHandle<Label>();
    cloud.txtMsg = popup.FindOrThrow("txtMsg").GetHandle<Label>();
    cloud.BtnCloudOK = popup.FindOrThrow("BtnCloudOK").GetHandle<Button>();
    cloud.BtnCloudClose = popup.FindOrThrow("BtnCloudClose").GetHandle<Button>();
    cloud.CloudLoadMsg = popup.FindOrThrow("CloudLoadMsg").Ref();
    cloud.CloudLoading = popup.FindOrThrow("CloudLoading").Ref();

    SceneObject& leaderboard = root.FindOrThrow("BtnLeaderBoard");
    ClsRankLeaderBoardOpen& open = leaderboard.AddComponent<ClsRankLeaderBoardOpen>();
    // The click handler outlives this call, so it captures a copy of this handle, not the local
    // reference `open`.
    Handle<ClsRankLeaderBoardOpen> target = open.Self<ClsRankLeaderBoardOpen>();
    Button* button = leaderboard.GetComponent<Button>();
    if (button == nullptr) {
        throw std::logic_error("BtnLeaderBoard has no button");
    }
    button->onClick = [target] { target->LeaderBoardOpenClick(); };
}
