#include "board/BaseCell.h"

#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "state/ClsData.h"
#include "state/Guard.h"

void BaseCell::Start() { WorkFlag = false; }

void BaseCell::OnClick() {
    if (WorkFlag) {
        return;
    }
    WorkFlag = true;
    Guarded("BaseCell::OnClick error=", [this] {
        ClsPlay& play = *ClsPlay::instance;
        if (play.IsPlayMoving) {
            return;
        }
        using PlayState = ClsPlay::PlayState;
        switch (play.PlayState_) {
        case PlayState::IsPlay:
            play.PlayState_ = PlayState::IsMove;
            play.LogMove({GameLog::Move::Kind::Drop, BaseCellcol_, -1, 0});
            play.NextCellDownClick(BaseCellcol_);
            // A drop that found the board full has ended the game already; it stays IsEnd.
            if (play.PlayState_ == PlayState::IsMove) {
                play.PlayState_ = PlayState::IsPlay;
            }
            break;
        case PlayState::Bonus2:
            if (BaseCellAidx_ < 0) {
                break;
            }
            play.LogMove({GameLog::Move::Kind::Item, BaseCellBeadidx_, -1, 2});
            play.BonusUpClick(BaseCellBeadidx_, BaseCellAidx_, BaseCellvalue_);
            play.PlayState_ = PlayState::IsPlay;
            ClsData::SpendItemUse(2);
            play.FileGamePlayCurrSave();
            play.CloseItemPopup();
            if (auto* view = PlayView::Current()) {
                view->ItemCountsChanged(2);
            }
            break;
        case PlayState::Bonus3:
            if (BaseCellAidx_ < 0) {
                break;
            }
            play.LogMove({GameLog::Move::Kind::Item, BaseCellBeadidx_, -1, 3});
            play.BonusDownClick(BaseCellBeadidx_, BaseCellAidx_, BaseCellvalue_);
            play.PlayState_ = PlayState::IsPlay;
            ClsData::SpendItemUse(3);
            play.FileGamePlayCurrSave();
            play.CloseItemPopup();
            if (auto* view = PlayView::Current()) {
                view->ItemCountsChanged(3);
            }
            break;
        case PlayState::Bonus4:
            if (BaseCellAidx_ < 0) {
                break;
            }
            if (play.BonusSubState_ == ClsPlay::BonusSubState::Step0) {
                play.BonusExchClickSub1(BaseCellBeadidx_, BaseCellAidx_, BaseCellcol_, BaseCellrow_, BaseCellvalue_);
            } else if (play.BonusSubState_ == ClsPlay::BonusSubState::Step1) {
                play.BonusExchClickSub2(BaseCellBeadidx_, BaseCellAidx_, BaseCellcol_, BaseCellrow_, BaseCellvalue_);
            }
            break;
        case PlayState::Bonus1: // the shake item is applied from its popup
        case PlayState::IsMove:
        case PlayState::IsPause:
        case PlayState::IsEnd:
            break;
        }
    });
    WorkFlag = false;
}

void BaseCell::SetBaseCellData(std::int32_t Bidx_, std::int32_t Aidx_, std::int32_t value_, std::int32_t col_,
                               std::int32_t row_, float x_, float y_, double score_, CellState state_) {
    BaseCellBeadidx_ = Bidx_;
    BaseCellAidx_ = Aidx_;
    BaseCellvalue_ = value_;
    BaseCellcol_ = col_;
    BaseCellrow_ = row_;
    BaseCellx_ = x_;
    BaseCelly_ = y_;
    BaseCellscore_ = score_;
    BaseCellstate_ = state_;
    Guarded("BaseCell::SetBaseCellData error=", [this] { ClsPlayBeadCellDataSetData(); });
}

void BaseCell::ClsPlayBeadCellDataSetData() {
    ClsPlay& play = *ClsPlay::instance;
    play.BeadCellData_.at(static_cast<std::size_t>(BaseCellBeadidx_)) =
        ClsPlay::BeadCellData(BaseCellBeadidx_, BaseCellAidx_, BaseCellvalue_, BaseCellcol_, BaseCellrow_, BaseCellx_,
                              BaseCelly_, BaseCellscore_, BaseCellstate_);
}

void BaseCell::Reset() {
    BaseCellAidx_ = -1;
    BaseCellvalue_ = -1;
    BaseCellscore_ = -1;
    BaseCellstate_ = CellState::EMPTY;
    ClsPlayBeadCellDataSetData();
}
