#include "rules/StoredGameEnd.h"

#include "platform/io/FileWriteQueue.h"
#include "platform/time/LocalDateTime.h"
#include "rules/BestGameFile.h"
#include "rules/GameRanking.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/LogMgr.h"

#include <optional>
#include <string>

// The totals and ranking row of the finished game, then its stored files removed, in the order of
// GameEndJournal, so that a kill or a failed write between any two steps neither loses the game
// nor lets it be continued and counted a second time. A commit that fails is tried again, since a new game soon
// replaces the stored files; one that keeps failing leaves memory as the files say and the stored game in place, to be
// ended and counted when it is next played.
void StoredGameEnd::Store(GameState& gameState, std::string_view prefix) {
    static constexpr int CommitAttempts = 3;
    try {
        ClsGameCom::TakeLeftoverGameEnd(gameState); // an earlier end still unfinished is carried on
        const GamePlayInfoS totalsBefore = gameState.GamePlayTotal;
        const std::vector<GameRankInfo> rankingBefore = gameState.GameRankCurr;
        ClsGameCom::AddGameToTotals(gameState);
        const bool rankingChanged =
            GameRanking::Rank(gameState.GameRankCurr, gameState.GamePlayCurr, true, LocalDateTime::Now());
        // The turn's queued saves land first: a game record written after the deletion below
        // would bring the finished game back to be continued and counted again.
        FileWriteQueue::Game().Flush();
        // The finished game's replay is kept when it is the device's best, before its log goes
        // with the stored game: the best score is reported to the game server with it.
        BestGameFile(ClsGameCom::GameFolder(gameState), [prefix](const std::string& line) {
            LogMgr::Write(std::string(prefix) + line, true, 1);
        }).KeepFromGameLog(0);
        const GameEndJournal journal = ClsGameCom::GameEnd(gameState);
        for (int attempt = 1;; ++attempt) {
            try {
                journal.Commit(gameState.GamePlayTotal,
                               rankingChanged ? std::optional(gameState.GameRankCurr) : std::nullopt);
                break;
            } catch (const std::exception& e) {
                if (attempt == CommitAttempts) {
                    gameState.GamePlayTotal = totalsBefore;
                    gameState.GameRankCurr = rankingBefore;
                    throw;
                }
                LogMgr::Write(std::string(prefix) + e.what() + "; trying again", true, 1);
            }
        }
        journal.Finish(); // a failure here is finished by the next start
    } catch (const std::exception& e) {
        LogMgr::Write(std::string(prefix) + e.what(), true, 1);
    }
}
