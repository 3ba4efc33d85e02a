#include "screens/ClsPlayObj.h"

#include "board/ClsPlay.h"
#include "state/ClsData.h"
#include "state/ClsGameCom.h"
#include "state/DisplayFormat.h"
#include "state/Guard.h"

#include <string>

namespace {

void Show(const Handle<SceneObject>& object, bool shown) {
    if (auto* target = object.TryGet()) {
        target->SetShown(shown);
    }
}

void Write(const Handle<Label>& label, const std::string& text) {
    if (auto* target = label.TryGet()) {
        target->text = text;
    }
}

void ScaleTo(const Handle<SceneObject>& object, float scale) {
    if (auto* target = object.TryGet()) {
        target->SetScale(scale);
    }
}

} // namespace

void ClsPlayObj::OnCreate() { ClaimInstance(instance); }

void ClsPlayObj::Start() {
    Show(PanPopUP, true);
    Show(PanBonusPopUP, false);
    Show(PanGameOverPopUP, false);
    Show(PanRestartPopUP, false);
    Show(PanHelp, false);
    const Vec2 screen = GetEngine().ScreenSize();
    ClsData::G_ScreenW = screen.x;
    ClsData::G_ScreenH = screen.y;
    ScreenSetWidth(ClsData::G_ScreenW);
    GamePlayScoreWrite();
    // The first game's help opens here, with the play screen.
}

void ClsPlayObj::ScreenSetWidth(float w_) {
    struct Row {
        float width;
        float board;
        float popups;
    };
    static constexpr Row rows[] = {{1210, 0.8f, 0.8f}, {1100, 0.75f, 0.7f}, {1000, 0.7f, 0.6f},
                                   {900, 0.65f, 0.55f}, {850, 0.6f, 0.5f},  {750, 0.5f, 0.45f}};
    if (w_ < 1400) {
        float board = 0.45f;
        float popups = 0.45f;
        for (const Row& row : rows) {
            if (w_ >= row.width) {
                board = row.board;
                popups = row.popups;
                break;
            }
        }
        for (const auto* object : {&ImgPlay, &ImgTL, &ImgTM, &ImgTR}) {
            ScaleTo(*object, board);
        }
        for (const auto* object : {&PanBonusPopUP, &PanGameOverPopUP, &PanRestartPopUP, &PanHelp}) {
            ScaleTo(*object, popups);
        }
    }
    ScreenSetPanBonusPopUPWidth(w_);
}

void ClsPlayObj::ScreenSetPanBonusPopUPWidth(float w_) {
    struct Row {
        float width;
        float y;
    };
    static constexpr Row rows[] = {{1400, 920}, {1210, 860}, {1100, 810}, {1000, 800},
                                   {900, 720},  {850, 700},  {750, 650}};
    float y = 600;
    for (const Row& row : rows) {
        if (w_ >= row.width) {
            y = row.y;
            break;
        }
    }
    if (auto* popup = PanBonusPopUP.TryGet()) {
        popup->SetLocalPosition({0, y});
    }
}

void ClsPlayObj::GamePlayScoreWrite() {
    Write(txtScore, DisplayFormat::Grouped(ClsData::GamePlayCurr.Score_));
    Write(txtTopScore, DisplayFormat::Grouped(ClsData::GamePlayTotal.Score_));
    Write(txtRescue, DisplayFormat::Grouped(ClsData::GamePlayCurr.RescueTot_));
    Write(txtTotRescue, DisplayFormat::Grouped(ClsData::GamePlayTotal.RescueTot_));
}

void ClsPlayObj::SetUndoText() {
    Write(txtUndo, "Undo-" + std::to_string(ClsData::G_UndoCount));
    if (ClsData::G_UndoCount <= 0) {
        if (auto* play = ClsPlay::instance.TryGet()) {
            play->SetUndoBtn(false);
        }
    }
}

void ClsPlayObj::CurrAddTotal() {
    Guarded("ClsPlayObj::CurrAddTotal error=", [] {
        const ClsData::GamePlayInfoS& game = ClsData::GamePlayCurr;
        ClsData::GamePlayInfoS& total = ClsData::GamePlayTotal;
        if (game.Score_ > total.Score_) {
            total.Score_ = game.Score_;
        }
        total.RescueTot_ += game.RescueTot_;
        if (game.PlayRescueCount_) {
            // Totals read before any game (no menu yet) have no counts; they start at zero.
            std::vector<double>& counts = total.PlayRescueCount_ ? *total.PlayRescueCount_
                                                                 : total.PlayRescueCount_.emplace();
            if (counts.size() < game.PlayRescueCount_->size()) {
                counts.resize(game.PlayRescueCount_->size(), 0.0);
            }
            for (std::size_t i = 0; i < game.PlayRescueCount_->size(); ++i) {
                counts[i] += (*game.PlayRescueCount_)[i];
            }
        }
        ClsGameCom::FileGamePlayTotalSave();
    });
}

void ClsPlayObj::ShowPopupGameOver(double Score_, double RCnt_) {
    Write(txtGameOverScore, DisplayFormat::Grouped(Score_));
    Write(txtGameOverRescue, DisplayFormat::Grouped(RCnt_));
    Show(PanGameOverPopUP, true);
}

void ClsPlayObj::HidePopupGameOver() { Show(PanGameOverPopUP, false); }
void ClsPlayObj::ShowPanRestart() { Show(PanRestartPopUP, true); }
void ClsPlayObj::HidePanRestart() { Show(PanRestartPopUP, false); }
// Filled in with the play screen (the help texts come with it).
void ClsPlayObj::ShowPanHelp() { Show(PanHelp, true); }
void ClsPlayObj::HidePanHelp() { Show(PanHelp, false); }
