#pragma once
// Puts a finished game into the totals and the ranking files exactly once, whenever the process
// dies or a write fails on the way. Folding a game in adds its rescued animals, so it cannot just
// be done again; and the totals, the ranking and the stored game (board image, game record) are
// separate files, each replaced atomically but never together. So the end first stores its
// outcome, the totals and the ranking as they must become, in a folder of its own that appears
// with one rename; after that, finishing the end is deleting and copying, which may be repeated.
//
// The order, with what a kill between two steps leaves:
//  1. the new totals and ranking go into "<data>/GameEnd.new"            (killed: nothing counted,
//     which is renamed to "<data>/GameEnd": the commit point               the game still stored)
//  2. the board image, then the game record are deleted; "GameEnd" is renamed "GameEnd.copy"
//  3. the totals file, then the ranking file are replaced from the folder (killed after 1: the
//  4. the folder's files, then the folder are removed                       next start finishes 2-4)
// The stored game is deleted only after its outcome is committed, and a committed outcome is
// copied only after the stored game is gone, so it can neither be continued and counted again
// nor be lost. The first scene of a process that reads these files calls RecoverOnce.

#include "state/GamePlayInfoS.h"
#include "state/GameRankInfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameEndJournal {
public:
    static constexpr std::string_view PendingFolder = "/GameEnd.new";
    static constexpr std::string_view CommittedFolder = "/GameEnd";
    static constexpr std::string_view CopyingFolder = "/GameEnd.copy";

    // What a finished end wrote into the totals and ranking files.
    struct Outcome {
        std::optional<GamePlayInfoS> totals;
        std::optional<std::vector<GameRankInfo>> ranking;
    };

    GameEndJournal(std::string dataDirectory, bool sync);

    // Step 1. Throws when the commit point was not reached: the files are then as before, and so
    // is a folder that an earlier end left (the new end is written beside it and replaces it only
    // at the commit, so the caller must have taken it in first: TakeLeftoverInto).
    // `ranking` is absent when the end leaves the ranking unchanged.
    void Commit(const GamePlayInfoS& totals, const std::optional<std::vector<GameRankInfo>>& ranking) const;
    // Steps 2 to 4 of a committed end, from wherever an earlier attempt stopped; nothing when no
    // end is committed. Throws on a failure (the folder stays for the next attempt).
    Outcome Finish() const;

    // The outcome of a committed end that is not finished yet (its folder is still there): an end
    // of an earlier process whose recovery failed, or of this process whose Finish failed.
    // Nothing when there is none; throws when its files cannot be read.
    Outcome Leftover() const;
    // Takes a leftover end's outcome into the totals and the ranking in memory, so that the next
    // end, which replaces the folder, carries it on: the rescued counts and the best score come
    // from the outcome, the item stock from memory (items are used and refilled between ends);
    // the ranking is the outcome's, with the rows of an unfinished game marked current in memory
    // since that end (dated after all its rows) placed in it by score. Taking in the same
    // outcome twice changes nothing.
    static void TakeLeftoverInto(const Outcome& leftover, GamePlayInfoS& totals, std::vector<GameRankInfo>& ranking);

    // Finishes an end that an earlier process committed but did not finish; the first call of a
    // process only (later ends of the same process are finished by their own Finish, and their
    // outcome is already in memory). Throws like Finish.
    Outcome RecoverOnce() const;
    static void AllowRecoveryAgainForTests();

private:
    std::string Folder(std::string_view name) const { return directory_ + std::string(name); }

    std::string directory_;
    bool sync_;
};
