/*
 * Lays out the play screen and writes its numbers, reading them from GameState at each call, so
 * callers repeat the write after a change. Start hides the panels, scales the scene for its width,
 * writes the scores and may open the help. At a game's end ShowPopupGameOver compares the score
 * with the old best, so CurrAddTotal has to come after it. The local helpers skip handles without
 * an object.
 */
#include "screens/ClsPlayObj.h"

#include "items/ClsItemPopupMgr.h"
#include "items/ClsItemText.h"
#include "platform/engine/Engine.h"
#include "screens/ClsPlayHelp.h"
#include "screens/ClsPlayMenu.h"
#include "screens/PlayTexts.h"
#include "state/ClsGameCom.h"
#include "state/DailyBest.h"
#include "state/DisplayFormat.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/SeededGame.h"

#include <iterator>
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

void ClsPlayObj::OnCreate() {
    // The text table is prepared just for the component that holds the instance.
    if (ClaimInstance(instance)) {
        PlayTexts::EnsureTable(gameState);
    }
}

void ClsPlayObj::ItemCountsChanged(int item) {
    ClsItemText* counters = ClsItemText::instance.TryGet();
    if (counters == nullptr) {
        return;
    }
    switch (item) {
    case 1:
        counters->SetBonusText1();
        break;
    case 2:
        counters->SetBonusText2();
        break;
    case 3:
        counters->SetBonusText3();
        break;
    case 4:
        counters->SetBonusText4();
        break;
    // Any number outside 1 to 4 goes to the general refresh.
    default:
        counters->SetBonusText();
        break;
    }
}

// The result tells whether a popup manager exists, not whether a popup was open.
bool ClsPlayObj::CloseItemPopup() {
    ClsItemPopupMgr* popup = ClsItemPopupMgr::instance.TryGet();
    if (popup == nullptr) {
        return false;
    }
    popup->HidePopup();
    return true;
}

void ClsPlayObj::Start() {
    // The parent panel is switched on while its popups are hidden one by one, so showing one later
    // needs a single call.
    Show(PanPopUP, true);
    Show(PanBonusPopUP, false);
    Show(PanGameOverPopUP, false);
    Show(PanRestartPopUP, false);
    Show(PanHelp, false);
    const Vec2 screen = GetEngine().ScreenSize();
    gameState.G_ScreenW = screen.x;
    gameState.G_ScreenH = screen.y;
    ScreenSetWidth(gameState.G_ScreenW);
    GamePlayScoreWrite();
    // The help opens by itself on the very first usual game (not over a daily game or a
    // playback, which store nothing); the flag is stored before it shows.
    if (gameState.PlaySetting.FirstGame && !SeededGame::Current()) {
        gameState.PlaySetting.FirstGame = false;
        ClsPlayMenu::FilePlaySettingSave(gameState);
        ShowPanHelp();
    }
}

namespace {

// A 0 in board or popups means "leave the designed scale"; bonusY has no such marker and is
// applied at every width.
struct WidthRow {
    float width;
    float board;
    float popups;
    float bonusY;
};

// The first row whose width the screen reaches is taken; the last row is "below 750".
constexpr WidthRow WidthRows[] = {{1400, 0, 0, 920},       {1210, 0.8f, 0.8f, 860},  {1100, 0.75f, 0.7f, 810},
                                  {1000, 0.7f, 0.6f, 800}, {900, 0.65f, 0.55f, 720}, {850, 0.6f, 0.5f, 700},
                                  {750, 0.5f, 0.45f, 650}, {0, 0.45f, 0.45f, 600}};

// A width of 1080 passes over 1400, 1210 and 1100 and takes the 1000 row: board 0.7, popups 0.6,
// bonusY 800. The rows must stay in descending order for this to hold.
const WidthRow& RowFor(float w_) {
    for (const WidthRow& row : WidthRows) {
        if (w_ >= row.width) {
            return row;
        }
    }
    return WidthRows[std::size(WidthRows) - 1]; // NaN or negative widths
}

} // namespace

float ClsPlayObj::BoardScaleFor(float w_) { return RowFor(w_).board; }
float ClsPlayObj::PopupScaleFor(float w_) { return RowFor(w_).popups; }
float ClsPlayObj::BonusPopupYFor(float w_) { return RowFor(w_).bonusY; }

void ClsPlayObj::ScreenSetWidth(float w_) {
    const float board = BoardScaleFor(w_);
    const float popups = PopupScaleFor(w_);
    // False from 1400 on, where the row holds 0; scaling by that 0 would make the board vanish.
    if (board > 0) {
        for (const auto* object : {&ImgPlay, &ImgTL, &ImgTM, &ImgTR}) {
            ScaleTo(*object, board);
        }
    }
    if (popups > 0) {
        for (const auto* object : {&PanBonusPopUP, &PanGameOverPopUP, &PanRestartPopUP, &PanHelp}) {
            ScaleTo(*object, popups);
        }
    }
    // Outside both conditions, since the bonus popup is placed even when no scale changes.
    ScreenSetPanBonusPopUPWidth(w_);
}

void ClsPlayObj::ScreenSetPanBonusPopUPWidth(float w_) {
    if (auto* popup = PanBonusPopUP.TryGet()) {
        popup->SetLocalPosition({0, BonusPopupYFor(w_)});
    }
}

void ClsPlayObj::GamePlayScoreWrite() {
    Write(txtScore, DisplayFormat::Grouped(gameState.GamePlayCurr.Score_));
    Write(txtTopScore, DisplayFormat::Grouped(gameState.GamePlayTotal.Score_));
    Write(txtRescue, DisplayFormat::Grouped(gameState.GamePlayCurr.RescueTot_));
    Write(txtTotRescue, DisplayFormat::Grouped(gameState.GamePlayTotal.RescueTot_));
}

void ClsPlayObj::SetUndoText() { Write(txtUndo, "Undo-" + std::to_string(gameState.G_UndoCount)); }

void ClsPlayObj::CurrAddTotal(GameState& gameState) {
    Guarded("ClsPlayObj::CurrAddTotal error=", [&gameState] {
        // Added before the save, so the file includes this game; a throw while adding skips the
        // save. A second call for the same game would run the addition again.
        ClsGameCom::AddGameToTotals(gameState);
        ClsGameCom::FileGamePlayTotalSave(gameState);
    });
}

// The daily game's end keeps its score as the day's best when it beats it; true for a new best.
bool ClsPlayObj::RecordDailyBest(double score) {
    bool newBest = false;
    Guarded("ClsPlayObj::RecordDailyBest=", [this, score, &newBest] {
        const DailyBest best(gameState.G_RootPAthpersistentDataPath);
        // Current() is dereferenced, so a seeded game must be running; ShowPopupGameOver calls
        // this just for a daily one. The cast drops any fraction of the score. If the record
        // throws, newBest stays false and no new best is shown.
        newBest = best.Record(SeededGame::Current()->dailyDate, static_cast<std::int64_t>(score));
    });
    return newBest;
}

void ClsPlayObj::ShowPopupGameOver(double Score_, double RCnt_) {
    Write(txtGameOverScore, DisplayFormat::Grouped(Score_));
    Write(txtGameOverRescue, DisplayFormat::Grouped(RCnt_));
    if (SeededGame::IsDaily()) {
        // One call both stores the score and decides the mark, so showing this popup for a daily
        // game also writes its best.
        Show(ObjNewBest, RecordDailyBest(Score_));
    } else {
        // Read before the game is folded into the totals: a new best is strictly greater.
        Show(ObjNewBest, Score_ > gameState.GamePlayTotal.Score_);
    }
    Show(PanGameOverPopUP, true);
}

void ClsPlayObj::ShowFinishedGame(double score, double rescued) {
    // Writes all four numbers first, then the two lines below replace the current game's pair with
    // the values passed in. In the other order GameState's current values would overwrite them.
    GamePlayScoreWrite();
    Write(txtScore, DisplayFormat::Grouped(score));
    Write(txtRescue, DisplayFormat::Grouped(rescued));
}

void ClsPlayObj::ShowPanRestart() { Show(PanRestartPopUP, true); }
void ClsPlayObj::HidePanRestart() { Show(PanRestartPopUP, false); }
void ClsPlayObj::ShowPanHelp() {
    // The texts are written before the panel appears, so it opens in the current language.
    if (auto* help = ClsPlayHelp::instance.TryGet()) {
        help->PlayHelpWrite();
    }
    Show(PanHelp, true);
}
void ClsPlayObj::HidePanHelp() { Show(PanHelp, false); }
