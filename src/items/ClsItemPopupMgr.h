#pragma once
// The play scene's item popup: explains the chosen item in the current language, arms it on the
// board (ClsPlay::PlayState_), offers the confirm button for the next-animal change, and
// disarms the item when closed. The play screen's item buttons open it (ClsPlayClick); the
// board's tap handler and the item rules close it.

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"
#include "state/TextTable.h"

#include <cstdint>
#include <string>
#include <vector>

class GameState;

class ClsItemPopupMgr : public Component {
public:
    explicit ClsItemPopupMgr(const GameState& game) : gameState(game) {}

    static inline Handle<ClsItemPopupMgr> instance;

    Handle<SceneObject> PanBonusPopUP;
    Handle<Button> BtnOK;
    std::vector<std::string> SPRItem; // item icons, entry N - 1 for item N
    Handle<Label> txtTitle;
    Handle<Label> txtDesc;
    Handle<Image> ItemIcon;

    void OnCreate() override;
    void Start() override;

    void BonusOpenShakeClick();
    void BonusOpenUpClick();
    void BonusOpenDownClick();
    void BonusOpenExchClick();
    // Applies the next-animal change (ClsPlay::BonusShakeOKClick).
    void BonusOpenShakeOKClick();
    // Disarms the item (cancelling an exchange selection) and hides the popup.
    void BonusPopUpCloseClick();
    // Hides the popup only: the board has disarmed its item itself.
    void HidePopup();

private:
    struct Opening {
        std::size_t icon;
        bool confirm;
        TextId title;
        TextId description;
        std::int32_t state; // ClsPlay::PlayState
    };
    void Open(const Opening& opening);
    void ShowConfirm(bool shown);

    const GameState& gameState; // its language table titles the popup
};
