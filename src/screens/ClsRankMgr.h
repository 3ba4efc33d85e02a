#pragma once
// The ranking popup of the menu: builds the 10 row views once per menu scene, fills them from
// gameState.GameRankCurr, and hands out the medal and background pictures by rank. The label
// above the list shows the player's online leaderboard score ("#,###": empty while 0).

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"
#include "screens/UiPicture.h"

#include <string>
#include <vector>

class ClsRank;

class GameState;

class ClsRankMgr : public Component {
public:
    explicit ClsRankMgr(GameState& game) : gameState(game) {}

    static inline Handle<ClsRankMgr> instance;

    using Picture = UiPicture;

    Handle<SceneObject> PopupRank;
    Engine::Template PfbRankItem;
    Handle<SceneObject> RankItemParent;
    std::vector<Handle<ClsRank>> ScriptClsRank;
    std::vector<Picture> SPRAnimal; // by animal value (entry 0: no animal yet)
    std::vector<Picture> SPRMedal;  // by rank; entry 0 is never shown
    std::vector<Picture> SPRBG;     // by rank; entry 0 is never shown
    Handle<Label> TotRescueCnt;
    Handle<Label> TotRescueTitle;
    // The line under the rows that names the replay file a row's button saved.
    Handle<Label> ReplayOutcome;
    // Distance between two rows of the list, in the list's units.
    float RowPitch = 160;

    void OnCreate() override;

    // Builds one row per ranking row, named "1" to "10" in creation order.
    void CreateItem();
    // The leaderboard label and every row from the current table; a failure ends it silently.
    void RankReset();
    // Every row's captions from the current language table, after a language switch.
    void WriteCaptions();
    const Picture& GetMedal(int rank_) const;
    const Picture& GetGB(int rank_) const;

private:
    GameState& gameState;
};
