/*
 * Fills one refill panel and answers its tap. The panel keeps no time of its own: the remaining
 * and full cool-down are read from the game state's timer table at the row of its kind, which
 * ClsADMgr counts down. A sequence redraws text and bar each second, while a tap grants the item
 * through ClsADMgr and sets the row back to its full time.
 */
#include "refill/ClsAD.h"

#include "refill/ClsADMgr.h"
#include "state/ClsComFun.h"
#include "state/ClsSoundManager.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/TextTable.h"

#include <array>

namespace {
constexpr const char* RestTimeSequence = "SetRestTime";
// The title and description of kinds 1 to 4.
constexpr std::array<TextId, 4> Titles = {TextId::NextAnimalChangeTitle, TextId::AnimalUpTitle, TextId::AnimalDownTitle,
                                          TextId::AnimalExchangeTitle};
constexpr std::array<TextId, 4> Descriptions = {TextId::NextAnimalChangeDescription, TextId::AnimalUpDescription,
                                                TextId::AnimalDownDescription, TextId::AnimalExchangeDescription};

// Timer rows are indexed by the kind itself, the text tables above by kind - 1: kind 3 has row 3
// but title 2.
ADInfoStru& TimerOf(GameState& gameState, int kind) { return gameState.ADInfo.at(static_cast<std::size_t>(kind)); }
} // namespace

void ClsAD::SetAD1() {
    const auto kind = static_cast<std::size_t>(Kind_ - 1); // out of range (and logged) for any other kind
    txtTitle_->text = TextTable::FromLanguageTable(gameState, Titles.at(kind));
    txtDesc_->text = TextTable::FromLanguageTable(gameState, Descriptions.at(kind));
}

void ClsAD::SetAD2() {
    // Stops the earlier loop first, so that a repeated call does not leave two loops refreshing
    // the panel.
    StopSequence(RestTimeSequence);
    StartSequence(SetRestTime(), RestTimeSequence);
}

Sequence ClsAD::SetRestTime() {
    for (;;) {
        ShowRestTime();
        co_await WaitSeconds(1.0);
    }
}

void ClsAD::ShowRestTime() {
    const ADInfoStru& timer = TimerOf(gameState, Kind_);
    const float r = timer.timeRest_;
    // Testing for a positive rest first also keeps a ready panel clear of the division.
    if (r > 0) {
        txttimeRest_->text = ClsComFun::Timedisplay(r);
        ImgRestTime->fillAmount = r / timer.timeStd_; // above 1 shows as full
    } else {
        txttimeRest_->text.clear();
        ImgRestTime->fillAmount = 0;
    }
}

void ClsAD::OnClick() {
    Guarded("ClsAD::OnClick=", [this] {
        if (TimerOf(gameState, Kind_).timeRest_ > 0) {
            ClsSoundManager::instance->PlaySound("AClipLose");
            return;
        }
        ClsSoundManager::instance->PlaySound("AClipBtn");
        ClsADMgr::instance->BtnBonusClick(Kind_);
        // Set after the grant, so an exception from BtnBonusClick starts no cool-down. The panel
        // itself shows the new time at the next step of SetRestTime.
        TimerOf(gameState, Kind_).timeRest_ = TimerOf(gameState, Kind_).timeStd_;
    });
}
