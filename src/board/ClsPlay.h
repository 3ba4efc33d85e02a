#pragma once
// The play scene's board controller: builds the positions (BaseCell) and the piece pool
// (ActCell), starts or continues a game, and owns every board rule: the drop, the fall and
// merge loops of a turn, the upgrade above level 12, rescue, game over, the ranking update and
// the save files of a game in progress. One per play scene, reached through `instance`.
//
// The rules keep all game state in these model fields; the pieces only mirror them on screen.
// Views the rules report to (the play screen through PlayView, CellAniMgr, the sound player) are
// called when their scene carries them and skipped otherwise, so the simulator and the rule tests run
// the same code on a board without its screen.

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Look.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Vec2.h"
#include "rules/GameRandom.h"
#include "state/BoardModel.h"
#include "state/ClsData.h"
#include "state/GameLog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ActCell;
class BaseCell;
class SceneObject;

class ClsPlay : public Component, public ClsPlayModel {
public:
    // The board image: entry i mirrors position i; a slot may be empty (never filled).
    using BoardImage = std::vector<std::optional<BeadCellData>>;
    using Template = Engine::Template;

    static inline Handle<ClsPlay> instance;

    static constexpr std::int32_t AnimalUpLevel = 12;
    // Passes of the fall loop and of the merge loop within one turn.
    static constexpr std::int32_t TurnLoopBound = 50;
    static constexpr double SlideSeconds = 0.3;

    // Board size and geometry (board panel coordinates, y up).
    std::int32_t Basecols = 5;
    std::int32_t Baserows = 7;
    std::int32_t x_width = 200;
    std::int32_t y_height = 200;
    std::int32_t x_base = -400;
    std::int32_t y_base = -705;

    std::vector<std::vector<Handle<BaseCell>>> BaseCellScript; // [col][row]
    std::vector<Handle<ActCell>> ActCellScript;                // the pool, by piece index
    Handle<ActCell> ActCellN1Script;                           // shows NextValue1_
    Handle<ActCell> ActCellN2Script;                           // shows NextValue2_
    BoardImage BeadCellData_;
    std::vector<MoveActCellData> MoveActCell;
    std::vector<SameActCellData> SameActCell;
    std::vector<Vec2> StartPos;

    PlayState PlayState_ = PlayState::IsEnd;
    bool IsPlayMoving = false;
    bool PlayAnimalUpGrade = false;
    bool IsAddCellFlag = false;
    std::int32_t PlayStartTurnSubcnt = 0;
    std::int32_t PlayStartTurnSub2cnt = 0;

    // One look per animal level, entry k for level k + 1; its length is the top level.
    std::vector<std::shared_ptr<const Look>> AniFaceCtl;

    // The undo snapshot.
    ClsData::GamePlayInfoS GamePlayTemp;
    BoardImage BeadCellData_Temp;

    // The exchange item's selection.
    BonusSubState BonusSubState_ = BonusSubState::Step0;
    ExchCellData ExchCellData_;
    std::vector<ExchCellData> ExchCellDataSub_;

    Handle<SceneObject> BtnUndo;

    // Set by the scene layout before the board starts.
    Template BaseCellTemplate;    // a position: BaseCell plus its tap target
    Template ActCellSPosTemplate; // a piece: ActCell and its view parts
    Handle<SceneObject> TransParent;

    // The game's own random source, seeded when the game starts and stored with its moves in
    // the game log beside the game record; a continued game draws on where it stopped.
    GameRandom Draws;
    std::vector<GameLog::Move> MoveLog;
    // The seed of each new game; empty: a seed from the system's random device. The simulator
    // and tests set it so that a game can be played again.
    static inline std::function<std::uint64_t()> NewGameSeed;

    // The simulator switches this off to play thousands of games without touching the disk;
    // the game always stores its turns.
    bool StoreGameFiles = true;

    ClsPlay();

    void OnCreate() override;
    void Start() override;

    // --- board model and new game
    void CreateBaseCell();
    void InitPlayData();
    void InitGamePlayCurr();
    void PlayGameStart();
    // A new game from `seed` that stores none of the player's files (the daily game, a replay
    // played back; src/board/ClsPlaySeededStart.cpp). Start() calls it while a SeededGame is on.
    void StartSeededGame(std::uint64_t seed);
    bool BaseCellIdxGetColRow(std::int32_t idx_, std::int32_t& col_, std::int32_t& row_);
    void initBaseCellScript(std::int32_t bidx_);
    void BeadCellData_TempInit();
    std::int32_t TopLevel() const { return static_cast<std::int32_t>(AniFaceCtl.size()); }
    std::int32_t PositionCount() const { return Basecols * Baserows; }
    BaseCell& PositionAt(std::int32_t col_, std::int32_t row_) const;
    ActCell& PieceAt(std::int32_t idx_) const;
    Vec2 PointOf(std::int32_t col_, std::int32_t row_) const;

    // Appends a move to the game's move log (stored with the next game record).
    void LogMove(const GameLog::Move& move) { MoveLog.push_back(move); }
    // A new game's random source and an empty move log.
    void StartGameLog();

    // What a tap on a position does in the board's state: a drop in normal play, the target
    // of an armed item, nothing while a turn resolves or after the game's end.
    void PositionTapped(BaseCell& position);
    // Writes a position into its board image entry (every change of a position ends here).
    void MirrorPosition(const BaseCell& position);

    // --- dropping the next animal
    void NextCellDownClick(std::int32_t col_);
    Sequence IENextCellDownClick(std::int32_t col_);
    bool FindEmptyBaseCellAll();
    bool FindEmptyBaseCellCol(std::int32_t col_);
    std::int32_t FindEmptyActCell();
    std::int32_t GetNextValue();
    bool AddActCellNew(bool isNew_);
    bool AddActCell1(bool isNew_);
    bool AddActCell2(bool isNew);

    // --- turn resolution
    Sequence IEPlayStartTurn();
    Sequence IEMoveCellDown();
    Sequence IEPlayStartTurnSub();
    Sequence IEPlayStartTurnSub2();
    bool FindEmptyBaseCellDown(std::int32_t col_, std::int32_t row_, std::int32_t DownCellIdx_,
                               std::int32_t MoveActCellidx_);
    void FindMoveCell();
    void FindSameCellS();
    void FindSameCell(std::int32_t MoveActCellidx_);
    bool GetFindSameActCell(std::int32_t ACellidx_);
    bool SameMergeCell();
    // Removes the listed neighbours of one merge; `removed` counts them.
    bool SameMergeCellSub(const SameActCellData& Sc_, std::int32_t& removed);
    std::int32_t FindActBaseCellCol(std::int32_t col_);

    // --- upgrade, rescue, game over
    std::shared_ptr<const Look> CellAniCtrl(std::int32_t idx_);
    std::int32_t GetAnimalUPValue();
    void FindUgradeAnimal();
    Sequence IEAnimalUpGrade();
    void RescueGameOver();

    // --- ranking (global state only, so the menu button may call them without a board)
    static void GameScoreDataCheck(bool isPlayEnd);
    // GameScoreDataCheck in memory only; false when the ranking is to stay as stored (score below 2).
    static bool RankGame(bool isPlayEnd);
    static bool GameScoreDataCheckSub(bool isPlayEnd);
    static void GameScoreDataDown(std::int32_t sIdx);

    // --- saving and continuing
    void FileBaseCellDataSave();
    void FileBaseCellDataLoad();
    void FileGamePlayCurrSave();
    // A settled turn: the board image, the game record and the undo count, stored whole or not at all.
    void FileTurnSave();
    void FileGamePlayCurrLoad();
    // The game log: written after the game record, read when a stored game is continued (a
    // missing, unreadable or stale log gives the game a fresh seed).
    void FileGameLogSave();
    void FileGameLogLoad();
    void FileGamePlayInfoDelete();

    // --- undo snapshot (the undo itself comes with the play screen)
    void UndoPlayToTemp();
    void SetUndoBtn(bool flag_);

    // --- board items; filled in with the play screen
    void BonusUpClick(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t Value_);
    void BonusDownClick(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t Value_);
    void BonusExchClickSub1(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t col, std::int32_t row,
                            std::int32_t Value_);
    void BonusExchClickSub2(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t col, std::int32_t row,
                            std::int32_t Value_);
    void ExchCellDataInit();
    void ExchCellDataCancel();

    // --- the rule parts of the play screen's undo and item buttons (no screen needed)
    // Whether item 1 to 4 may be armed: its game counter and its stock are both above 0.
    static bool ItemAvailable(int item);
    // No turn or item is resolving (true without a board).
    static bool BoardIsStill();
    // Whether an undo press is taken: undos left and the board at rest.
    static bool UndoPressTaken();
    // The press after its guard: the move logged, the restore, one undo less, the caption.
    void TakeBackOneStep();
    // The counting after the next-animal change: both counters, the game record, the counter
    // label (which stores the totals) or, without a screen, the totals.
    void CountShakeUse();

    // --- undo and the items' effects (src/board/ClsPlayUndo.cpp, src/board/ClsPlayItems.cpp)
    void UndoTempToPlay();
    // Restores board and game from a valid snapshot; guarded, returns normally on a failure.
    void UndoPlayData();
    bool HasUndoSnapshot() const { return GamePlayTemp.Score_ >= 1.0; }
    // Throws the snapshot away (Score_ -1) and hides the undo button.
    void DiscardUndoSnapshot();
    Sequence IEBonusUpClick(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t Value_);
    Sequence IEBonusDownClick(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t Value_);
    void ExchCellDataSubSet();
    Sequence IEBonusExchClickSub2(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t col, std::int32_t row,
                                  std::int32_t Value_);
    void BonusShakeOKClick();
    std::int32_t GetBonusShakeValue();
    // An exchange whose first animal is chosen (its marks are on the board).
    bool HasExchangeSelection() const { return BonusSubState_ != BonusSubState::Step0 || ExchCellData_.Aidx >= 0; }
    // Closes the item popup through the play screen, or disarms the item the same way on a
    // board without its screen.
    void CloseItemPopup();

private:
    // Sets one animal's value on its position and piece, mirrors the position, and lists the
    // piece as moved so that the turn looks for merges around it.
    void SetItemValue(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t value);
    // The upgrade (step +1) and the downgrade (step -1) after the badge's first half.
    Sequence IEBonusStepClick(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t Value_, std::int32_t step);
    void RestoreSnapshotPieces();
    // --- end of undo and items

private:
    void ContinueSavedGame();
    void LayOutImageEntry(std::int32_t col, std::int32_t row, const BeadCellData& data);
    void CheckSavedEntry(std::int32_t index, const std::optional<BeadCellData>& entry,
                         const std::vector<bool>& piecesPlaced) const;
    void MendBoardImageFrom(std::int32_t index);
    std::string KeepSoundBoardEntries(BoardImage& stored);
    std::string RecordFromRankingRow();
    static void EnsureRescueCounts(ClsData::GamePlayInfoS& record);

    bool boardImageRead_ = false; // FileBaseCellDataLoad found a stored image in this scene
};
