#pragma once
// What the board rules tell the play screen: the top bar's labels, the undo caption, the item
// counters and popup, the game-over popup. The board owns this narrow interface so that it never
// includes a screen; the play screen implements it and the screen's builder hands it to the board
// of the same scene (ClsPlay::SetView). A board without a screen (the simulator, board tests) has
// no view and tells nobody.

class PlayView {
public:
    // The four top-bar labels follow the game record and the totals.
    virtual void ScoreChanged() = 0;
    // The undo caption and button follow G_UndoCount.
    virtual void UndoCountChanged() = 0;
    // The counter of item 1 to 4 follows the stock; 0 refreshes all four.
    virtual void ItemCountsChanged(int item) = 0;
    // Hides the item popup once the board has disarmed its item; false when the screen has none.
    virtual bool CloseItemPopup() = 0;
    virtual void ShowGameOver(double score, double rescued) = 0;
    // After the reset for the next game: what stays behind the game-over popup.
    virtual void ShowFinishedGame(double score, double rescued) = 0;

protected:
    PlayView() = default;
    PlayView(const PlayView&) = default;
    PlayView& operator=(const PlayView&) = default;
    ~PlayView() = default;
};
