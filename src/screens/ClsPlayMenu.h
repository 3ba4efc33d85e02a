#pragma once
// Controller of the menu scene ("GameMenu"): loads the totals and the ranking when the scene
// starts, sets the item stock to 99, lays the screen out for its width, shows and hides the
// popups, answers the back key, starts the play scene and writes the two settings files.
// Buttons reach it through ClsMenuClick; other components through `instance`.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"
#include "state/GameRankInfo.h"

#include <optional>
#include <string>
#include <vector>

class GameState;

class ClsPlayMenu : public Component {
public:
    explicit ClsPlayMenu(GameState& game) : gameState(game) {}

    static inline Handle<ClsPlayMenu> instance;

    Handle<SceneObject> ImgTL;
    Handle<SceneObject> ImgTR;
    Handle<SceneObject> ImgTM;
    Handle<SceneObject> ImgCenter;
    Handle<SceneObject> ImgBL;
    Handle<SceneObject> PanPopUP;
    Handle<SceneObject> PopUPSetting;
    Handle<SceneObject> PopUPRanking;
    Handle<SceneObject> PopUPShop;
    Handle<SceneObject> PanGameQuitPopUP;
    Handle<SceneObject> PopUpCloud;
    Handle<Label> TopScore;
    Handle<Label> DailyBestScore; // today's best of the daily game

    // Instance, data directory, and the popups switched on so that the components inside them
    // take their instance references before the first frame.
    void OnCreate() override;
    // The menu's start: layout, ranking reset and load, totals, stock, rows, refill panels,
    // popups hidden, top score, counters, music.
    void Start() override;

    void ScreenSetWidth(float w_);
    void SetMenuTopScore();
    // The language table filled again for LangSelect, and every text the menu already shows
    // follows it: its captions and the ranking rows' captions (the settings saved, a cloud load).
    void ShowLanguage();
    // What a finished cloud load replaced, shown at once: the language and the best score.
    void ShowLoadedData();
    void SetItem99();
    void GamePlayClick5();
    // Today's daily game (SeededGame): the same seed for every player of the UTC day.
    void DailyGameClick();
    // The daily button's line: today's best of the daily game, in the player's language.
    void SetDailyBest();
    void EscMode();
    void BtnQuitPopupClick();
    void PopupSettingOpenClick();
    void PopupRankingOpenClick();
    void BtnShopPopupClick();
    void PopUpCloseClick();
    void googleLogin();
    void FileGamePlayTotalLoad();
    void FileRankLoad();
    void SetGameScoreInfo();
    // Puts the rows of a ranking file into the ten-row table: a shorter file fills the top rows
    // and leaves empty rows after them, of a longer one the first ten are kept. Rows are brought
    // into range. Returns the text of what was dropped or corrected (empty when nothing was).
    static std::string PlaceStoredRanking(GameState& gameState, std::vector<GameRankInfo> stored);
    // These two need no menu, so the play scene may call them while no menu exists.
    static void FileSoundSettingSave(const GameState& gameState);
    static void FilePlaySettingSave(const GameState& gameState);

    // The totals record of a player without a totals file: a stock of 4 of each item.
    static void SetDefaultGamePlayTotal(GameState& gameState);

    // Scales of the width table; std::nullopt leaves the designed scale.
    struct WidthScales {
        std::optional<float> bottomLeft;
        std::optional<float> blocks;
        std::optional<float> popups;
    };
    static WidthScales ScalesForWidth(float w_);

private:
    GameState& gameState;
    void ShowPopup(const Handle<SceneObject>& popup, bool shown);
    void ResetRankingRows();
};
