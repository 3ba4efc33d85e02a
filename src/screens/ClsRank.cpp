#include "screens/ClsRank.h"

#include "platform/engine/SceneObject.h"
#include "state/ClsData.h"
#include "state/DisplayFormat.h"
#include "state/Guard.h"

#include <string>

void ClsRank::Start() {
    Guarded("ClsRank::Start Error=", [this] {
        txtScore->text = ClsData::G_Lang_S.at(0);
        txtResque->text = ClsData::G_Lang_S.at(1);
        txtRank->text = Owner().Name();
        rank_ = std::stoi(txtRank->text);
        ImgFlower->Owner().SetShown(rank_ < 4);
        SetMedal();
    });
}

void ClsRank::SetData(double Score_, double ResqueCnt_, int MaxValue_, DateTime Time_,
                      const ClsRankMgr::Picture& sprite_, bool isCurrPlay) {
    Guarded("ClsRank::SetData Error=", [&] {
        if (!(Score_ > 0)) {
            txtScoreValue->text.clear();
            txtResqueValue->text.clear();
            txtMaxValue->text.clear();
            txtTime->text.clear();
            return;
        }
        txtScoreValue->text = DisplayFormat::Grouped(Score_);
        txtResqueValue->text = DisplayFormat::Grouped(ResqueCnt_);
        txtMaxValue->text = (isCurrPlay ? "C" : "") + DisplayFormat::Plain(MaxValue_);
        txtTime->text = DisplayFormat::ShortDate(Time_);
        sprite_.ApplyTo(*ImgMaxAnimal);
    });
}

void ClsRank::SetMedal() {
    ClsRankMgr::instance->GetMedal(rank_).ApplyTo(*ImgMedal);
    ClsRankMgr::instance->GetGB(rank_).ApplyTo(*ImgBg);
}
