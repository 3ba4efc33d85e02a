#pragma once
// The play scene's board: builds the positions (BaseCell) and the piece pool (ActCell), holds
// the game as a BoardRules value, hands it each move (a drop, an item, an undo) and animates the
// events the move returns with the game's waits and sounds, and stores the game at the moments
// the events name. One per play scene, reached through `instance`.
//
// The rules are the one source of truth: the positions, pieces, board image and the game record
// in ClsData are the rules' state as the screen has shown it so far. What tests and the
// simulator set by hand between moves (the coming animals, the undos left, the item stock) is
// handed to the rules at the next move. The play screen is told through the PlayView it hands
// over (SetView) only; without a screen (the simulator, board tests) nobody is told.

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Look.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Vec2.h"
#include "rules/BoardRules.h"
#include "rules/GameRandom.h"
#include "state/BoardModel.h"
#include "state/GameLog.h"
#include "state/GamePlayInfoS.h"
#include "state/SaveFiles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ActCell;
class BaseCell;
class PlayView;
class SceneObject;

class GameState;

class ClsPlay : public Component, public ClsPlayModel {
public:
    // The board image: entry i mirrors position i; a slot may be empty (never filled).
    using BoardImage = std::vector<std::optional<BeadCellData>>;
    using Template = Engine::Template;
    using Turn = BoardRules::Turn;
    using Event = BoardRules::Event;

    static inline Handle<ClsPlay> instance;

    // The game state this board was handed (the board checks of tests and the simulator read it).
    const GameState& Game() const { return gameState; }

    static constexpr double SlideSeconds = 0.3;
    static constexpr double PassSeconds = 0.1;
    static constexpr double BadgeSeconds = 0.5;

    // Board size and geometry (board panel coordinates, y up).
    std::int32_t Basecols = BoardRules::Columns;
    std::int32_t Baserows = BoardRules::Rows;
    std::int32_t x_width = 200;
    std::int32_t y_height = 200;
    std::int32_t x_base = -400;
    std::int32_t y_base = -705;

    // The game itself.
    BoardRules Rules;

    std::vector<std::vector<Handle<BaseCell>>> BaseCellScript; // [col][row]
    std::vector<Handle<ActCell>> ActCellScript;                // the pool, by piece index
    Handle<ActCell> ActCellN1Script;                           // shows NextValue1_
    Handle<ActCell> ActCellN2Script;                           // shows NextValue2_
    // The rules' board image as last stored or settled.
    BoardImage BeadCellData_;
    std::vector<Vec2> StartPos;

    // The screen's input state: play, a turn under way, an armed item, the game's end.
    PlayState PlayState_ = PlayState::IsEnd;
    bool IsPlayMoving = false;

    // One look per animal level, entry k for level k + 1; its length is the top level.
    std::vector<std::shared_ptr<const Look>> AniFaceCtl;

    // The rules' undo snapshot, read-only.
    const GamePlayInfoS& GamePlayTemp;
    const BoardImage& BeadCellData_Temp;

    // The exchange item's selection: the first animal and the neighbours it may change with.
    BonusSubState BonusSubState_ = BonusSubState::Step0;
    ExchCellData ExchCellData_;
    std::vector<ExchCellData> ExchCellDataSub_;

    Handle<SceneObject> BtnUndo;

    // Set by the scene layout before the board starts.
    Template BaseCellTemplate;    // a position: BaseCell plus its tap target (a Button), if any
    Template ActCellSPosTemplate; // a piece: ActCell and its view parts
    Handle<SceneObject> TransParent;

    // The game's own random source and move log (the rules'), stored in the game log beside
    // the game record; a continued game draws on where it stopped.
    GameRandom& Draws;
    const std::vector<GameLog::Move>& MoveLog;
    // The seed of each new game; empty: a seed from the system's random device. The simulator
    // and tests set it so that a game can be played again.
    static inline std::function<std::uint64_t()> NewGameSeed;

    // The simulator switches this off to play thousands of games without touching the disk;
    // the game always stores its turns.
    bool StoreGameFiles = true;
    // The files a continued game is read from and the moves are stored in, fixed as the board
    // starts: the data folder, or the scratch folder of a seeded game (ClsGameCom::GameFolder).
    // Empty before Start.
    const SaveFiles& GameFiles() const { return gameFiles_.value(); }

    explicit ClsPlay(GameState& game);

    // The play screen of this scene, told what the moves change while `owner` lives.
    void SetView(const Handle<Component>& owner, PlayView& view);

    void OnCreate() override;
    void Start() override;

    // --- building the board and starting a game
    void CreateBaseCell();
    // The views of a fresh game: every position free, the pool parked, undo count and labels.
    void InitPlayData();
    void PlayGameStart();
    // A new game from `seed` that stores none of the player's files (the daily game, a replay
    // played back; src/board/ClsPlayStart.cpp). Start() calls it while a SeededGame is on.
    void StartSeededGame(std::uint64_t seed);
    bool BaseCellIdxGetColRow(std::int32_t idx_, std::int32_t& col_, std::int32_t& row_);
    void initBaseCellScript(std::int32_t bidx_);
    std::int32_t TopLevel() const { return static_cast<std::int32_t>(AniFaceCtl.size()); }
    std::int32_t PositionCount() const { return Basecols * Baserows; }
    BaseCell& PositionAt(std::int32_t col_, std::int32_t row_) const;
    BaseCell& PositionAt(std::int32_t index) const { return PositionAt(index % Basecols, index / Basecols); }
    ActCell& PieceAt(std::int32_t idx_) const;
    Vec2 PointOf(std::int32_t col_, std::int32_t row_) const;
    // The seed of a new game (NewGameSeed or the system's random device).
    static std::uint64_t NewSeed();

    // What a tap on a position does in the board's state (its tap target calls this): a drop in
    // normal play, the target of an armed item, nothing while a turn resolves or after the game's
    // end. A tap on a position whose tap is still being handled is dropped.
    void PositionTapped(BaseCell& position);
    // The handler the board gives a position's tap target: the tap goes to PositionTapped while
    // the board and the position live.
    std::function<void()> TapHandler(const Handle<BaseCell>& position);

    // --- moves
    void NextCellDownClick(std::int32_t col_);
    void BonusUpClick(std::int32_t Bidx_);
    void BonusDownClick(std::int32_t Bidx_);
    void BonusExchClickSub1(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t col, std::int32_t row,
                            std::int32_t Value_);
    void BonusExchClickSub2(std::int32_t Bidx_);
    // The next-animal change from its popup's confirm button, counted and stored.
    void BonusShakeOKClick();
    // The undo press after its guard: one step back, one undo less, the caption.
    void TakeBackOneStep();
    void ExchCellDataInit();
    void ExchCellDataCancel();
    // A draw of the game's source at the shown highest level.
    std::int32_t GetNextValue();
    // A draw of the next-animal change's pick on the rules' board.
    std::int32_t GetBonusShakeValue() { return Rules.DrawShakeValue(); }

    // --- upgrade, looks, game over
    std::shared_ptr<const Look> CellAniCtrl(std::int32_t idx_);
    std::int32_t GetAnimalUPValue();
    // The end of the game: the popup, the game's totals and ranking, the board for the next.
    void RescueGameOver();

    // --- ranking (the game state only, so the menu button may call them without a board)
    static void GameScoreDataCheck(GameState& gameState, bool isPlayEnd);
    // GameScoreDataCheck in memory only; false when the ranking is to stay as stored (score below 2).
    static bool RankGame(GameState& gameState, bool isPlayEnd);
    static bool GameScoreDataCheckSub(GameState& gameState, bool isPlayEnd);
    static void GameScoreDataDown(GameState& gameState, std::int32_t sIdx);

    // --- saving and continuing
    void FileBaseCellDataSave();
    void FileBaseCellDataLoad();
    void FileGamePlayCurrSave();
    // A settled turn: the board image, the game record and the undo count, stored whole or not at all.
    void FileTurnSave();
    void FileGamePlayCurrLoad();
    // The game log: written after the game record.
    void FileGameLogSave();
    void FileGamePlayInfoDelete();

    // --- the undo button and the item buttons' guards (no screen needed)
    void SetUndoBtn(bool flag_);
    // Whether item 1 to 4 may be armed: its game counter and its stock are both above 0.
    static bool ItemAvailable(const GameState& gameState, int item);
    // No turn or item is resolving (true without a board).
    static bool BoardIsStill();
    // Whether an undo press is taken: undos left and the board at rest.
    static bool UndoPressTaken(const GameState& gameState);
    bool HasUndoSnapshot() const { return Rules.HasUndoSnapshot(); }
    // An exchange whose first animal is chosen (its marks are on the board).
    bool HasExchangeSelection() const { return BonusSubState_ != BonusSubState::Step0 || ExchCellData_.Aidx >= 0; }
    // Disarms the armed item as the popup's close button does and has the screen hide the popup.
    void CloseItemPopup();

private:
    void HandleTap(BaseCell& position);

    // --- handing moves to the rules and showing them
    // What was set by hand since the last move goes into the rules.
    void HandOverEdits();
    // Where the animation of a move stands in its events.
    struct Cursor {
        std::shared_ptr<const Turn> turn;
        std::size_t next = 0;
        bool AtEnd() const { return next >= turn->events.size(); }
        const Event& Peek() const { return turn->events[next]; }
    };
    // Shows the events up to the next pause of `pause` (consumed too); true when any was shown.
    bool ShowUntil(Cursor& at, BoardRules::Pause pause, bool* fell = nullptr);
    void ShowUpTo(Cursor& at, std::size_t end);
    void ShowEvent(const Turn& turn, const Event& event);
    // The steps of a turn, each a Sequence of its own as the screen has always run them.
    Sequence IEPlayStartTurn(std::shared_ptr<Cursor> at);
    Sequence IEMoveCellDown(std::shared_ptr<Cursor> at);
    Sequence IEPlayStartTurnSub(std::shared_ptr<Cursor> at);
    Sequence IEPlayStartTurnSub2(std::shared_ptr<Cursor> at);
    Sequence IEAnimalUpGrade(std::shared_ptr<Cursor> at);
    // A turn after its first events: the falls and merges, its store, the upgrade.
    Sequence IETurnAndUpgrade(std::shared_ptr<Cursor> at);
    Sequence IENextCellDownClick(std::shared_ptr<const Turn> turn);
    Sequence IEBonusStepClick(std::shared_ptr<Cursor> at);
    Sequence IEBonusExchClickSub2(std::shared_ptr<Cursor> at);
    void StartMove(const char* prefix, Sequence sequence);
    void UseStepItem(BoardRules::Item item, std::int32_t Bidx_);

    // --- what the events change on screen
    void ShowFall(const Event& event);
    void ShowMerged(const Event& event);
    void ShowRescued(const Event& event);
    void ShowScored(const Event& event);
    void ShowNext(std::int32_t next1, std::int32_t next2);
    void ShowSpent(BoardRules::Item item);
    void ShowStored(const Event& event, const BoardRules::StoredGame& saved);
    void ShowRestored();
    void ShowGameOver(const BoardRules::StoredGame& saved);
    // The rules' record, undo count and board image as the screen's.
    void PublishRules();
    // Every position and piece as the rules' board image has them, pieces straight to their points.
    void LayOutBoard();
    void ResetPieces();
    // After a move whose showing failed: the board shows the rules' state at once (what the move
    // would have stored is stored with the next one).
    void CatchUpWithRules();

    // --- continuing a stored game
    void StartRules();
    std::optional<GameRandom> StoredDraws(std::vector<GameLog::Move>& moves);
    BeadCellData BuiltEntry(std::int32_t index) const;
    std::string KeepSoundBoardEntries(BoardImage& stored);
    std::string RecordFromRankingRow();
    static void EnsureRescueCounts(GamePlayInfoS& record);
    static GamePlayInfoS FreshGameRecord();

    bool boardImageRead_ = false; // FileBaseCellDataLoad found a stored image in this scene
    // The merge being shown: its piece's level before and the pieces it absorbed.
    std::int32_t mergeLevel_ = 0;
    std::int32_t mergeCount_ = 0;
    // An item spent in the move being shown, counted on screen when its record is stored.
    std::optional<BoardRules::Item> spent_;
    bool restoring_ = false;

private:
    // The screen's view while the component that handed it over lives; nullptr otherwise.
    PlayView* View() const { return viewOwner_.TryGet() != nullptr ? view_ : nullptr; }

    GameState& gameState;
    std::optional<SaveFiles> gameFiles_;
    Handle<Component> viewOwner_;
    PlayView* view_ = nullptr;
};
