#pragma once
// The play screen's own state: layout by screen width, the score labels of the top bar, the
// popups' visibility, the undo caption, and folding a finished game into the running totals.
// The board reaches it through the PlayView it implements, which the screen's builder hands to
// the board of the same scene; CurrAddTotal needs no screen and is static.

#include "board/PlayView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"

class GameState;

class ClsPlayObj : public Component, public PlayView {
public:
    explicit ClsPlayObj(GameState& game) : gameState(game) {}

    static inline Handle<ClsPlayObj> instance;

    Handle<SceneObject> PanPopUP;
    Handle<SceneObject> ImgPlay;
    Handle<SceneObject> ImgTL;
    Handle<SceneObject> ImgTR;
    Handle<SceneObject> ImgTM;
    Handle<SceneObject> PanBonusPopUP;
    Handle<SceneObject> PanGameOverPopUP;
    Handle<SceneObject> PanRestartPopUP;
    Handle<SceneObject> PanHelp;
    Handle<Label> txtScore;
    Handle<Label> txtRescue;
    Handle<Label> txtTopScore;
    Handle<Label> txtTotRescue;
    Handle<Label> txtGameOverScore;
    Handle<Label> txtGameOverRescue;
    Handle<Label> txtUndo;
    // Shown in the game-over popup when the game beat the best score (feedback only).
    Handle<SceneObject> ObjNewBest;

    void OnCreate() override;
    void Start() override;

    void ScreenSetWidth(float w_);
    void ScreenSetPanBonusPopUPWidth(float w_);
    // The width table: the scale of the board area and top bar, of the popups, and the item
    // popup's height; a scale of 0 means "unchanged" (1400 pixels and wider).
    static float BoardScaleFor(float w_);
    static float PopupScaleFor(float w_);
    static float BonusPopupYFor(float w_);
    // The four top-bar labels in the form "#,##0".
    void GamePlayScoreWrite();
    // "Undo-" and the undo steps left (the board hides the undo button when none are left).
    void SetUndoText();
    // Best score, rescued total and counts by kind of the game in progress into GamePlayTotal,
    // then the totals file.
    static void CurrAddTotal(GameState& gameState);
    void ShowPopupGameOver(double Score_, double RCnt_);
    // A daily game's end: its score kept as the day's best when it beats it; true for a new best.
    bool RecordDailyBest(double score);
    // Behind the game-over popup, once the game was folded into the totals and the board reset:
    // the top bar shows the finished game's score and rescued count beside the updated best
    // score and total (the board puts its undo button and coming-animal displays away).
    void ShowFinishedGame(double score, double rescued) override;
    void ShowPanRestart();
    void HidePanRestart();
    // Writes the help texts (ClsPlayHelp::PlayHelpWrite) and shows the help.
    void ShowPanHelp();
    void HidePanHelp();

    void ScoreChanged() override { GamePlayScoreWrite(); }
    void UndoCountChanged() override { SetUndoText(); }
    void ItemCountsChanged(int item) override;
    bool CloseItemPopup() override;
    void ShowGameOver(double score, double rescued) override { ShowPopupGameOver(score, rescued); }

private:
    GameState& gameState;
};
