/*
 * Brings the menu up in two stages: OnCreate prepares the data folder and switches popups on, then
 * Start loads the records and fills the display from them. The data lives in the shared GameState,
 * so the order in Start matters: rows are reset before the ranking is loaded, and the item stock
 * is set after the totals. The play buttons store the board size in ClsData before requesting the
 * play scene. Most handlers run in a Guarded block of their own, so a throw in one nested step
 * does not end its caller.
 */
#include "screens/ClsPlayMenu.h"

#include "items/ClsItemText.h"
#include "online/GameGoogleManager.h"
#include "platform/engine/Engine.h"
#include "platform/io/Files.h"
#include "platform/time/LocalDateTime.h"
#include "refill/ClsADMgr.h"
#include "screens/ClsLang.h"
#include "screens/ClsRankMgr.h"
#include "screens/DailyGameDay.h"
#include "screens/MenuCaptions.h"
#include "state/ClsData.h"
#include "state/ClsGameCom.h"
#include "state/ClsSoundManager.h"
#include "state/DailyBest.h"
#include "state/DisplayFormat.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/GuardedLoad.h"
#include "state/GuardedSave.h"
#include "state/LogMgr.h"
#include "state/SaveFiles.h"
#include "state/SceneNames.h"
#include "state/SeededGame.h"
#include "state/StoredRecordBounds.h"
#include "state/TextTable.h"

namespace {
constexpr std::size_t RankRows = 10;
constexpr int DefaultItemStock = 4;
// Start applies this after loading the totals, so in the menu it replaces both a stored stock and
// the default of 4.
constexpr int MenuItemStock = 99;

// An empty scale leaves the object untouched, and the handle is then not dereferenced either.
void ScaleTo(const Handle<SceneObject>& object, std::optional<float> scale) {
    if (scale) {
        object->SetScale(*scale);
    }
}
} // namespace

void ClsPlayMenu::OnCreate() {
    // A component that fails to claim the instance stops here and touches neither the data folder
    // nor the popups.
    if (!ClaimInstance(instance)) {
        return;
    }
    Guarded("ClsPlayMenu::OnCreate Error=", [this] {
        ClsGameCom::UseDataFolder(gameState, GetEngine().Environment().DataDirectory() + "/Data");
        Files::CreateDirectories(gameState.G_RootPAthpersistentDataPath);
    });
    // A second block, so that a failure to create the folder does not keep the popups from being
    // switched on.
    Guarded("ClsPlayMenu::OnCreate Error=", [this] {
        PanPopUP->SetShown(true);
        PopUPSetting->SetShown(true);
        PopUPRanking->SetShown(true);
        PopUPShop->SetShown(true);
        PopUpCloud->SetShown(false);
    });
}

void ClsPlayMenu::Start() {
    // A throw that reaches this block skips every later step of the start. Steps with their own
    // Guarded, such as SetItem99 or SetDailyBest, end alone and the start goes on.
    Guarded("ClsPlayMenu::Start Error=", [this] {
        const Vec2 screen = GetEngine().ScreenSize();
        gameState.G_ScreenW = screen.x;
        gameState.G_ScreenH = screen.y;
        ScreenSetWidth(gameState.G_ScreenW);
        SeededGame::End(); // a daily game or a replay played back ends here: the saves are the player's again
        // Must precede FileRankLoad: the load takes the dates of its empty rows from this table,
        // and its fallback reads row 0.
        ResetRankingRows();
        ClsGameCom::FinishInterruptedGameEnd(gameState); // before the files it writes are read
        FileGamePlayTotalLoad();
        // Must follow the load of the totals, which replaces the whole record including the item
        // uses.
        SetItem99();
        FileRankLoad();
        ClsRankMgr::instance->CreateItem();
        ClsRankMgr::instance->RankReset();
        ClsADMgr::instance->FindAdScript();
        PopUPSetting->SetShown(false);
        PopUPRanking->SetShown(false);
        PopUpCloud->SetShown(false);
        PopUPShop->SetShown(false);
        PanGameQuitPopUP->SetShown(false);
        // Reads row 0 of the ranking, so it has to come after FileRankLoad.
        SetMenuTopScore();
        SetDailyBest();
        ClsItemText::instance->SetBonusText();
        ClsItemText::instance->SetUseridText();
        ClsSoundManager::instance->StartMusic(0);
    });
}

void ClsPlayMenu::ResetRankingRows() {
    // Ten empty rows dated now, whatever length a previous ranking file gave the table.
    gameState.GameRankCurr.assign(RankRows, GameRankInfo(0, 0, 0, false, LocalDateTime::Now()));
}

// Picks the scales by lower bounds, from wide to narrow. A width of 1080 misses 1210 and 1100 and
// takes the 1000 row: blocks 0.7, popups 0.7, bottom left 0.45. From 1210 up to just under 1400
// the first row applies. The rows must stay in descending order, or a low bound would catch wider
// screens.
ClsPlayMenu::WidthScales ClsPlayMenu::ScalesForWidth(float w_) {
    struct Row {
        float atLeast;
        float blocks;
        float popups;
    };
    // The first row whose bound the width reaches; from 1400 on the designed scales stay.
    constexpr Row Rows[] = {
        {1210, 0.8f, 0.8f},  {1100, 0.75f, 0.8f}, {1000, 0.7f, 0.7f},
        {900, 0.65f, 0.65f}, {850, 0.6f, 0.6f},   {750, 0.5f, 0.5f},
    };
    if (w_ >= 1400) {
        // Three empty optionals, which ScaleTo skips.
        return {};
    }
    for (const Row& row : Rows) {
        if (w_ >= row.atLeast) {
            return {0.45f, row.blocks, row.popups};
        }
    }
    // Reached below 750, and also for NaN, which fails every comparison above.
    return {0.45f, 0.45f, 0.45f};
}

void ClsPlayMenu::ScreenSetWidth(float w_) {
    Guarded("ClsPlayMenu::ScreenSetWidth Error=", [this, w_] {
        const WidthScales scales = ScalesForWidth(w_);
        ScaleTo(ImgBL, scales.bottomLeft);
        for (const auto* block : {&ImgTL, &ImgTM, &ImgTR, &ImgCenter}) {
            ScaleTo(*block, scales.blocks);
        }
        for (const auto* popup : {&PopUPSetting, &PopUPRanking, &PanGameQuitPopUP, &PopUPShop, &PopUpCloud}) {
            ScaleTo(*popup, scales.popups);
        }
    });
}

void ClsPlayMenu::SetMenuTopScore() {
    // at(0) throws on an empty table, and the label then keeps its old text.
    Guarded("ClsPlayMenu::SetMenuTopScore Error=",
            [this] { TopScore->text = DisplayFormat::Grouped(gameState.GameRankCurr.at(0).Score); });
}

void ClsPlayMenu::ShowLanguage() {
    // The table is reloaded first, because the daily line below takes its caption from it; the
    // other order would show the previous language.
    ClsLang::instance->LoadLangData();
    if (MenuCaptions* captions = MenuCaptions::instance.TryGet()) {
        captions->Apply();
    }
    SetDailyBest();
    ClsRankMgr::instance->WriteCaptions();
}

void ClsPlayMenu::ShowLoadedData() {
    Guarded("ClsPlayMenu::ShowLoadedData Error=", [this] {
        ShowLanguage();
        SetMenuTopScore();
    });
}

void ClsPlayMenu::SetItem99() {
    Guarded("ClsPlayMenu::SetItem99 Error=", [this] {
        // Changes the totals in memory and then refreshes the counters; this method itself writes
        // no file.
        SetItemUses(gameState.GamePlayTotal, MenuItemStock);
        ClsItemText::instance->SetBonusText();
    });
}

void ClsPlayMenu::GamePlayClick5() {
    Guarded("ClsPlayMenu::GamePlayClick5 Error=", [this] {
        // The size goes into static members of ClsData, which outlive the menu scene, and is set
        // before the change of scene is requested.
        ClsData::G_PlayCols = 5;
        ClsData::G_PlayRows = 7;
        GetEngine().LoadScene(SceneNames::Play);
    });
}

void ClsPlayMenu::DailyGameClick() {
    Guarded("ClsPlayMenu::DailyGameClick Error=", [this] {
        ClsData::G_PlayCols = 5;
        ClsData::G_PlayRows = 7;
        // Begin comes before LoadScene, so the seeded game already exists when the play scene is
        // requested; if Begin throws, the menu stays. GamePlayClick5 makes no such call, since the
        // menu's Start has ended any earlier seeded game.
        SeededGame::Begin(gameState, DailyGameDay::Today());
        GetEngine().LoadScene(SceneNames::Play);
    });
}

void ClsPlayMenu::SetDailyBest() {
    Guarded("ClsPlayMenu::SetDailyBest Error=", [this] {
        // The best is looked up by the UTC date of this moment, so a call after UTC midnight asks
        // for the new day. The cast to double is exact for scores up to 2^53.
        const std::int64_t best = DailyBest(gameState.G_RootPAthpersistentDataPath)
                                      .BestOf(DailyGameDay::UtcDate(DailyGameDay::NowUnixSeconds()));
        DailyBestScore->text = std::string(TextTable::Get(TextId::DailyBest, gameState)) + " " +
                               DisplayFormat::Grouped(static_cast<double>(best));
    });
}

// An open popup swallows the key and stays open; with none of the four shown, the quit
// confirmation appears.
void ClsPlayMenu::EscMode() {
    Guarded("ClsPlayMenu::EscMode Error=", [this] {
        // The quit confirmation is not in the list: the key held or pressed again keeps it shown.
        if (PopUpCloud->IsShown() || PopUPRanking->IsShown() || PopUPShop->IsShown() || PopUPSetting->IsShown()) {
            return;
        }
        BtnQuitPopupClick();
    });
}

void ClsPlayMenu::ShowPopup(const Handle<SceneObject>& popup, bool shown) { popup->SetShown(shown); }

void ClsPlayMenu::BtnQuitPopupClick() {
    Guarded("ClsPlayMenu::BtnQuitPopupClick Error=", [this] { ShowPopup(PanGameQuitPopUP, true); });
}

void ClsPlayMenu::PopupSettingOpenClick() {
    Guarded("ClsPlayMenu::PopupSettingOpenClick Error=", [this] { ShowPopup(PopUPSetting, true); });
}

void ClsPlayMenu::PopupRankingOpenClick() {
    Guarded("ClsPlayMenu::PopupRankingOpenClick Error=", [this] { ShowPopup(PopUPRanking, true); });
}

void ClsPlayMenu::BtnShopPopupClick() {
    Guarded("ClsPlayMenu::BtnShopPopupClick Error=", [this] { ShowPopup(PopUPShop, true); });
}

// Hides all four whichever one is open, so a single handler can serve every close button, the quit
// confirmation included.
void ClsPlayMenu::PopUpCloseClick() {
    // The cloud popup has its own close handler.
    Guarded("ClsPlayMenu::PopUpCloseClick Error=", [this] {
        ShowPopup(PopUPSetting, false);
        ShowPopup(PopUPRanking, false);
        ShowPopup(PanGameQuitPopUP, false);
        ShowPopup(PopUPShop, false);
    });
}

void ClsPlayMenu::googleLogin() { GameGoogleManager::instance->checkLogon(); }

void ClsPlayMenu::SetDefaultGamePlayTotal(GameState& gameState) {
    // Filled as a fresh record and assigned whole at the end, so no field of the previous totals
    // survives.
    GamePlayInfoS totals;
    totals.NextValue1_ = -1;
    totals.NextValue2_ = -1;
    SetItemUses(totals, DefaultItemStock);
    // One zero for each of the ReAniCnt entries, so the list has its full length from the start.
    totals.PlayRescueCount_ = std::vector<double>(static_cast<std::size_t>(ClsData::ReAniCnt), 0.0);
    gameState.GamePlayTotal = totals;
}

void ClsPlayMenu::FileGamePlayTotalLoad() {
    // Static storage lets the lambdas below use the prefix without capturing it.
    static constexpr std::string_view Prefix = "ClsPlayMenu::FileGamePlayTotalLoad Error=";
    GuardedLoad(
        Prefix, [this] { return SaveFiles::OfGame(gameState).ReadGamePlayTotal(); },
        [this](GamePlayInfoS stored) {
            // The record is stored first and bounded in place, so the corrections reach the live
            // totals and not a copy.
            gameState.GamePlayTotal = std::move(stored);
            LogCorrection(Prefix, StoredRecordBounds::BoundTotals(gameState.GamePlayTotal));
        },
        [this] { SetDefaultGamePlayTotal(gameState); }, [] {} /* an empty file keeps the totals in memory */);
}

void ClsPlayMenu::FileRankLoad() {
    static constexpr std::string_view Prefix = "ClsPlayMenu::FileRankLoad=";
    GuardedLoad(
        Prefix, [this] { return SaveFiles::OfGame(gameState).ReadRank(); },
        [this](std::vector<GameRankInfo> stored) {
            LogCorrection(Prefix, PlaceStoredRanking(gameState, std::move(stored)));
        },
        [this] { SetGameScoreInfo(); });
}

// With 3 stored rows, rows 1 to 3 come from the file and 4 to 10 become empty. With 12, the last
// two are dropped and the note says so. The note gathers each correction for the log.
std::string ClsPlayMenu::PlaceStoredRanking(GameState& gameState, std::vector<GameRankInfo> stored) {
    std::string note;
    if (stored.size() > RankRows) {
        // The table (and so every later write of it) holds ten rows: the best games come first.
        note = "the ranking file holds " + std::to_string(stored.size()) + " rows; the first " +
               std::to_string(RankRows) + " are kept";
        stored.resize(RankRows);
    }
    std::vector<GameRankInfo>& table = gameState.GameRankCurr;
    // Makes the table ten rows long whatever it held before, so the loop may index up to RankRows.
    // Existing rows keep their dates, which the empty rows reuse.
    table.resize(RankRows, GameRankInfo(0, 0, 0, false, LocalDateTime::Now()));
    for (std::size_t i = 0; i < RankRows; ++i) {
        if (i >= stored.size()) {
            table[i] = GameRankInfo(0, 0, 0, false, table[i].WDate); // an empty row after the stored ones
            continue;
        }
        const std::string corrected = StoredRecordBounds::BoundRankRow(stored[i]);
        if (!corrected.empty()) {
            // Row numbers count from 1, and the separator depends on earlier text: corrections in
            // rows 2 and 5 give "row 2: ...; row 5: ...".
            note += (note.empty() ? "row " : "; row ") + std::to_string(i + 1) + ": " + corrected;
        }
        table[i] = stored[i];
    }
    // Works on the whole table, so it has to wait until each row is in range.
    if (const std::string order = StoredRecordBounds::NormaliseRanking(table); !order.empty()) {
        note += (note.empty() ? "" : "; ") + order;
    }
    // Taken after the ranking is normalised, so it matches the first row as it finally stands.
    gameState.G_Top_score = table.front().Score;
    return note;
}

void ClsPlayMenu::SetGameScoreInfo() {
    Guarded("ClsPlayMenu::SetGameScoreInfo Error=", [this] {
        // Clears the scores but keeps each row's date.
        for (GameRankInfo& row : gameState.GameRankCurr) {
            row = GameRankInfo(0, 0, 0, false, row.WDate);
        }
        gameState.G_Top_score = gameState.GameRankCurr.at(0).Score;
    });
}

void ClsPlayMenu::FileSoundSettingSave(const GameState& gameState) {
    GuardedSave(gameState, "ClsPlayMenu::FileGamePlayDataSave=", [&gameState](const SaveFiles& files) {
        files.WriteSoundSetting(gameState.SoundSetting);
    });
}

void ClsPlayMenu::FilePlaySettingSave(const GameState& gameState) { ClsGameCom::FilePlaySettingSave(gameState); }
