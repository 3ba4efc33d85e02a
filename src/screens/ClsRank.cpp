/*
 * Shows one ranking entry in a row. Start takes the rank from the object's name and chooses
 * flower, medal and background from it, while SetData writes the values and can be repeated for
 * new ones. The pictures by rank come from ClsRankMgr::instance, so that manager must exist before
 * Start runs.
 */
#include "screens/ClsRank.h"

#include "platform/engine/SceneObject.h"
#include "screens/ReplayExport.h"
#include "state/DisplayFormat.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/TextTable.h"

#include <optional>
#include <string>

void ClsRank::WriteCaptions() {
    txtScore->text = TextTable::FromLanguageTable(gameState, TextId::Score);
    txtResque->text = TextTable::FromLanguageTable(gameState, TextId::Rescued);
}

void ClsRank::Start() {
    Guarded("ClsRank::Start Error=", [this] {
        WriteCaptions();
        txtRank->text = Owner().Name();
        // std::stoi throws on a name that does not begin with a number, and then flower and medal
        // are not set. ClsRankMgr::CreateItem supplies the names "1" to "10".
        rank_ = std::stoi(txtRank->text);
        ImgFlower->Owner().SetShown(rank_ < 4);
        SetMedal();
    });
}

void ClsRank::SetData(double Score_, double ResqueCnt_, int MaxValue_, DateTime Time_,
                      const ClsRankMgr::Picture& sprite_, bool isCurrPlay) {
    Guarded("ClsRank::SetData Error=", [&] {
        // Handled before the early return below, so that a row that becomes empty hides its button
        // too.
        if (SceneObject* button = BtnReplay.TryGet()) {
            // Only the game of the game log has its moves: the row with its score.
            const std::optional<Replay> replay = Score_ > 0 ? ReplayExport::CurrentGame(gameState) : std::nullopt;
            button->SetShown(replay && replay->score == Score_);
        }
        // Written as a negation so that a NaN score counts as empty as well.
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
        txtTime->text = DisplayFormat::ShortDate(Time_, gameState.PlaySetting.LangSelect);
        sprite_.ApplyTo(*ImgMaxAnimal);
    });
}

void ClsRank::ReplayClick() {
    Guarded("ClsRank::ReplayClick Error=", [this] {
        // The export runs even when the popup has no line to name its outcome.
        const std::string outcome = ReplayExport::Outcome(gameState, ReplayExport::Export(gameState));
        if (Label* line = ClsRankMgr::instance->ReplayOutcome.TryGet()) {
            line->text = outcome;
        }
    });
}

void ClsRank::SetMedal() {
    ClsRankMgr::instance->GetMedal(rank_).ApplyTo(*ImgMedal);
    ClsRankMgr::instance->GetGB(rank_).ApplyTo(*ImgBg);
}
