/*
 * Writes item counts and account details into whichever labels the scene has. Kind decides which
 * record the counts come from and whether a used-up item also fades its icon. The Sub methods only
 * refresh a label, while their namesakes without the suffix also store the totals.
 */
#include "items/ClsItemText.h"

#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "state/ClsGameCom.h"
#include "state/DisplayFormat.h"
#include "state/GameState.h"

void ClsItemText::OnCreate() { ClaimInstance(instance); }

void ClsItemText::WriteCounter(const Handle<Label>& label, std::int32_t value) const {
    Label* text = label.TryGet();
    if (text == nullptr) {
        return;
    }
    text->text = DisplayFormat::Plain(value);
    if (Kind == PlayKind) {
        // Zero or less counts as spent. The menu's counters never reach this call, so their icons
        // keep their tint.
        ShowSpent(*text, value <= 0);
    }
}

// On the play screen a counter sits on its item button: an item used up in this game fades its
// button's icon, so the player sees at a glance what is left before tapping.
void ClsItemText::ShowSpent(Label& counter, bool spent) {
    // The icon is looked up from the label: its parent is the button, which holds a child named
    // Icon. If any link is missing, nothing is faded.
    SceneObject* button = counter.Owner().Parent();
    SceneObject* icon = button != nullptr ? button->Find("Icon") : nullptr;
    Image* picture = icon != nullptr ? icon->GetComponent<Image>() : nullptr;
    if (picture != nullptr) {
        // Full alpha is written back as well, so an icon recovers when a later refresh finds uses
        // left, for example after an undo. The tint's colour is left alone.
        picture->tint.a = spent ? SpentIconAlpha : 255;
    }
}

namespace {
// Any kind other than PlayKind, including the default 0, reads the totals.
const GamePlayInfoS& Shown(const GameState& gameState, std::int32_t kind) {
    return kind == ClsItemText::PlayKind ? gameState.GamePlayCurr : gameState.GamePlayTotal;
}
} // namespace

void ClsItemText::SetBonusText() {
    SetBonusText1Sub();
    SetBonusText2Sub();
    SetBonusText3Sub();
    SetBonusText4Sub();
}

void ClsItemText::SetBonusText1Sub() { WriteCounter(txtBonus1, ItemUse(Shown(gameState, Kind), 1)); }
void ClsItemText::SetBonusText2Sub() { WriteCounter(txtBonus2, ItemUse(Shown(gameState, Kind), 2)); }
void ClsItemText::SetBonusText3Sub() { WriteCounter(txtBonus3, ItemUse(Shown(gameState, Kind), 3)); }
void ClsItemText::SetBonusText4Sub() { WriteCounter(txtBonus4, ItemUse(Shown(gameState, Kind), 4)); }

// The file written holds the totals even when the label shows the current game's count, so the
// totals must be changed before this call.
void ClsItemText::SetBonusText1() {
    SetBonusText1Sub();
    ClsGameCom::FileGamePlayTotalSave(gameState);
}
void ClsItemText::SetBonusText2() {
    SetBonusText2Sub();
    ClsGameCom::FileGamePlayTotalSave(gameState);
}
void ClsItemText::SetBonusText3() {
    SetBonusText3Sub();
    ClsGameCom::FileGamePlayTotalSave(gameState);
}
void ClsItemText::SetBonusText4() {
    SetBonusText4Sub();
    ClsGameCom::FileGamePlayTotalSave(gameState);
}

void ClsItemText::SetUseridText() {
    if (auto* text = userid.TryGet()) {
        text->text = "id=" + gameState.G_UserID;
    }
    if (auto* text = msg.TryGet()) {
        text->text = "msg=" + gameState.G_msg;
    }
    if (auto* text = txtLeaderBaordScore.TryGet()) {
        text->text = DisplayFormat::Grouped(gameState.G_leaderboard_score);
    }
}
