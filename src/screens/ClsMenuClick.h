#pragma once
// The handlers the menu's buttons call. No state: each plays its sound and forwards to the
// menu controller and to the ranking, settings, sound, refill, sign-in and cloud components.
// All but BtnSaveSetting and the four cloud handlers run under the catch-all.

#include "platform/engine/Component.h"

class GameState;

class ClsMenuClick : public Component {
public:
    explicit ClsMenuClick(GameState& game) : gameState(game) {}

    void BtnPlayStartClick();
    void BtnDailyGameClick();
    void BtnSettingClick();
    void BtnRankingClick();
    void BtnShopPopupClick();
    void BtnQuitPopupClick();
    void BtnQuitClick();
    void PopUpCloseClick();
    // Sound, both settings files, popups closed, music by the new setting, texts rebuilt.
    void BtnSaveSetting();

    // The cloud popup's handlers; the cloud transfer itself belongs to CloudSave.
    void SaveToCloudPopupShow();
    void LoadFromCloudPopupShow();
    void CloudPopupHide();
    void CloudStart();

private:
    // The ranking button's calls to the online leaderboard: sign-in check, the player's score
    // when still unknown, and the report of the best local score.
    void RankingLeaderboardCalls();

private:
    GameState& gameState;
};
