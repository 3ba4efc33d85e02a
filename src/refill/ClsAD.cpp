/*
 * Draws one row of the shared table ClsData::ADInfo and restarts its cool-down after an accepted
 * tap. SetAD2 starts a repeating sequence that redraws from the row, so the display follows
 * whatever ClsADMgr has subtracted meanwhile. OnClick reads the same row to choose between refusal
 * and grant; the stock itself is changed in ClsADMgr.
 */
#include "refill/ClsAD.h"

#include "refill/ClsADMgr.h"
#include "state/ClsComFun.h"
#include "state/ClsData.h"
#include "state/ClsSoundManager.h"
#include "state/Guard.h"

namespace {
constexpr const char* RestTimeSequence = "SetRestTime";
constexpr int TitleText = 2;       // title of kind k: language entry k + 2
constexpr int DescriptionText = 6; // description of kind k: entry k + 6

ClsData::ADInfoStru& TimerOf(int kind) { return ClsData::ADInfo.at(static_cast<std::size_t>(kind)); }
} // namespace

void ClsAD::SetAD1() {
    const auto title = static_cast<std::size_t>(Kind_) + TitleText;
    const auto description = static_cast<std::size_t>(Kind_) + DescriptionText;
    txtTitle_->text = ClsData::G_Lang_S.at(title);
    txtDesc_->text = ClsData::G_Lang_S.at(description);
}

void ClsAD::SetAD2() {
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
    const ClsData::ADInfoStru& timer = TimerOf(Kind_);
    const float r = timer.timeRest_;
    if (r > 0) {
        txttimeRest_->text = ClsComFun::Timedisplay(r);
        // A row with 450 of its 900 seconds left fills half the bar.
        ImgRestTime->fillAmount = r / timer.timeStd_; // above 1 shows as full
    } else {
        txttimeRest_->text.clear();
        ImgRestTime->fillAmount = 0;
    }
}

void ClsAD::OnClick() {
    Guarded("ClsAD::OnClick=", [this] {
        if (TimerOf(Kind_).timeRest_ > 0) {
            ClsSoundManager::instance->PlaySound("AClipLose");
            return;
        }
        ClsSoundManager::instance->PlaySound("AClipBtn");
        ClsADMgr::instance->BtnBonusClick(Kind_);
        // Set only after the grant call returns: a kind that BtnBonusClick rejects by throwing
        // gets no cool-down.
        TimerOf(Kind_).timeRest_ = TimerOf(Kind_).timeStd_;
    });
}
