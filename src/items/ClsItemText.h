#pragma once
// The four item counters as labels: in the play scene (Kind 2) the uses left in this game, in
// the menu the player's stock; in the menu also the signed-in player's id, the online status
// trace and the leaderboard score. Labels a scene does not carry are skipped.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"

#include <cstdint>

class GameState;

class ClsItemText : public Component {
public:
    explicit ClsItemText(GameState& game) : gameState(game) {}

    static inline Handle<ClsItemText> instance;
    static constexpr std::int32_t PlayKind = 2;

    std::int32_t Kind = 0;
    Handle<Label> txtBonus1;
    Handle<Label> txtBonus2;
    Handle<Label> txtBonus3;
    Handle<Label> txtBonus4;
    Handle<Label> txtLeaderBaordScore;
    Handle<Label> userid;
    Handle<Label> msg;

    void OnCreate() override;

    void SetBonusText();
    void SetBonusText1Sub();
    void SetBonusText2Sub();
    void SetBonusText3Sub();
    void SetBonusText4Sub();
    // One counter, then the totals file (the stock lives there).
    void SetBonusText1();
    void SetBonusText2();
    void SetBonusText3();
    void SetBonusText4();
    void SetUseridText();

private:
    static constexpr std::uint8_t SpentIconAlpha = 90;

    void WriteCounter(const Handle<Label>& label, std::int32_t value) const;
    static void ShowSpent(Label& counter, bool spent);

private:
    GameState& gameState;
};
