/*
 * Builds the tour steps that picture the menu and its popups at three screen sizes. Each step
 * first puts the game into a known state with actions that change the game state and may write
 * save files, then waits, taps and takes a picture. MenuStep puts that common start in front of
 * the actions it is given, so a new page needs just its own taps, waits and picture name.
 */
#include "app/MenuTour.h"

#include "app/GameScenes.h"
#include "items/ClsItemText.h"
#include "online/GameGoogleManager.h"
#include "platform/engine/Engine.h"
#include "platform/time/LocalDateTime.h"
#include "state/GameState.h"
#include "state/SaveFiles.h"

#include <string>

namespace {

using A = TourSteps::Action;

// The time is fixed at 18:30, so the dates shown in the ranking do not depend on when the tour
// runs.
DateTime Day(int year, int month, int day) { return LocalDateTime::FromFields({year, month, day, 18, 30, 0, 0}); }

// A player with a few games behind them: seven filled rows, the second one still in play.
void WriteSomeGames(Engine&, GameState& gameState) {
    // Ten rows, of which the games below fill seven; the other three keep their zeros. The games
    // are listed by falling score and written in that order.
    std::vector<GameRankInfo> rows(10, GameRankInfo(0, 0, 0, false, Day(2026, 1, 1)));
    const struct {
        double rescued;
        double score;
        int top;
        bool inPlay;
        int month;
        int day;
    } games[] = {
        {1842, 1284530, 17, false, 3, 12}, {906, 243118, 14, true, 3, 14}, {511, 98640, 12, false, 2, 27},
        {377, 52210, 11, false, 2, 3},     {160, 12875, 9, false, 1, 21},  {74, 3390, 7, false, 1, 9},
        {12, 420, 4, false, 12, 30},
    };
    std::size_t i = 0;
    for (const auto& g : games) {
        // The December game is the oldest, so it is dated 2025 while the others fall in 2026. at()
        // throws if the table outgrows the ten rows.
        rows.at(i++) =
            GameRankInfo(g.rescued, g.score, g.top, g.inPlay, Day(g.month == 12 ? 2025 : 2026, g.month, g.day));
    }
    SaveFiles files = SaveFiles::OfGame(gameState);
    files.WriteRank(rows);
    GamePlayInfoS totals;
    // Both totals agree with the table: the best row's score, and 1842 + 906 + 511 + 377 + 160 +
    // 74 + 12 = 3882 rescued. A change to the table has to be carried over here and to the
    // leaderboard score below.
    totals.Score_ = 1284530;
    totals.RescueTot_ = 3882;
    totals.NextValue1_ = -1;
    totals.NextValue2_ = -1;
    totals.PlayRescueCount_ = std::vector<double>(23, 0.0);
    files.WriteGamePlayTotal(totals);
    gameState.G_UserID = "MeadowFox";
    gameState.G_leaderboard_score = 1284530;
}

// Two panels cooling: one just taken, one with a few minutes left.
void CoolSomePanels(Engine&, GameState& gameState) {
    gameState.ADInfo.at(1).timeRest_ = 900;
    gameState.ADInfo.at(3).timeRest_ = 437;
}

TourSteps::Step MenuStep(Vec2 screen, const std::string& width, bool withGames, std::vector<A> actions) {
    TourSteps::Step step;
    step.scene = GameScenes::Menu;
    step.screen = screen;
    // The sound settings as the logo scene leaves them on a first start.
    step.actions.push_back(A::Run([](Engine&, GameState& gameState) {
        gameState.SoundSetting = {true, true, 100, 100, 2};
    }));
    if (withGames) {
        step.actions.push_back(A::Run(WriteSomeGames));
    }
    // State and files are set before this wait; the page's own taps come after it.
    step.actions.push_back(A::Wait(0.5));
    step.AddAtWidth(std::move(actions), width);
    return step;
}

// The user card after a few visits to the leaderboard: a long id and a long services' trace.
void LongTraces(Engine&, GameState& gameState) {
    gameState.G_UserID = "googleLogin Fail =the services could not be reached in time";
    for (int visit = 0; visit < 5; ++visit) {
        GameGoogleManager::AppendToMsg(gameState, ":: Score=0,3402, authenticated=False");
    }
    // The card is refreshed after both texts have changed. Without a ClsItemText instance there is
    // nothing to refresh.
    if (ClsItemText* counters = ClsItemText::instance.TryGet()) {
        counters->SetUseridText();
    }
}

} // namespace

void MenuTour::AddSteps(std::vector<TourSteps::Step>& steps) {
    const struct {
        Vec2 screen;
        const char* width;
    } sizes[] = {{{1440, 2560}, "1440"}, {{1080, 1920}, "1080"}, {{720, 1280}, "720"}};
    for (const auto& size : sizes) {
        steps.push_back(MenuStep(size.screen, size.width, true, {A::Picture("menu")}));
        steps.push_back(MenuStep(size.screen, size.width, false, {A::Picture("menu-first-start")}));
        steps.push_back(
            MenuStep(size.screen, size.width, true, {A::Tap("BtnSetting"), A::Wait(0.2), A::Picture("menu-settings")}));
        steps.push_back(
            MenuStep(size.screen, size.width, true, {A::Tap("BtnRanking"), A::Wait(0.2), A::Picture("menu-ranking")}));
        steps.push_back(MenuStep(size.screen, size.width, false,
                                 {A::Tap("BtnRanking"), A::Wait(0.2), A::Picture("menu-ranking-empty")}));
        steps.push_back(
            MenuStep(size.screen, size.width, true, {A::Tap("BtnShop"), A::Wait(0.2), A::Picture("menu-shop-ready")}));
        // The cooling times are set once the shop has been opened, unlike the saved games, which
        // are in place before the first wait.
        steps.push_back(
            MenuStep(size.screen, size.width, true,
                     {A::Tap("BtnShop"), A::Run(CoolSomePanels), A::Wait(1.1), A::Picture("menu-shop-cooling")}));
        steps.push_back(
            MenuStep(size.screen, size.width, true, {A::Tap("BtnQuitPopup"), A::Wait(0.2), A::Picture("menu-quit")}));
        steps.push_back(MenuStep(size.screen, size.width, true,
                                 {A::Run(LongTraces), A::Wait(0.1), A::Picture("menu-long-traces")}));
    }
}
