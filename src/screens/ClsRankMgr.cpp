/*
 * Creates the ranking rows from a template and refills them from gameState.GameRankCurr. OnCreate
 * sizes ScriptClsRank, CreateItem puts the row views in, and RankReset writes through them, in
 * that order. Index i means the same entry in the table and in ScriptClsRank, and its object is
 * named i + 1. The rows call back for their medal and background.
 */
#include "screens/ClsRankMgr.h"

#include "platform/engine/Image.h"
#include "screens/ClsRank.h"
#include "state/DisplayFormat.h"
#include "state/GameState.h"
#include "state/Guard.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void ClsRankMgr::OnCreate() {
    if (!ClaimInstance(instance)) {
        return;
    }
    // Makes the slots that CreateItem assigns through at(), which throws for an index beyond them.
    ScriptClsRank.assign(gameState.GameRankCurr.size(), {});
}

void ClsRankMgr::CreateItem() {
    Guarded("ClsRankMgr::CreateItem Error=", [this] {
        for (std::size_t i = 0; i < gameState.GameRankCurr.size(); ++i) {
            // The name is data: ClsRank::Start parses it as the rank, so index 0 has to become
            // "1".
            SceneObject& row = GetEngine().Instantiate(PfbRankItem, *RankItemParent, std::to_string(i + 1));
            row.SetScale(1);
            // Rows run downwards: with a pitch of 160 the third one (i = 2) sits at y = -320.
            row.SetLocalPosition({0, -RowPitch * static_cast<float>(i)});
            Handle<ClsRank> view = row.GetHandle<ClsRank>();
            if (!view) {
                throw std::runtime_error("the row template has no ClsRank");
            }
            ScriptClsRank.at(i) = view;
            row.SetShown(true);
        }
    });
}

void ClsRankMgr::RankReset() {
    // Deliberately silent: a row that cannot be filled (an animal value without a picture)
    // ends the filling and the rows after it keep their previous content.
    try {
        TotRescueCnt->text = DisplayFormat::GroupedOrEmpty(gameState.G_leaderboard_score);
        for (std::size_t i = 0; i < gameState.GameRankCurr.size(); ++i) {
            const GameRankInfo& row = gameState.GameRankCurr[i];
            // The picture is looked up before SetData is entered, so the row that fails keeps its
            // old content too. A negative value turns into a huge index, which at() rejects.
            ScriptClsRank.at(i)->SetData(row.Score, row.RescueCnt, row.MaxValue_, row.WDate,
                                         SPRAnimal.at(static_cast<std::size_t>(row.MaxValue_)), row.CurrPlay);
        }
    } catch (...) {
    }
}

void ClsRankMgr::WriteCaptions() {
    Guarded("ClsRankMgr::WriteCaptions Error=", [this] {
        for (const Handle<ClsRank>& row : ScriptClsRank) {
            if (ClsRank* view = row.TryGet()) {
                view->WriteCaptions();
            }
        }
    });
}

namespace {
const ClsRankMgr::Picture& ByRank(const std::vector<ClsRankMgr::Picture>& pictures, int rank_) {
    // Both checks must come first: a negative rank would turn into a huge index, and size() - 1
    // would wrap around on an empty list.
    if (pictures.empty() || rank_ < 0) {
        throw std::out_of_range("no picture for rank " + std::to_string(rank_));
    }
    // Every rank at or beyond the last entry shows the last picture.
    return pictures[std::min(static_cast<std::size_t>(rank_), pictures.size() - 1)];
}
} // namespace

const ClsRankMgr::Picture& ClsRankMgr::GetMedal(int rank_) const { return ByRank(SPRMedal, rank_); }

const ClsRankMgr::Picture& ClsRankMgr::GetGB(int rank_) const { return ByRank(SPRBG, rank_); }
