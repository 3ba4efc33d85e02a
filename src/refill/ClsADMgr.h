#pragma once
// The refill timers of the four items (gameState.ADInfo, row i for kind i; row 0 carries the
// save time in SDate). Lives from the first scene that holds it to the end of the app: loads
// the timers on its first frame, runs them down every 0.5 s on the game clock, subtracts the
// wall-clock time spent in the background (on resume) or closed (on the next start), and saves
// them when the app is paused or quits. The menu's shop panels (ClsAD) call it to grant items.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "platform/time/DateTime.h"

#include <vector>

class ClsAD;

class GameState;

class ClsADMgr : public Component {
public:
    explicit ClsADMgr(GameState& game) : gameState(game) {}

    static inline Handle<ClsADMgr> instance;

    static constexpr float CoolDownSeconds = 900;
    static constexpr std::size_t TimerRows = 5;

    DateTime pauset1;                       // the last move to the background (the manager's start at first)
    DateTime pauset2;                       // the last return from the background
    double AdTime1 = -1;                    // game clock at the previous tick; -1 before the first tick
    std::vector<Handle<ClsAD>> LstADScript; // the shop panels; its length is set with the scene

    void OnCreate() override;
    // Load, pauset1, the tick, and survival across scene changes.
    void Start() override;
    // Pause, resume and quit act only once the timers are loaded (see timersLoaded_).
    void OnPause() override;
    void OnResume() override;
    void OnQuit() override;

    // Entry i becomes the panel of the object named "TADItem" + i.
    void FindAdScript();
    void SetAD1(); // the panels' titles and descriptions
    void SetAD2(); // the panels' countdown displays restarted
    // BtnBonusClick(1) to BtnBonusClick(4).
    void BtnBonus1Click();
    void BtnBonus2Click();
    void BtnBonus3Click();
    void BtnBonus4Click();
    // The grant of one item of `kind_` (1 to 4), guarded with the prefix of BtnBonus<kind>Click;
    // throws for any other kind.
    void BtnBonusClick(int kind_);

    void FileADInfoLoad();
    void FileADInfoSave();
    void SetADInfoInit();
    void SetAdInfoStd();
    // Subtracts the time the app was closed, from row 0's save time to now.
    void CallADRestTime();
    // The game-clock tick.
    void CalCheckAD();
    // true: to the background; false: back from it.
    void OnApplicationPause(bool pauseStatus);

    Sequence IfnoCheck();

private:
    GameState& gameState;
    // Set on the first frame, after the load. A notification that arrives between the scene's
    // creation and its first frame would otherwise save the unloaded defaults over the file.
    bool timersLoaded_ = false;

    // Rows 1 to 4 lose `elapsed` seconds (all ready from 900 on); each stays between 0 and its
    // standard cool-down, also when a clock set back makes `elapsed` negative.
    void SubtractFromPanels(double elapsed);
};
