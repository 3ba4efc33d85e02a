/*
 * Builds the play screen's widgets around an existing board area and connects them to the objects
 * that run the game. Build first creates the text table, the view object and the click receiver,
 * because the later steps read captions from the first and store handles to or from the others.
 * Buttons reach the click receiver through Bind, while labels and popups are handed as handles to
 * the view, the gallery, the item managers and the help object. Widgets are added from back to
 * front, with the popup layer last. Services are found by name, so they must have been added
 * before.
 */
#include "screens/PlayScreenLayout.h"

#include "board/AnimalLooks.h"
#include "board/CellAni.h"
#include "board/CellAniMgr.h"
#include "board/ClsPlay.h"
#include "board/ScoreRise.h"
#include "items/ClsItemPopupMgr.h"
#include "items/ClsItemText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "screens/ClsEscPlay.h"
#include "screens/ClsPlayClick.h"
#include "screens/ClsPlayHelp.h"
#include "screens/ClsPlayObj.h"
#include "screens/PlayKeys.h"
#include "screens/PlayScene.h"
#include "screens/PlayTexts.h"
#include "screens/ReplayExport.h"
#include "screens/UiKit.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using Handler = void (ClsPlayClick::*)();

constexpr Color Muted = UiTheme::TextMuted;
constexpr Color CounterFace = Color::Rgb(0xE4572E);
constexpr Color GalleryStrip = Color::Rgb(0xFFF8E7, 140);
constexpr Color SlotVeil = Color::Rgb(0x3B2F2F, 120);
constexpr Color RankFace = Color::Rgb(0x5FAE6E);
constexpr Color FrameColor = Color::Rgb(0xFFE066);
constexpr Color PageTint = Color::Rgb(0xF3E6C8);
constexpr Color NewBestBurst = Color::Rgb(0xFFD23F, 200);

// Top bar, in the bar's own units (1440 design), centred on TopBarY.
constexpr float TopBarDrop = 145; // from the top edge to the bar's centre
// With its centre 145 below the screen's top edge and half of 230 above that centre, the bar
// starts 30 below the edge at scale 1.
constexpr float TopBarHeight = 230;
// Wide enough for the three groups of AddTopBar, which reach from -691 to 690 at scale 1. The item
// popup's card uses this width to cover them.
constexpr float TopBarWidth = 1390;
// 26 more than the bar, so the card stands out 13 above and below it.
constexpr float BonusCardHeight = 256; // the item popup's card, in the top bar's units
// Item bar and undo button, in board-area units.
constexpr float ItemBarY = -985;
// The bar's upper edge is at -985 + 116 = -869, which keeps it 14 below the gallery strips that
// end at -855.
constexpr Vec2 ItemBarSize{1340, 232};
// The button is 124 high, so its lower edge at 818 stays clear of the board's edge, whose top is
// at -105 + 730 = 625.
constexpr Vec2 UndoPosition{-330, 880};

float DesignScale(float width) {
    const float scale = ClsPlayObj::BoardScaleFor(width);
    // A width for which the table gives zero or less counts as scale 1; otherwise the bar's groups
    // would collapse onto the centre line.
    return scale > 0 ? scale : 1.0f;
}

float PopupScale(float width) {
    const float scale = ClsPlayObj::PopupScaleFor(width);
    // The fallback matters because callers divide by this scale.
    return scale > 0 ? scale : 1.0f;
}

// The returned function holds its own copy of the handle and resolves it at the moment of the tap.
// It can therefore outlive the caller's handle, and a tap does nothing once the receiver is gone.
std::function<void()> Bind(const Handle<ClsPlayClick>& click, Handler handler) {
    return [click, handler] {
        if (auto* target = click.TryGet()) {
            (target->*handler)();
        }
    };
}

// The table is filled when the layout's build starts.
std::string Text(const GameState& gameState, TextId entry) { return PlayTexts::At(gameState, entry); }

// A caption of the play screen's own (popup titles), in the language of the table that the
// other texts of the screen come from: the table cannot change while the play scene runs.
std::string Caption(const GameState& gameState, TextId id) {
    return TextTable::Get(id, PlayTexts::Language(gameState));
}

Label& AddWrappedLabel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, float fontSize,
                       Label::HAlign align = Label::HAlign::Left) {
    // The text starts empty; callers keep the returned label or pass on its handle so that it can
    // be filled later.
    Label& label = UiKit::AddLabel(parent, name, position, size, "", fontSize, UiTheme::Text, align);
    label.wordWrap = true;
    label.lineSpacing = 1.1f;
    return label;
}

// The look of a gallery slot; the gallery's template and the help page share it.
struct SlotView {
    // These pointers are borrowed from the object tree and own nothing. They serve while a slot is
    // being set up; whatever is kept longer has to be turned into a handle, as SlotTemplate does.
    SceneObject* glow;
    Image* animal;
    SceneObject* lock;
    Label* rank;
    Label* rescue;
    SceneObject* sparkles;
};

// The order of the calls is the drawing order. The glow is 40 larger than the face each way and
// shows as a rim of 20, and the lock's veil dims the face and the animal. The rank badge and the
// rescue count come after the veil, so they stay readable on a locked slot. A new slot is locked,
// without glow or sparkles.
SlotView AddSlotView(SceneObject& object) {
    Image& glow = UiKit::AddImage(object, "ObjB1", {0, 0}, {290, 280}, "");
    glow.tint = UiTheme::Highlight;
    glow.cornerRadius = 60;
    glow.Owner().SetShown(false);
    UiKit::AddPanel(object, "Face", {0, 0}, {250, 240}, UiTheme::Card, 44);
    Image& animal = UiKit::AddImage(object, "ImgMaxAnimal", {0, 26}, {150, 150}, "");
    SceneObject& lock = UiKit::AddObject(object, "ImgLock", {0, 0});
    UiKit::AddPanel(lock, "Veil", {0, 0}, {250, 240}, SlotVeil, 44);
    UiKit::AddImage(lock, "Lock", {0, 26}, {104, 104}, "lock");
    Image& badge = UiKit::AddImage(object, "RankFace", {-88, 86}, {78, 78}, "");
    badge.tint = RankFace;
    badge.cornerRadius = 39;
    Label& rank = UiKit::AddLabel(object, "txtRank", {-88, 88}, {78, 70}, "", 44, UiTheme::TextLight);
    Label& rescue = UiKit::AddLabel(object, "txtRescue", {0, -80}, {244, 76}, "", 62, UiTheme::Text);
    SceneObject& sparkles = UiKit::AddObject(object, "ObjB2", {0, 0});
    UiKit::AddImage(sparkles, "SparkL", {-112, -96}, {90, 90}, "sparkle");
    UiKit::AddImage(sparkles, "SparkR", {112, 100}, {90, 90}, "sparkle");
    sparkles.SetShown(false);
    return {&glow.Owner(), &animal, &lock, &rank, &rescue, &sparkles};
}

// --- top bar

void AddTopBar(SceneObject& root, Vec2 screen, const Handle<ClsPlayClick>& click, ClsPlayObj& screenObj,
               const GameState& gameState) {
    // Positions are multiplied by the scale here, while sizes and the places inside each group
    // stay in design units.
    const float s = DesignScale(screen.x);
    const float y = PlayScreenLayout::TopBarY(screen);

    SceneObject& left = UiKit::AddObject(root, "ImgTL", {-535 * s, y});
    UiKit::AddIconButton(left, "BtnGoToMenu", {-108, 0}, 96, "home", Bind(click, &ClsPlayClick::GoTomenuClick));
    UiKit::AddIconButton(left, "BtnShowPanRestart", {0, 0}, 96, "restart",
                         Bind(click, &ClsPlayClick::BtnShowPanRestartClick));
    UiKit::AddIconButton(left, "BtnHelp", {108, 0}, 96, "help", Bind(click, &ClsPlayClick::BtnHelpClick));

    // At scale 1 this card spans -360 to 200. The buttons to its left end at -535 + 108 + 48 =
    // -379 and the right card begins at 220, so the groups stay about 20 apart.
    Panel& middle = UiKit::AddPanel(root, "ImgTM", {-80 * s, y}, {560, TopBarHeight}, UiTheme::Card, 48);
    SceneObject& m = middle.Owner();
    UiKit::AddLabel(m, "txtScoreCaption", {0, 80}, {520, 50}, Text(gameState, TextId::Score), 38, Muted);
    Label& score = UiKit::AddLabel(m, "txtScore", {0, 18}, {530, 96}, "0", 84, UiTheme::Text);
    UiKit::AddPanel(m, "Divider", {0, -34}, {480, 4}, UiTheme::CardEdge, 2);
    UiKit::AddImage(m, "TopScoreIcon", {-200, -76}, {62, 62}, "trophy");
    Label& best = UiKit::AddLabel(m, "txtTopScore", {34, -76}, {420, 62}, "0", 48, UiTheme::Text);

    Panel& right = UiKit::AddPanel(root, "ImgTR", {455 * s, y}, {470, TopBarHeight}, UiTheme::Card, 48);
    SceneObject& r = right.Owner();
    UiKit::AddLabel(r, "txtRescueCaption", {0, 80}, {440, 50}, Text(gameState, TextId::Rescued), 36, Muted);
    UiKit::AddImage(r, "RescueIcon", {-170, 18}, {66, 66}, "paw");
    Label& rescue = UiKit::AddLabel(r, "txtRescue", {36, 18}, {330, 84}, "0", 68, UiTheme::Text);
    UiKit::AddPanel(r, "Divider", {0, -34}, {410, 4}, UiTheme::CardEdge, 2);
    UiKit::AddLabel(r, "txtTotRescueCaption", {-92, -76}, {250, 56}, Text(gameState, TextId::TotalRescued), 32, Muted,
                    Label::HAlign::Left);
    Label& total =
        UiKit::AddLabel(r, "txtTotRescue", {112, -76}, {190, 60}, "0", 44, UiTheme::Text, Label::HAlign::Right);

    // The view gets the three groups as well as the labels in them. The number labels show 0 until
    // they are set through these handles.
    screenObj.ImgTL = left.Ref();
    screenObj.ImgTM = m.Ref();
    screenObj.ImgTR = r.Ref();
    screenObj.txtScore = score.Self<Label>();
    screenObj.txtTopScore = best.Self<Label>();
    screenObj.txtRescue = rescue.Self<Label>();
    screenObj.txtTotRescue = total.Self<Label>();
}

// --- gallery

void AddGallery(SceneObject& area, SceneObject& root, GameState& gameState) {
    // Strips behind the two columns: slots 0 to 10 on the left, 11 to 22 on the right.
    UiKit::AddPanel(area, "GalleryStripL", {-600, -10}, {186, 1690}, GalleryStrip, 60);
    // The right column holds one slot more, so its strip is 150 taller. Moving its centre up by 75
    // keeps both lower edges level: -10 - 845 and 65 - 920 are both -855.
    UiKit::AddPanel(area, "GalleryStripR", {600, 65}, {186, 1840}, GalleryStrip, 60);
    // The board area is built with an edge 1060 wide and must exist by now. At 1040 the edge still
    // shows 5 on each side of the board face, which is 1030 wide.
    if (auto* edge = area.FindOrThrow("BoardEdge").GetComponent<Panel>()) {
        edge->size.x = 1040; // leaves a gap to the gallery columns
    }
    SceneObject& leftColumn = UiKit::AddObject(area, "CellAniParentL", {-600, 0});
    SceneObject& rightColumn = UiKit::AddObject(area, "CellAniParentR", {600, 0});

    CellAniMgr& gallery = *root.FindOrThrow("CellAniMgr").GetComponent<CellAniMgr>();
    // The template keeps a reference to the game state, so the state must outlive the gallery
    // manager that stores the template.
    const auto slot = [&gameState](SceneObject& object) { PlayScreenLayout::SlotTemplate(object, gameState); };
    gallery.PfbCellAniL = slot;
    gallery.PfbCellAniR = slot;
    gallery.CellAniParentL = leftColumn.Ref();
    gallery.CellAniParentR = rightColumn.Ref();
    // The list is rebuilt from empty so that the position stays tied to the kind: kind 1 lands at
    // index 0 and kind 23 at index 22.
    gallery.SPRAnimal.clear();
    for (int kind = 1; kind <= 23; ++kind) {
        gallery.SPRAnimal.push_back(AnimalLooks::PictureOf(kind));
    }
}

// Added last to the board area, so the flying animals pass over board and gallery.
void AddFlightLayer(SceneObject& area, SceneObject& root) {
    SceneObject& layer = UiKit::AddObject(area, "CellAniMoveLayer", {0, CellAniMgr::FlightLayerAboveBoard});
    root.FindOrThrow("CellAniMgr").GetComponent<CellAniMgr>()->CellAniMoveLayer = layer.Ref();
}

// --- undo and items

void AddUndoButton(SceneObject& area, SceneObject& root, const Handle<ClsPlayClick>& click, ClsPlayObj& screenObj) {
    // PlayKeys finds the button by this name and looks for a tappable widget on this very object,
    // so the Button component has to stay here and not move to a child.
    SceneObject& object = UiKit::AddObject(area, "BtnUndo", UndoPosition);
    Panel& shadow = object.AddComponent<Panel>();
    shadow.size = {300, 124};
    shadow.color = Color{0, 0, 0, 40};
    shadow.cornerRadius = 62;
    Image& face = object.AddComponent<Image>();
    // Smaller than the shadow by 8 and 12, so 4 of the shadow shows at each side and 6 above and
    // below.
    face.size = {292, 112};
    face.tint = UiTheme::Secondary;
    face.cornerRadius = 56;
    Button& button = object.AddComponent<Button>();
    button.size = {300, 124};
    button.pressedCornerRadius = 62;
    button.onClick = Bind(click, &ClsPlayClick::UndoClick);
    UiKit::AddImage(object, "Icon", {-98, 2}, {78, 78}, "undo");
    Label& caption = UiKit::AddLabel(object, "txtUndo", {40, 2}, {200, 80}, "Undo-10", 46, UiTheme::TextLight);
    screenObj.txtUndo = caption.Self<Label>();
    // The board controller receives the whole button, whereas the view above receives just its
    // caption.
    root.FindOrThrow("ClsPlay").GetComponent<ClsPlay>()->BtnUndo = object.Ref();
}

// One entry of the item bar. Its place in the table decides the place on the bar and which counter
// it is paired with.
struct ItemButton {
    const char* name;
    const char* picture;
    Handler handler;
};

void AddItemBar(SceneObject& area, SceneObject& root, const Handle<ClsPlayClick>& click) {
    UiKit::AddPanel(area, "ItemBar", {0, ItemBarY}, ItemBarSize, UiTheme::Card, 70);
    const std::array<ItemButton, 4> items{{{"BtnShake", "item_shake", &ClsPlayClick::BonusOpenShakeClick},
                                           {"BtnUp", "item_up", &ClsPlayClick::BonusOpenUpClick},
                                           {"BtnDown", "item_down", &ClsPlayClick::BonusOpenDownClick},
                                           {"BtnExch", "item_exchange", &ClsPlayClick::BonusOpenExchClick}}};
    ClsItemText& counters = *root.FindOrThrow("ClsItemText").GetComponent<ClsItemText>();
    // Runs parallel to the item table: entry i here belongs to button i. Reordering or extending
    // one without the other would attach counts to the wrong items or read past the end.
    Handle<Label>* labels[] = {&counters.txtBonus1, &counters.txtBonus2, &counters.txtBonus3, &counters.txtBonus4};
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The four centres are -480, -160, 160 and 480, symmetric about the middle of the bar.
        const float x = -480.0f + 320.0f * static_cast<float>(i);
        Button& button = UiKit::AddIconButton(area, items[i].name, {x, ItemBarY}, 184, items[i].picture,
                                              Bind(click, items[i].handler), UiTheme::Highlight);
        SceneObject& object = button.Owner();
        Image& badge = UiKit::AddImage(object, "CounterFace", {70, 62}, {84, 84}, "");
        badge.tint = CounterFace;
        badge.cornerRadius = 42;
        Label& counter = UiKit::AddLabel(object, "txtBonus" + std::to_string(i + 1), {70, 64}, {84, 70}, "0", 50,
                                         UiTheme::TextLight);
        *labels[i] = counter.Self<Label>();
    }
}

// --- popups

// The backdrop of a scaled popup must still cover the whole screen.
SceneObject& AddScaledPopup(SceneObject& layer, const std::string& name, Vec2 screen, Vec2 card) {
    const float scale = PopupScale(screen.x);
    // The size is divided by the scale that the popup itself will have: at 0.8 a screen 1440 wide
    // needs a backdrop of 1800, which then appears as 1440.
    SceneObject& popup = UiKit::AddPopup(layer, name, screen * (1.0f / scale), card);
    return popup;
}

// While an item is armed its card lies over the top bar: the board, the coming animals, the
// undo button and the item bar (to switch items) stay in sight and in reach. The popup's own
// point follows the width table (ScreenSetPanBonusPopUPWidth); the card is placed and sized
// from there, in the popup's units, to cover the top bar at the bar's own scale.
struct BonusCardPlace {
    // Offset of the card's centre from the popup's own point, in popup units, so it is not a
    // screen coordinate.
    float y;
    Vec2 size;
};

BonusCardPlace BonusCardPlaceFor(Vec2 screen) {
    const float popupY = ClsPlayObj::BonusPopupYFor(screen.x);
    const float popupScale = PopupScale(screen.x);
    // Converts bar units into popup units: multiplying by the bar's scale gives screen units, and
    // dividing by the popup's scale undoes what the popup will apply.
    const float ratio = DesignScale(screen.x) / popupScale;
    const float barY = PlayScreenLayout::TopBarY(screen);
    // The second limit keeps 8 screen units free on either side. With both scales at 1 and a
    // screen 1440 wide the choice is between 1390 and 1424, so the bar's width wins.
    const float width = std::min(TopBarWidth * ratio, (screen.x - 16) / popupScale);
    return {(barY - popupY) / popupScale, {width, BonusCardHeight * ratio}};
}

SceneObject& AddBonusPopup(SceneObject& layer, SceneObject& root, Vec2 screen, const Handle<ClsPlayClick>& click) {
    // No backdrop: the board stays tappable while items 2 to 4 wait for their target.
    SceneObject& popup = UiKit::AddObject(layer, "PanBonusPopUP", {0, ClsPlayObj::BonusPopupYFor(screen.x)});
    const BonusCardPlace place = BonusCardPlaceFor(screen);
    const Vec2 size = place.size;
    // Being 16 wider, 8 taller and shifted down by 8, the shadow shows 8 at the sides and 12 below
    // the card, and nothing above it.
    Panel& shadow = UiKit::AddPanel(popup, "Shadow", {0, place.y - 8}, size + Vec2{16, 8}, Color{0, 0, 0, 60}, 60);
    // The shadow and the card both stop taps, so the top bar's buttons under them cannot be
    // pressed by accident.
    shadow.blocksTaps = true;
    Panel& card = UiKit::AddPanel(popup, "Card", {0, place.y}, size, UiTheme::Card, 56);
    card.blocksTaps = true;
    SceneObject& c = card.Owner();
    const float left = -size.x / 2;
    const float right = size.x / 2;
    // Centre 125 and radius 95 leave a margin of 30 to the card's left edge; the text then begins
    // 25 to the right of the disc.
    Image& disc = UiKit::AddImage(c, "IconDisc", {left + 125, 0}, {190, 190}, "");
    disc.tint = UiTheme::Highlight;
    disc.cornerRadius = 95;
    Image& icon = UiKit::AddImage(c, "ItemIcon", {left + 125, 0}, {136, 136}, "item_shake");
    // Text between the icon and the buttons column.
    const float textLeft = left + 245;
    // The last 175 are reserved for the two buttons. On a card 1390 wide the text runs from -450
    // to 520, which is 970 wide with its centre at 35.
    const float textWidth = right - 175 - textLeft;
    const float textX = textLeft + textWidth / 2;
    const float titleY = size.y / 2 - 54;
    Label& title =
        UiKit::AddLabel(c, "txtTitle", {textX, titleY}, {textWidth, 68}, "", 52, UiTheme::Text, Label::HAlign::Left);
    // The description gets what the title leaves. On a card 256 high the title's centre is 74, so
    // the description runs from 28 down to -112, a height of 140.
    const float descTop = titleY - 46;
    const float descBottom = -size.y / 2 + 16;
    Label& desc =
        AddWrappedLabel(c, "txtDesc", {textX, (descTop + descBottom) / 2}, {textWidth, descTop - descBottom}, 40);
    desc.vAlign = Label::VAlign::Top;
    desc.color = UiTheme::Text;
    UiKit::AddIconButton(c, "BtnBonusClose", {right - 90, titleY}, 96, "cross",
                         Bind(click, &ClsPlayClick::BonusPopUpCloseClick), UiTheme::Card);
    // Bound to the shake item's confirmation alone, since the other three items take their target
    // from a tap on the board.
    Button& ok = UiKit::AddIconButton(c, "BtnOK", {right - 90, -size.y / 2 + 66}, 104, "check",
                                      Bind(click, &ClsPlayClick::BonusOpenShakeOKClick), UiTheme::Secondary);

    ClsItemPopupMgr& manager = *root.FindOrThrow("ClsItemPopupMgr").GetComponent<ClsItemPopupMgr>();
    manager.PanBonusPopUP = popup.Ref();
    manager.BtnOK = ok.Self<Button>();
    // Same order as the buttons on the item bar; the two lists have to change together.
    manager.SPRItem = {"item_shake", "item_up", "item_down", "item_exchange"};
    manager.txtTitle = title.Self<Label>();
    manager.txtDesc = desc.Self<Label>();
    manager.ItemIcon = icon.Self<Image>();
    // Hidden at the end of the setup, as are the other popups, so the game starts with the board
    // uncovered.
    popup.SetShown(false);
    return popup;
}

void AddGameOverPopup(SceneObject& layer, Vec2 screen, const Handle<ClsPlayClick>& click, ClsPlayObj& screenObj,
                      const GameState& gameState) {
    SceneObject& popup = AddScaledPopup(layer, "PanGameOverPopUP", screen, {1000, 1060});
    // The popup's content hangs on its card, so the positions below count from the card's centre.
    SceneObject& card = popup.FindOrThrow("Card");
    UiKit::AddLabel(card, "txtGameOverTitle", {0, 420}, {900, 110}, Caption(gameState, TextId::GameOver), 84);
    // A new best score: a bright burst behind the trophy and a ribbon beside it.
    SceneObject& newBest = UiKit::AddObject(card, "ObjNewBest", {0, 0});
    // The burst comes before the glow and the trophy and is therefore drawn behind them. Its 272
    // against the glow's 250 leaves a bright ring of 11 around it.
    Image& burst = UiKit::AddImage(newBest, "Burst", {0, 245}, {272, 272}, "");
    burst.tint = NewBestBurst;
    burst.cornerRadius = 136;
    UiKit::AddImage(newBest, "SparkL", {-215, 290}, {110, 110}, "sparkle");
    UiKit::AddImage(newBest, "SparkR", {-170, 170}, {80, 80}, "sparkle");
    UiKit::AddPanel(newBest, "Ribbon", {315, 245}, {310, 88}, UiTheme::Danger, 44);
    UiKit::AddLabel(newBest, "txtNewBest", {315, 247}, {290, 80}, Caption(gameState, TextId::NewBest), 52,
                    UiTheme::TextLight);
    // Burst, sparks and ribbon share one parent, so a single switch shows them all.
    newBest.SetShown(false);
    screenObj.ObjNewBest = newBest.Ref();
    Image& glow = UiKit::AddImage(card, "Glow", {0, 245}, {250, 250}, "");
    glow.tint = UiTheme::Highlight;
    glow.cornerRadius = 125;
    UiKit::AddImage(card, "Trophy", {0, 245}, {180, 180}, "trophy");
    UiKit::AddImage(card, "ScoreIcon", {-330, 60}, {100, 100}, "star");
    Label& score = UiKit::AddLabel(card, "txtGameOverScore", {50, 60}, {640, 120}, "0", UiTheme::TitleSize);
    UiKit::AddImage(card, "RescueIcon", {-330, -100}, {96, 96}, "paw");
    Label& rescue = UiKit::AddLabel(card, "txtGameOverRescue", {50, -100}, {640, 100}, "0", UiTheme::HeadingSize);
    UiKit::AddIconButton(card, "BtnGameOverMenu", {-170, -340}, 170, "home", Bind(click, &ClsPlayClick::GoTomenuClick),
                         UiTheme::Secondary);
    UiKit::AddIconButton(card, "BtnGameOverRestart", {170, -340}, 170, "restart",
                         Bind(click, &ClsPlayClick::GameRestartClick), UiTheme::Primary);
    // The finished game as a replay file; the line below names the file (or says it failed).
    Label& replayOutcome = UiKit::AddLabel(card, "txtReplayOutcome", {0, -478}, {940, 56}, "", 40);
    replayOutcome.fitWidth = true;
    UiKit::AddButton(
        card, "BtnGameOverReplay", {0, -205}, {520, 92}, Caption(gameState, TextId::ReplayExport),
        [outcome = replayOutcome.Self<Label>(), &gameState] {
            // Without the label nothing is exported either. Export runs first and Outcome turns
            // its result into the text; the game state is held by reference and must outlive the
            // popup.
            if (Label* line = outcome.TryGet()) {
                line->text = ReplayExport::Outcome(gameState, ReplayExport::Export(gameState));
            }
        },
        UiTheme::Secondary, 44);
    screenObj.PanGameOverPopUP = popup.Ref();
    screenObj.txtGameOverScore = score.Self<Label>();
    screenObj.txtGameOverRescue = rescue.Self<Label>();
    popup.SetShown(false);
}

void AddRestartPopup(SceneObject& layer, Vec2 screen, const Handle<ClsPlayClick>& click, ClsPlayObj& screenObj,
                     const GameState& gameState) {
    SceneObject& popup = AddScaledPopup(layer, "PanRestartPopUP", screen, {900, 800});
    SceneObject& card = popup.FindOrThrow("Card");
    Image& disc = UiKit::AddImage(card, "Disc", {0, 180}, {260, 260}, "");
    disc.tint = UiTheme::Highlight;
    disc.cornerRadius = 130;
    UiKit::AddImage(card, "RestartIcon", {0, 180}, {186, 186}, "restart");
    // Placed up and to the right of the icon and added after it, so it overlaps the disc like a
    // badge.
    UiKit::AddImage(card, "Question", {115, 275}, {100, 100}, "help");
    UiKit::AddLabel(card, "txtRestartQuestion", {0, -20}, {840, 90}, Caption(gameState, TextId::StartNewGame),
                    UiTheme::BodySize + 6);
    // Uses the same handler as the restart button of the game-over popup, so a change to that
    // handler affects both ways of restarting.
    UiKit::AddIconButton(card, "BtnGameRestart", {-170, -240}, 170, "check",
                         Bind(click, &ClsPlayClick::GameRestartClick), UiTheme::Secondary);
    UiKit::AddIconButton(card, "BtnHidePanRestart", {170, -240}, 170, "cross",
                         Bind(click, &ClsPlayClick::BtnHidePanRestartClick), UiTheme::Card);
    screenObj.PanRestartPopUP = popup.Ref();
    popup.SetShown(false);
}

// --- help pages

// A framed box with its number badge, as the first page's text refers to them.
void AddNumberedFrame(SceneObject& page, const std::string& name, Vec2 position, Vec2 size, const char* number) {
    // 24 more than the inner sheet in each direction, which leaves a coloured border 12 wide.
    Panel& frame = UiKit::AddPanel(page, name, position, {size.x + 24, size.y + 24}, FrameColor, 36);
    UiKit::AddPanel(frame.Owner(), "Inner", {0, 0}, size, PageTint, 28);
    // The inner sheet's upper left corner, moved outwards by 4: for the 800 by 650 box this is
    // (-404, 329), counted from the frame's centre.
    const Vec2 corner{-size.x / 2 - 4, size.y / 2 + 4};
    Image& badge = UiKit::AddImage(frame.Owner(), "Badge", corner, {86, 86}, "");
    badge.tint = UiTheme::Danger;
    badge.cornerRadius = 43;
    UiKit::AddLabel(frame.Owner(), "Number", corner, {86, 80}, number, 54, UiTheme::TextLight);
}

void AddCell(SceneObject& parent, const std::string& name, Vec2 position, float size, int kind) {
    // Drawn 12 smaller than the given size, so cells placed one size apart show a gap of 12.
    Image& face = UiKit::AddImage(parent, name, position, {size - 12, size - 12}, "");
    face.tint = UiTheme::Cell;
    face.cornerRadius = size / 6;
    // Kind 0 stands for an empty cell and gets a face without an animal.
    if (kind > 0) {
        UiKit::AddImage(face.Owner(), "Animal", {0, 0}, {size * 0.78f, size * 0.78f}, AnimalLooks::PictureOf(kind));
    }
}

SceneObject& AddPage(SceneObject& card, const std::string& name) {
    // All pages take the same place, 70 below the card's centre. A sheet 1640 high then ends at
    // 750, which leaves the top of the card free for the tabs.
    SceneObject& page = UiKit::AddObject(card, name, {0, -70});
    UiKit::AddPanel(page, "Sheet", {0, 0}, {1160, 1640}, PageTint, 40);
    return page;
}

// Page 1: tap a cell of the board (box 1); the next animal (box 2) drops into that column.
SceneObject& AddHelpPage1(SceneObject& card, ClsPlayHelp& help) {
    SceneObject& page = AddPage(card, "ImgHelp1");
    AddNumberedFrame(page, "Box2", {0, 600}, {220, 220}, "2");
    UiKit::AddImage(page, "NextAnimal", {0, 600}, {170, 170}, AnimalLooks::PictureOf(5));
    UiKit::AddImage(page, "Arrow", {160, 430}, {110, 110}, "item_down");
    AddNumberedFrame(page, "Box1", {0, 0}, {800, 650}, "1");
    // One row per column, listed from the bottom up, with 0 for an empty cell. The fourth column
    // is empty on purpose, because the landing picture below belongs there.
    const int stacks[5][3] = {{2, 1, 0}, {3, 0, 0}, {4, 2, 1}, {0, 0, 0}, {1, 3, 0}};
    for (int col = 0; col < 5; ++col) {
        for (int row = 0; row < 4; ++row) {
            // The table covers three rows; the fourth and topmost one is left empty in every
            // column.
            const int kind = row < 3 ? stacks[col][row] : 0;
            const Vec2 position{-320.0f + 160.0f * static_cast<float>(col), -240.0f + 160.0f * static_cast<float>(row)};
            AddCell(page, "Cell" + std::to_string(col) + std::to_string(row), position, 160, kind);
        }
    }
    // The tapped column: the animal lands on its lowest free cell.
    UiKit::AddImage(page, "Landing", {160, -240}, {130, 130}, AnimalLooks::PictureOf(5)).tint =
        Color{255, 255, 255, 170};
    // x = 160 is column 3 and y = 240 its top cell, where a tap on the real board would also go.
    UiKit::AddImage(page, "Tap", {160, 240}, {120, 120}, "sparkle");
    Label& text = AddWrappedLabel(page, "txtH1Desc", {0, -580}, {1060, 420}, 48);
    help.ImgHelp1 = page.Ref();
    help.txtH1Desc = text.Self<Label>();
    return page;
}

// Page 2: equal neighbours merge into the next animal, which is freed in the gallery.
SceneObject& AddHelpPage2(SceneObject& card, ClsPlayHelp& help) {
    SceneObject& page = AddPage(card, "ImgHelp2");
    AddCell(page, "MergeA", {-400, 560}, 200, 3);
    // With a size of 200 and centres 200 apart the two cells look like board neighbours. Two of
    // kind 3 lead to the single kind 4 on the right.
    AddCell(page, "MergeB", {-200, 560}, 200, 3);
    UiKit::AddImage(page, "MergeSpark", {40, 560}, {120, 120}, "sparkle");
    AddCell(page, "MergeResult", {280, 560}, 240, 4);
    Label& text1 = AddWrappedLabel(page, "txtH2Desc1", {0, 210}, {1060, 380}, 48);
    // A gallery slot before and after: locked while frozen, then free with its count.
    SceneObject& locked = UiKit::AddObject(page, "SlotLocked", {-250, -200});
    locked.SetScale(1.2f);
    // These slots have the gallery's look but no CellAni component, so they are still pictures and
    // their state is set by hand here.
    const SlotView before = AddSlotView(locked);
    UiKit::AddImage(page, "FreeSpark", {0, -200}, {120, 120}, "sparkle");
    SceneObject& freed = UiKit::AddObject(page, "SlotFree", {250, -200});
    freed.SetScale(1.2f);
    const SlotView after = AddSlotView(freed);
    for (const SlotView* view : {&before, &after}) {
        view->animal->picture = AnimalLooks::PictureOf(4);
        view->rank->text = "4";
    }
    // A slot starts locked, so just the second one needs changes to look freed; the first keeps
    // its veil and an empty count.
    after.lock->SetShown(false);
    after.rescue->text = "1";
    after.glow->SetShown(true);
    Label& text2 = AddWrappedLabel(page, "txtH2Desc2", {0, -560}, {1060, 300}, 48);
    help.ImgHelp2 = page.Ref();
    help.txtH2Desc1 = text1.Self<Label>();
    help.txtH2Desc2 = text2.Self<Label>();
    return page;
}

// Page 3: the four items, each icon beside its description.
SceneObject& AddHelpPage3(SceneObject& card, ClsPlayHelp& help) {
    SceneObject& page = AddPage(card, "ImgHelp3");
    Label& top1 = AddWrappedLabel(page, "txtH3Desc01", {0, 690}, {1060, 130}, 48);
    Label& top2 = AddWrappedLabel(page, "txtH3Desc02", {0, 560}, {1060, 130}, 48);
    // The icons and the description handles run in the same order as the item bar, and one index
    // serves both.
    const char* icons[] = {"item_shake", "item_up", "item_down", "item_exchange"};
    Handle<Label>* rows[] = {&help.txtH3Desc1, &help.txtH3Desc2, &help.txtH3Desc3, &help.txtH3Desc4};
    for (int i = 0; i < 4; ++i) {
        // Rows lie at 330, 70, -190 and -450. The text boxes are 230 high, which leaves 30 between
        // them.
        const float y = 330.0f - 260.0f * static_cast<float>(i);
        Image& disc = UiKit::AddImage(page, "ItemDisc" + std::to_string(i + 1), {-440, y}, {190, 190}, "");
        disc.tint = UiTheme::Highlight;
        disc.cornerRadius = 95;
        UiKit::AddImage(page, "ItemIcon" + std::to_string(i + 1), {-440, y}, {130, 130}, icons[i]);
        Label& text = AddWrappedLabel(page, "txtH3Desc" + std::to_string(i + 1), {110, y}, {820, 230}, 46);
        *rows[i] = text.Self<Label>();
    }
    help.ImgHelp3 = page.Ref();
    help.txtH3Desc01 = top1.Self<Label>();
    help.txtH3Desc02 = top2.Self<Label>();
    return page;
}

void AddHelpPopup(SceneObject& layer, SceneObject& root, Vec2 screen, const Handle<ClsPlayClick>& click,
                  ClsPlayObj& screenObj, GameState& gameState) {
    SceneObject& popup = AddScaledPopup(layer, "PanHelp", screen, {1240, 1960});
    SceneObject& card = popup.FindOrThrow("Card");
    // Has to exist before the pages are built, since each page builder stores its handles in it.
    ClsPlayHelp& help = root.AddChild("ClsPlayHelp").AddComponent<ClsPlayHelp>(gameState);
    const Handler tabs[] = {&ClsPlayClick::BtnHelp1Click, &ClsPlayClick::BtnHelp2Click, &ClsPlayClick::BtnHelp3Click};
    // Building the pages before the tab buttons puts them behind those buttons, so a page's tab
    // light glows around its button without covering the digit.
    SceneObject* pages[] = {&AddHelpPage1(card, help), &AddHelpPage2(card, help), &AddHelpPage3(card, help)};
    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        const float x = -200.0f + 200.0f * static_cast<float>(i);
        // The shown page lights up its own tab.
        UiKit::AddPanel(*pages[i], "TabLight", {x, 910}, {196, 136}, FrameColor, 68);
        UiKit::AddButton(card, "BtnHelp" + number, {x, 840}, {170, 110}, number, Bind(click, tabs[i]), UiTheme::Primary,
                         60);
    }
    UiKit::AddIconButton(card, "BtnHideHelp", {530, 880}, 120, "cross", Bind(click, &ClsPlayClick::BtnHideHelpClick),
                         UiTheme::Card);
    screenObj.PanHelp = popup.Ref();
    // Hiding the popup also takes its pages off the screen; which of the three is seen later is
    // decided through the handles in the help object.
    popup.SetShown(false);
}

} // namespace

// Scaling the offset along with the board keeps the layout's proportions: at scale 0.5 the area
// moves down by 50 and not by 100.
Vec2 PlayScreenLayout::BoardAreaPosition(Vec2 screen) { return PlayScene::BoardOrigin * DesignScale(screen.x); }

// On a screen 2560 high at scale 1 this is 1280 - 145 = 1135. The top bar and the item popup's
// card both use it, so they stay aligned.
float PlayScreenLayout::TopBarY(Vec2 screen) { return screen.y / 2 - TopBarDrop * DesignScale(screen.x); }

void PlayScreenLayout::Build(SceneObject& root, Vec2 screen, GameState& gameState) {
    // Comes first because the captions of the top bar are read from this table during the build.
    PlayTexts::EnsureTable(gameState);
    ClsPlayObj& screenObj = root.AddChild("ClsPlayObj").AddComponent<ClsPlayObj>(gameState);
    // The board controller has to be in the tree already; it receives the view both as a handle
    // and as a reference.
    root.FindOrThrow("ClsPlay").GetComponent<ClsPlay>()->SetView(screenObj.Self<ClsPlayObj>(), screenObj);
    ClsPlayClick& clickObj = root.AddChild("ClsPlayClick").AddComponent<ClsPlayClick>(gameState);
    // One handle serves the whole screen; Bind copies it into each button's handler.
    const Handle<ClsPlayClick> click = clickObj.Self<ClsPlayClick>();
    root.AddChild("ClsEscPlay").AddComponent<ClsEscPlay>();
    root.AddChild("PlayKeys").AddComponent<PlayKeys>();

    SceneObject& area = root.FindOrThrow("ImgPlay");
    // Replaces the unscaled origin that the area was created with.
    area.SetLocalPosition(BoardAreaPosition(screen));
    screenObj.ImgPlay = area.Ref();
    // Gallery, undo button, item bar, flights and scores are added in drawing order; moving the
    // flight layer forward would make animals pass under the widgets that follow it.
    AddGallery(area, root, gameState);
    AddUndoButton(area, root, click, screenObj);
    AddItemBar(area, root, click);
    AddFlightLayer(area, root);
    UiKit::AddObject(area, ScoreRise::LayerName, {0, 0}); // the rising scores, over the flights
    AddTopBar(root, screen, click, screenObj, gameState);

    // Added after the board area and the top bar, so that popups lie over both. The popups are
    // children of this layer.
    SceneObject& layer = UiKit::AddObject(root, "PanPopUP", {0, 0});
    screenObj.PanPopUP = layer.Ref();
    // The view and the item popup manager both hold a handle to this popup.
    screenObj.PanBonusPopUP = AddBonusPopup(layer, root, screen, click).Ref();
    AddGameOverPopup(layer, screen, click, screenObj, gameState);
    AddRestartPopup(layer, screen, click, screenObj, gameState);
    AddHelpPopup(layer, root, screen, click, screenObj, gameState);
}

// Prepares one gallery slot, for the left and the right column alike. The component is added first
// and its handles are set once AddSlotView has made the parts; the lock, glow and sparkles go in
// as objects that can be switched on and off.
void PlayScreenLayout::SlotTemplate(SceneObject& object, GameState& gameState) {
    CellAni& slot = object.AddComponent<CellAni>(gameState);
    const SlotView view = AddSlotView(object);
    slot.txtRank = view.rank->Self<Label>();
    slot.txtRescue = view.rescue->Self<Label>();
    slot.ImgMaxAnimal = view.animal->Self<Image>();
    slot.ImgLock = view.lock->Ref();
    slot.ObjB1 = view.glow->Ref();
    slot.ObjB2 = view.sparkles->Ref();
}
