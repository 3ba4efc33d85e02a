// The play screen: the width table at its bounds, the layout staying on screen, the help that
// opens by itself only on the first game, the totals of a finished game, the gallery (unlock
// flash, flight end points, flight length), popups blocking taps and the popups' captions.

#include "app/PlayTour.h"
#include "board/CellAni.h"
#include "board/CellAniMgr.h"
#include "board/ScoreRise.h"
#include "items/PlayHarness.h"
#include "platform/engine/Key.h"
#include "platform/engine/Panel.h"
#include "platform/engine/Widget.h"
#include "screens/ClsPlayHelp.h"
#include "screens/ClsPlayObj.h"
#include "screens/PlayKeys.h"
#include "screens/PlayTexts.h"
#include "state/GameState.h"
#include "state/LogMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(PlayScreenWidth, TheTablesAtTheirBounds) {
    struct Case {
        float width;
        float board; // 0: the designed scale stays
        float popups;
        float bonusY;
    };
    const Case cases[] = {
        {1440, 0, 0, 920},        {1400, 0, 0, 920},        {1399, 0.8f, 0.8f, 860},  {1210, 0.8f, 0.8f, 860},
        {1209, 0.75f, 0.7f, 810}, {1100, 0.75f, 0.7f, 810}, {1099, 0.7f, 0.6f, 800},  {1000, 0.7f, 0.6f, 800},
        {999, 0.65f, 0.55f, 720}, {900, 0.65f, 0.55f, 720}, {899, 0.6f, 0.5f, 700},   {850, 0.6f, 0.5f, 700},
        {849, 0.5f, 0.45f, 650},  {750, 0.5f, 0.45f, 650},  {749, 0.45f, 0.45f, 600}, {320, 0.45f, 0.45f, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_FLOAT_EQ(ClsPlayObj::BoardScaleFor(c.width), c.board);
        EXPECT_FLOAT_EQ(ClsPlayObj::PopupScaleFor(c.width), c.popups);
        EXPECT_FLOAT_EQ(ClsPlayObj::BonusPopupYFor(c.width), c.bonusY);
    }
}

TEST(PlayScreenWidth, ScreenSetWidthScalesTheBlocksAndPlacesTheItemPopup) {
    PlayHarness h({1440, 2560});
    h.StartPlay();
    ClsPlayObj& screen = *ClsPlayObj::instance;
    EXPECT_FLOAT_EQ(screen.ImgPlay->Scale(), 1.0f);
    screen.ScreenSetWidth(750);
    for (const char* block : {"ImgPlay", "ImgTL", "ImgTM", "ImgTR"}) {
        EXPECT_FLOAT_EQ(h.Find(block).Scale(), 0.5f) << block;
    }
    for (const char* popup : {"PanBonusPopUP", "PanGameOverPopUP", "PanRestartPopUP", "PanHelp"}) {
        EXPECT_FLOAT_EQ(h.Find(popup).Scale(), 0.45f) << popup;
    }
    EXPECT_EQ(h.Find("PanBonusPopUP").LocalPosition(), (Vec2{0, 650}));
    screen.ScreenSetWidth(1400);
    EXPECT_FLOAT_EQ(h.Find("ImgPlay").Scale(), 0.5f) << "1400 and wider leaves the scale as it is";
    EXPECT_EQ(h.Find("PanBonusPopUP").LocalPosition(), (Vec2{0, 920}));
}

// Every shown widget of the screen lies on the screen, with the item popup open too.
TEST(PlayScreenLayout, StaysOnScreenAtEachWidth) {
    for (const Vec2 size :
         {Vec2{1440, 2560}, Vec2{1080, 1920}, Vec2{720, 1280}, Vec2{1000, 1778}, Vec2{900, 1600}, Vec2{750, 1334}}) {
        SCOPED_TRACE(std::to_string(size.x));
        PlayHarness h(size);
        h.StartPlay();
        ASSERT_TRUE(h.Tap("BtnShake"));
        const float halfW = size.x / 2 + 0.5f;
        const float halfH = size.y / 2 + 0.5f;
        int checked = 0;
        h.GetEngine().SceneRoot().Visit([&](SceneObject& object) {
            if (!object.IsActiveInHierarchy() || object.Name() == "Background" || object.Name() == "Meadow" ||
                object.Parent() == nullptr) {
                return;
            }
            // Backdrops of popups are larger than the screen on purpose.
            if (object.Parent() != nullptr && object.Parent()->Name() == "PanPopUP") {
                return;
            }
            for (const auto& component : object.Components()) {
                const auto* widget = dynamic_cast<const Widget*>(component.get());
                if (widget == nullptr || object.LocalPosition().x > 4000) {
                    continue;
                }
                const Rect r = widget->WorldRect();
                EXPECT_LE(r.Right(), halfW) << object.Name();
                EXPECT_GE(r.Left(), -halfW) << object.Name();
                EXPECT_LE(r.Top(), halfH) << object.Name();
                EXPECT_GE(r.Bottom(), -halfH) << object.Name();
                ++checked;
            }
        });
        EXPECT_GT(checked, 100);
    }
}

// While an item popup is open, what the item acts on stays in sight: the board, the two coming
// animals, the undo button and the item bar (another item can be chosen); the card keeps to
// the screen.
TEST(PlayScreenLayout, TheItemPopupLeavesTheBoardTheComingAnimalsAndUndoInSight) {
    auto widgetRect = [](SceneObject& object) {
        for (const auto& component : object.Components()) {
            if (const auto* widget = dynamic_cast<const Widget*>(component.get())) {
                return widget->WorldRect();
            }
        }
        throw std::runtime_error("no widget on " + object.Name());
    };
    for (const Vec2 size : {Vec2{1440, 2560}, Vec2{1300, 2311}, Vec2{1080, 1920}, Vec2{900, 1600}, Vec2{720, 1280}}) {
        for (const char* item : {"BtnShake", "BtnUp", "BtnDown", "BtnExch"}) {
            SCOPED_TRACE(std::to_string(size.x) + " " + item);
            PlayHarness h(size);
            h.StartPlay();
            h.Find("BtnUndo").SetShown(true);
            ASSERT_TRUE(h.Tap(item));
            ASSERT_TRUE(h.Shown("PanBonusPopUP"));
            const Rect card = h.Find("PanBonusPopUP").FindOrThrow("Card").GetComponent<Panel>()->WorldRect();
            for (const char* name : {"BoardEdge", "NextGlow", "Next2Glow", "BtnUndo", "ItemBar"}) {
                const Rect r = widgetRect(h.Find(name));
                EXPECT_TRUE(card.Top() < r.Bottom() || card.Bottom() > r.Top()) << name << " is covered";
            }
            EXPECT_LE(card.Right(), size.x / 2);
            EXPECT_LE(card.Top(), size.y / 2);
        }
    }
}

// Behind the game-over popup the screen shows the game that just ended, not the emptied record
// of the next one: its score and rescued count beside the best score and total that now
// include it; no undo, no coming animal.
TEST(PlayGameOver, TheScreenBehindThePopupShowsTheFinishedGameAndTheNewTotals) {
    const struct {
        double best;
        const char* bestShown;
        bool newBest;
    } cases[] = {{834, "45,210", true}, {98765, "98,765", false}, {45210, "45,210", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.best);
        PlayHarness h;
        GameState& gameState = h.gameState;
        gameState.GamePlayTotal.Score_ = c.best;
        gameState.GamePlayTotal.RescueTot_ = 1000;
        // The board reads its files in its first frame, from the folder it names when it is built.
        h.GetEngine().StartScene(GameScenes::Play);
        PlayTour::StoreAlmostFullBoard(gameState); // score 45,210 and 402 rescued; the top right is free
        h.Harness().StepFrames(2);
        h.TapCell(4, 6);
        h.Settle();
        ASSERT_TRUE(h.Shown("PanGameOverPopUP"));
        EXPECT_EQ(h.Text("txtGameOverScore"), "45,210");
        EXPECT_EQ(h.Text("txtScore"), "45,210");
        EXPECT_EQ(ClsPlayObj::instance->txtRescue->text, "402"); // the gallery slots have labels of that name
        EXPECT_EQ(h.Text("txtTopScore"), c.bestShown);
        EXPECT_EQ(h.Text("txtTotRescue"), "1,402");
        EXPECT_EQ(h.Shown("ObjNewBest"), c.newBest) << "only a strictly greater score is a new best";
        EXPECT_FALSE(h.Shown("BtnUndo"));
        EXPECT_FALSE(h.Play().ActCellN1Script->Owner().IsActiveInHierarchy());
        EXPECT_FALSE(h.Play().ActCellN2Script->Owner().IsActiveInHierarchy());
        EXPECT_EQ(gameState.GamePlayCurr.Score_, 0) << "the record itself is reset for the next game";
    }
}

// A chain merges twice at one place, the second time a few frames after the first: both rises
// read (the second below the first, not over it) and are drawn above the flying rescued animals.
TEST(MergeFeedback, TheRisesOfAChainMergeStackAboveTheFlights) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 2);
    h.Drop(2, 3);
    gameState.GamePlayCurr.NextValue1_ = 2;
    h.TapCell(1, 0);
    std::vector<SceneObject*> rises;
    for (int frame = 0; frame < 120 && rises.size() < 2; ++frame) {
        h.Harness().StepFrames(1);
        rises.clear();
        h.GetEngine().SceneRoot().Visit([&](SceneObject& object) {
            if (object.Name() == ScoreRise::ObjectName && object.IsAlive()) {
                rises.push_back(&object);
            }
        });
    }
    ASSERT_EQ(rises.size(), 2u) << "one rise per step of the merge";
    const Label& first = *rises[0]->GetComponent<Label>();
    const float gap = std::abs(rises[0]->WorldPosition().y - rises[1]->WorldPosition().y);
    EXPECT_GE(gap, first.fontSize * rises[0]->WorldScale())
        << first.text << " and " << rises[1]->GetComponent<Label>()->text;
    const SceneObject& layer = *rises[0]->Parent();
    EXPECT_EQ(layer.Name(), ScoreRise::LayerName);
    const auto& siblings = layer.Parent()->Children();
    auto at = [&siblings](const std::string& name) {
        return std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c->Name() == name; });
    };
    EXPECT_GT(at(ScoreRise::LayerName), at("CellAniMoveLayer")) << "drawn after the flights";
}

// The merge feedback: the score gained rises from the merge position and goes, the animal
// pops and is back to its size, the glow goes; the turn and the next tap keep their timing.
TEST(MergeFeedback, TheGainRisesThePiecePopsAndTheTurnKeepsItsTiming) {
    auto rises = [](PlayHarness& h) {
        std::vector<std::string> texts;
        h.GetEngine().SceneRoot().Visit([&](SceneObject& object) {
            if (object.Name() == ScoreRise::ObjectName && object.IsAlive()) {
                texts.push_back(object.GetComponent<Label>()->text);
            }
        });
        return texts;
    };
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    h.Drop(0, 3);
    gameState.GamePlayCurr.NextValue1_ = 3;
    const double tapAt = h.GetEngine().Time();
    h.TapCell(0, 0);
    while (rises(h).empty() && h.GetEngine().Time() - tapAt < 2) {
        h.Harness().StepFrames(1);
    }
    ASSERT_EQ(rises(h), std::vector<std::string>{"+8"}) << "2^3 for one neighbour";
    const ActCell& piece = h.PieceAt(0, 0);
    EXPECT_GT(piece.AniP->Scale(), 1.0f);
    EXPECT_TRUE(piece.ObjMergeGlow->IsShown());
    EXPECT_FLOAT_EQ(piece.Owner().Scale(), 1.0f) << "the piece's own scale is the badge's";
    h.Settle();
    const double settledAfter = h.GetEngine().Time() - tapAt;
    EXPECT_FLOAT_EQ(h.PieceAt(0, 0).AniP->Scale(), 1.0f);
    EXPECT_FALSE(h.PieceAt(0, 0).ObjMergeGlow->IsShown());
    // The rise is still on its way when the turn is over, and the next tap is taken at once.
    EXPECT_FALSE(rises(h).empty());
    EXPECT_LT(settledAfter, 1.0 + ScoreRise::RiseSeconds);
    gameState.GamePlayCurr.NextValue1_ = 5;
    h.TapCell(1, 0);
    EXPECT_TRUE(h.Play().IsPlayMoving) << "the tap started a drop";
    h.Harness().StepSeconds(ScoreRise::RiseSeconds);
    EXPECT_TRUE(rises(h).empty());
}

// The desktop keyboard plays as taps do: a number key drops into its column, the arrows choose a
// column (marked) and Enter drops there, the undo key undoes; under a popup the keys do nothing.
TEST(PlayKeys, NumbersArrowsEnterAndUndoPlayAsTapsDo) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    auto press = [&h](Key key) {
        h.GetEngine().QueueKey(key);
        h.Harness().StepFrames(2); // the key, then its tap
        h.Settle();
        h.Harness().StepSeconds(0.5);
    };
    gameState.GamePlayCurr.NextValue1_ = 2;
    press(Key::Number4);
    EXPECT_EQ(h.ValueAt(3, 0), 2);
    gameState.GamePlayCurr.NextValue1_ = 5;
    for (int i = 0; i < 5; ++i) {
        press(Key::Left); // from column 4 past the left edge: column 1
    }
    EXPECT_TRUE(h.Shown(PlayKeys::MarkName));
    press(Key::Enter);
    EXPECT_EQ(h.ValueAt(0, 0), 5);
    EXPECT_EQ(gameState.G_UndoCount, 10);
    press(Key::Undo);
    EXPECT_EQ(gameState.G_UndoCount, 9) << "the undo button was pressed";
    EXPECT_EQ(h.Text("txtUndo"), "Undo-9");

    const auto before = gameState.GamePlayCurr;
    ASSERT_TRUE(h.Tap("BtnHelp"));
    ASSERT_TRUE(h.Shown("PanHelp"));
    press(Key::Number2);
    press(Key::Enter);
    EXPECT_EQ(gameState.GamePlayCurr, before) << "the help covers the board: no drop";
}

TEST(PlayHelp, OpensByItselfOnlyOnTheVeryFirstGameAndTheFlagIsSavedFirst) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    gameState.PlaySetting.FirstGame = true;
    h.StartPlay();
    EXPECT_TRUE(h.Shown("PanHelp"));
    EXPECT_EQ(ClsPlayHelp::instance->ShownPage(), 1);
    EXPECT_FALSE(gameState.PlaySetting.FirstGame);
    const auto stored = h.Files().ReadPlaySetting();
    ASSERT_EQ(stored.outcome, SaveFiles::Outcome::Loaded);
    EXPECT_FALSE(stored.value->FirstGame);
    EXPECT_EQ(h.Text("txtH1Desc"), "* Click the cell of box 1, the animal of box 2 comes down to box line 1.");
    EXPECT_EQ(h.Text("txtH3Desc4"), "Adjacency Cells Animals with Exchange ");

    // The page last shown stays chosen while the help is closed and opened again.
    ASSERT_TRUE(h.Tap("BtnHelp3"));
    EXPECT_EQ(ClsPlayHelp::instance->ShownPage(), 3);
    ASSERT_TRUE(h.Tap("BtnHideHelp"));
    EXPECT_FALSE(h.Shown("PanHelp"));
    ASSERT_TRUE(h.Tap("BtnHelp"));
    EXPECT_EQ(ClsPlayHelp::instance->ShownPage(), 3);

    // The next game (a new scene) does not open it; a new scene starts on page 1.
    h.GetEngine().LoadScene(GameScenes::Play);
    h.Harness().StepFrames(3);
    EXPECT_FALSE(h.Shown("PanHelp"));
    EXPECT_EQ(ClsPlayHelp::instance->ShownPage(), 1);
}

TEST(PlayTotals, AFinishedGameIsAddedAndAnEqualScoreLeavesTheBest) {
    GameState gameState;
    gameState.GamePlayTotal.Score_ = 500;
    gameState.GamePlayTotal.RescueTot_ = 10;
    gameState.GamePlayTotal.PlayRescueCount_ = std::vector<double>(23, 1.0);
    gameState.GamePlayCurr.Score_ = 500;
    gameState.GamePlayCurr.RescueTot_ = 7;
    gameState.GamePlayCurr.PlayRescueCount_ = std::vector<double>(23, 2.0);
    ClsPlayObj::CurrAddTotal(gameState);
    EXPECT_EQ(gameState.GamePlayTotal.Score_, 500);
    EXPECT_EQ(gameState.GamePlayTotal.RescueTot_, 17);
    EXPECT_EQ(gameState.GamePlayTotal.PlayRescueCount_->at(22), 3.0);
    gameState.GamePlayCurr.Score_ = 501;
    ClsPlayObj::CurrAddTotal(gameState);
    EXPECT_EQ(gameState.GamePlayTotal.Score_, 501);
    LogMgr::Reset();
}

TEST(Gallery, LockedSlotsShowNumberAndPictureAndTheFirstRescueFlashesOnce) {
    PlayHarness h;
    GameState& gameState = h.gameState;
    h.StartPlay();
    SceneObject& slot = h.Find("2");
    CellAni& view = *slot.GetComponent<CellAni>();
    EXPECT_EQ(view.Rank_, 2);
    EXPECT_EQ(view.txtRank->text, "2");
    EXPECT_EQ(view.ImgMaxAnimal->picture, "animal02");
    EXPECT_TRUE(view.ImgLock->IsShown());
    EXPECT_EQ(view.txtRescue->text, "");

    h.Drop(0, 2);
    gameState.GamePlayCurr.NextValue1_ = 2;
    h.TapCell(0, 0);
    // The merge comes after the 0.3 s fall and wait: step until the slot unlocks.
    double unlockedAt = -1;
    for (int frame = 0; frame < 120 && unlockedAt < 0; ++frame) {
        h.Harness().StepFrames(1);
        if (!view.ImgLock->IsShown()) {
            unlockedAt = h.GetEngine().Time();
        }
    }
    ASSERT_GE(unlockedAt, 0);
    EXPECT_EQ(view.txtRescue->text, "1");
    EXPECT_TRUE(view.ObjB1->IsShown());
    EXPECT_TRUE(view.ObjB2->IsShown());
    h.Harness().StepSeconds(0.45);
    EXPECT_TRUE(view.ObjB1->IsShown());
    h.Harness().StepSeconds(0.1);
    EXPECT_FALSE(view.ObjB1->IsShown());
    EXPECT_FALSE(view.ObjB2->IsShown());
    h.Settle();

    // A second rescue of the kind only changes the number.
    h.Drop(1, 2);
    gameState.GamePlayCurr.NextValue1_ = 2;
    h.TapCell(1, 0);
    h.Settle();
    EXPECT_EQ(view.txtRescue->text, "2");
    EXPECT_FALSE(view.ObjB1->IsShown());
}

TEST(Gallery, FlightsStartOnTheBoardPositionAndEndOnTheSlot) {
    EXPECT_EQ(CellAniMgr::BoardStartPoint(34, 5), (Vec2{400, 195}));
    EXPECT_EQ(CellAniMgr::SlotEndPoint(22), (Vec2{600, 590}));
    EXPECT_EQ(CellAniMgr::SlotEndPoint(0), (Vec2{-600, -1060}));
    EXPECT_EQ(CellAniMgr::SlotEndPoint(11), (Vec2{600, -1060}));

    for (const Vec2 size : {Vec2{1440, 2560}, Vec2{720, 1280}}) {
        PlayHarness h(size);
        h.StartPlay();
        CellAniMgr& gallery = *CellAniMgr::instance;
        SceneObject& layer = *gallery.CellAniMoveLayer;
        for (int b : {0, 17, 34}) {
            const Vec2 board = h.Find(PlayHarness::PositionName(b % 5, b / 5)).WorldPosition();
            const Vec2 start = layer.LocalToWorld(gallery.BaseCellPos.at(static_cast<std::size_t>(b)));
            EXPECT_NEAR(start.x, board.x, 0.01);
            EXPECT_NEAR(start.y, board.y, 0.01);
        }
        for (int slot : {0, 10, 11, 22}) {
            const Vec2 target = h.Find(std::to_string(slot + 1)).WorldPosition();
            const Vec2 end = layer.LocalToWorld(gallery.CellAniMoveEndPos.at(static_cast<std::size_t>(slot)));
            EXPECT_NEAR(end.x, target.x, 0.01);
            EXPECT_NEAR(end.y, target.y, 0.01);
        }
    }
}

TEST(Gallery, OneFlightPerRescueLivesTwoSecondsAndPulses) {
    PlayHarness h;
    h.StartPlay();
    SceneObject& layer = *CellAniMgr::instance->CellAniMoveLayer;
    const double start = h.GetEngine().Time();
    CellAniMgr::instance->MergeCellAni(34, 22);
    CellAniMgr::instance->MergeCellAni(0, 0);
    ASSERT_EQ(layer.Children().size(), 2u);
    const Handle<SceneObject> flight = layer.Children().front()->Ref();
    EXPECT_EQ(flight->LocalPosition(), (Vec2{400, 195}));
    EXPECT_FLOAT_EQ(flight->Scale(), 0.6f);
    h.Harness().StepSeconds(0.1);
    EXPECT_FLOAT_EQ(flight->Scale(), 0.4f);
    h.Harness().StepSeconds(0.9);
    const double t = (h.GetEngine().Time() - start) / 2.0;
    EXPECT_NEAR(flight->LocalPosition().x, 400 + 200 * t, 0.5);
    EXPECT_NEAR(flight->LocalPosition().y, 195 + 395 * t, 0.5);
    while (flight) {
        h.Harness().StepFrames(1);
    }
    const double lived = h.GetEngine().Time() - start;
    EXPECT_GT(lived, 2.0);
    EXPECT_LE(lived, 2.0 + HeadlessHarness::FrameSeconds + 1e-9) << "destroyed in the first frame after 2 s";
    h.Harness().StepFrames(1);
    EXPECT_TRUE(layer.Children().empty());
}

// An open popup swallows every tap meant for the screen under it (the item popup has no
// backdrop on purpose: items 2 to 4 wait for a board tap). The scaled backdrops still cover
// the whole screen at the smaller widths.
TEST(PlayPopups, BlockEveryTapToWhatLiesUnderThem) {
    for (const Vec2 size : {Vec2{1440, 2560}, Vec2{1080, 1920}, Vec2{720, 1280}}) {
        for (const char* popup : {"PanHelp", "PanGameOverPopUP", "PanRestartPopUP"}) {
            SCOPED_TRACE(std::to_string(size.x) + " " + popup);
            PlayHarness h(size);
            h.StartPlay();
            h.Find(popup).SetShown(true);
            int covered = 0;
            h.GetEngine().SceneRoot().Visit([&](SceneObject& object) {
                if (!object.IsActiveInHierarchy()) {
                    return;
                }
                for (const SceneObject* p = &object; p != nullptr; p = p->Parent()) {
                    if (p->Name() == popup) {
                        return;
                    }
                }
                for (const auto& component : object.Components()) {
                    auto* widget = dynamic_cast<Widget*>(component.get());
                    if (widget == nullptr || !widget->TakesTaps()) {
                        continue;
                    }
                    const Rect r = widget->WorldRect();
                    const Vec2 corners[] = {Vec2{r.Left() + 1, r.Top() - 1}, Vec2{r.Right() - 1, r.Bottom() + 1}};
                    for (const Vec2 point : {r.centre, corners[0], corners[1]}) {
                        EXPECT_NE(h.GetEngine().WidgetAt(point), widget) << object.Name();
                    }
                    ++covered;
                }
            });
            EXPECT_GT(covered, 35) << "the board positions, the item, undo and top-bar buttons";
        }
    }
}

// The popups' own captions speak the language of the table that the rest of the screen reads.
// A language toggled in the settings and closed without saving changes LangSelect only; the
// table keeps its language until a language component fills it again.
TEST(PlayTexts, PopupCaptionsFollowTheTableNotAnUnsavedLanguageChoice) {
    struct Case {
        int tableLanguage; // LangSelect the table was filled with
        int unsavedChoice; // LangSelect when the play scene starts
        const char* score;
        const char* gameOver;
        const char* restart;
    };
    const Case cases[] = {
        {0, 1, "Score", "Game Over", "Start a new game?"},
        {1, 0, "점수", "게임 오버", "새 게임을 시작할까요?"},
        {1, 1, "점수", "게임 오버", "새 게임을 시작할까요?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tableLanguage * 10 + c.unsavedChoice);
        PlayHarness h;
        GameState& gameState = h.gameState;
        gameState.PlaySetting.LangSelect = c.tableLanguage;
        PlayTexts::EnsureTable(gameState);
        gameState.PlaySetting.LangSelect = c.unsavedChoice;
        h.StartPlay();
        EXPECT_EQ(h.Text("txtScoreCaption"), c.score);
        EXPECT_EQ(h.Text("txtGameOverTitle"), c.gameOver);
        EXPECT_EQ(h.Text("txtRestartQuestion"), c.restart);
    }
}

// A turn lasts its slide (0.3 s) and 0.1 s for each merge pass and fall pass on the frame clock,
// plus the frames between: a board that resolved faster would cut the animations short, one
// that took longer would keep the player waiting.
TEST(TurnTiming, ATurnTakesItsSlideAndEveryPassOnTheFrameClock) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> before; // (column, level) drops that set the board up
        int col;
        int level;
        double atLeast;
    };
    const Case cases[] = {
        {"no merge", {}, 2, 3, 0.3 + 3 * 0.1},
        {"one merge", {{0, 3}}, 0, 3, 0.3 + 4 * 0.1},
        {"a merge that merges again", {{0, 3}, {0, 2}}, 0, 2, 0.3 + 5 * 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayHarness h;
        GameState& gameState = h.gameState;
        h.StartPlay();
        for (const auto& [col, level] : c.before) {
            h.Drop(col, level);
        }
        gameState.GamePlayCurr.NextValue1_ = c.level;
        const double tapAt = h.GetEngine().Time();
        h.TapCell(c.col, 0);
        while (h.Play().IsPlayMoving && h.GetEngine().Time() - tapAt < 5) {
            h.Harness().StepFrames(1);
        }
        const double took = h.GetEngine().Time() - tapAt;
        EXPECT_GE(took, c.atLeast - 0.02);
        EXPECT_LT(took, c.atLeast + 0.05) << "no pass more than the board needs";
    }
}
