/*
 * Assembles the menu's object tree in code. Block and popup builders place widgets relative to
 * their parent, store handles to them in the components that work with them, and bind buttons to
 * component methods. Build creates the controller's components first, because the builders take
 * references to them, then the screen blocks, then the popups on a layer above. Captions made
 * through the caption helpers start in English and are registered with MenuCaptions, which
 * rewrites them later. Object names are part of the wiring, since "Card", "Text" and "Stock" are
 * looked up again with FindOrThrow.
 */
#include "screens/MenuScene.h"

#include "board/AnimalLooks.h"
#include "items/ClsItemText.h"
#include "online/OnlineMenuParts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ToggleGroup.h"
#include "refill/ClsAD.h"
#include "refill/ClsADMgr.h"
#include "refill/RefillBadge.h"
#include "screens/ClsEsc.h"
#include "screens/ClsLang.h"
#include "screens/ClsMenuClick.h"
#include "screens/ClsMusicMgr.h"
#include "screens/ClsPlayMenu.h"
#include "screens/ClsRank.h"
#include "screens/ClsRankClose.h"
#include "screens/ClsRankMgr.h"
#include "screens/ClsSettings.h"
#include "screens/ClsSoundMgr.h"
#include "screens/MenuCaptions.h"
#include "screens/UiKit.h"
#include "state/ClsComFun.h"
#include "state/ClsSoundManager.h"
#include "state/LogMgr.h"
#include "state/TextTable.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr Color Grass = Color::Rgb(0x7CC47F);
constexpr Color White = Color::Rgb(0xFFFFFF);
// Gold, Silver and Bronze are the row backgrounds at indexes 1 to 3 of SPRBG in BuildRankingPopup;
// PlainRow fills indexes 0 and 4.
constexpr Color Gold = Color::Rgb(0xFFE8A3);
constexpr Color Silver = Color::Rgb(0xE6ECF2);
constexpr Color Bronze = Color::Rgb(0xF7D6B8);
constexpr Color UserCard = Color::Rgb(0xFFF8E7, 225);
constexpr Color PlainRow = Color::Rgb(0xFFFFFF, 200);
constexpr Color Track = Color::Rgb(0xE8D3A9);
// Tints the paw that a ranking row starts with, and the same paw at index 0 of SPRAnimal.
constexpr Color Faint = Color::Rgb(0xFFFFFF, 90);

// Popups are scaled by the width table; their dimmed backdrop must still cover the screen.
constexpr float BackdropOversize = 3;

// A button handler that reaches its component through a weak handle.
template <class T> std::function<void()> Call(T& target, void (T::*method)()) {
    return [handle = target.template Self<T>(), method] {
        // The handler may outlive its component; a click that comes after that finds nothing and
        // is dropped.
        if (T* found = handle.TryGet()) {
            (found->*method)();
        }
    };
}

// A caption's text before MenuCaptions writes it in the player's language.
const char* English(TextId id) { return TextTable::Get(id, TextLanguage::English); }

// Makes a coloured shape out of an image by setting its tint and corner radius. A radius of half
// the height rounds the ends fully: the switch background is 240 by 110 with radius 55, so its
// ends are half circles.
Image& AddBlock(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, Color color, float radius) {
    Image& block = UiKit::AddImage(parent, name, position, size, "");
    block.tint = color;
    block.cornerRadius = radius;
    return block;
}

// Creates the label and registers it in one step, so its text follows the language. A label made
// with UiKit::AddLabel alone is not touched by MenuCaptions. The label is returned so that callers
// can set wrapping or keep a handle.
Label& AddCaption(MenuCaptions& captions, SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                  TextId text, float fontSize, Color color = UiTheme::Text,
                  Label::HAlign align = Label::HAlign::Centre) {
    Label& label = UiKit::AddLabel(parent, name, position, size, English(text), fontSize, color, align);
    captions.Add(label, text);
    return label;
}

Button& AddCaptionButton(MenuCaptions& captions, SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                         TextId text, std::function<void()> onClick, Color face, float fontSize = UiTheme::BodySize) {
    Button& button = UiKit::AddButton(parent, name, position, size, English(text), std::move(onClick), face, fontSize);
    // The button's caption is a Label on its child named "Text". FindOrThrow fails at once if the
    // child is absent, but the component is dereferenced untested, so that child must carry a
    // Label.
    captions.Add(*button.Owner().FindOrThrow("Text").GetComponent<Label>(), text);
    return button;
}

// A popup card under the popup layer, hidden until the menu shows it.
SceneObject& AddMenuPopup(SceneObject& layer, const std::string& name, Vec2 screen, Vec2 card) {
    SceneObject& popup = UiKit::AddPopup(layer, name, screen, card);
    // Only the backdrop grows, a 1440 wide screen giving 4320; the card keeps the size passed in.
    // The screen therefore stays covered down to a scale of one third.
    popup.GetComponent<Panel>()->size = screen * BackdropOversize;
    popup.SetShown(false);
    return popup;
}

// A popup's title: an icon beside a caption, centred on the card's top.
void AddPopupTitle(MenuCaptions& captions, SceneObject& card, Vec2 at, const char* icon, TextId title) {
    // Both parts are placed from the same point. The 620 wide text box is centred 40 to the right
    // and begins at -270, about where the 130 wide icon ends at -265.
    UiKit::AddImage(card, "TitleIcon", at + Vec2{-330, 0}, {130, 130}, icon);
    AddCaption(captions, card, "Title", at + Vec2{40, 0}, {620, 120}, title, UiTheme::HeadingSize + 8);
}

// ---------------------------------------------------------------- background and blocks

void BuildBackground(SceneObject& root, Vec2 screen) {
    SceneObject& bg = UiKit::AddPanel(root, "Background", {0, 0}, screen, UiTheme::Sky, 0).Owner();
    // The offsets are meant for a width of 1440. On a 720 wide screen k is 0.5, so the sun shrinks
    // from 200 to 100 and its centre lies 65 instead of 130 from the left edge.
    const float k = screen.x / 1440; // decorations follow the width like the blocks do
    // The origin is the screen's centre and y grows upwards, so each edge lies half a screen away
    // from zero.
    const float left = -screen.x / 2;
    const float right = screen.x / 2;
    const float top = screen.y / 2;
    const float bottom = -screen.y / 2;
    UiKit::AddPanel(bg, "SkyLight", {0, screen.y / 4}, {screen.x, screen.y / 2}, UiTheme::SkyLight, 0);
    UiKit::AddImage(bg, "Sun", {left + 130 * k, top - 420 * k}, {200 * k, 200 * k}, "sun");
    UiKit::AddImage(bg, "Cloud1", {right - 130 * k, top - 430 * k}, {210 * k, 210 * k}, "cloud");
    UiKit::AddImage(bg, "Cloud2", {left + 90 * k, -screen.y * 0.1f}, {160 * k, 160 * k}, "cloud");
    // Hills scale with the width alone. At 1440 wide, hill is 2016, so each is about 2016 by 1814
    // with a radius of 907, half its height. Their centres lie below the bottom edge, and the tops
    // rise about 665 (far) and 504 (near) above it.
    const float hill = screen.x * 1.4f;
    AddBlock(bg, "HillFar", {screen.x * 0.35f, bottom - hill * 0.12f}, {hill, hill * 0.9f}, UiTheme::HillFar,
             hill * 0.45f);
    AddBlock(bg, "HillNear", {-screen.x * 0.3f, bottom - hill * 0.2f}, {hill, hill * 0.9f}, UiTheme::Hill,
             hill * 0.45f);
    UiKit::AddImage(bg, "Tree1", {right - 150 * k, bottom + 330 * k}, {240 * k, 240 * k}, "tree");
    UiKit::AddImage(bg, "Tree2", {right - 330 * k, bottom + 250 * k}, {170 * k, 170 * k}, "tree");
    UiKit::AddImage(bg, "Flower1", {right - 90 * k, bottom + 110 * k}, {110 * k, 110 * k}, "flower");
    UiKit::AddImage(bg, "Flower2", {left + 70 * k, bottom + 330 * k}, {90 * k, 90 * k}, "flower");
}

SceneObject& BuildTopLeft(SceneObject& root, Vec2 screen, ClsMenuClick& click) {
    // The block's origin is the top left corner of the screen. The 180 wide button centred at 150,
    // -150 thus keeps 60 free to both edges.
    SceneObject& block = UiKit::AddObject(root, "ImgTL", {-screen.x / 2, screen.y / 2});
    UiKit::AddIconButton(block, "BtnSetting", {150, -150}, 180, "gear", Call(click, &ClsMenuClick::BtnSettingClick));
    return block;
}

SceneObject& BuildTopRight(SceneObject& root, Vec2 screen, ClsMenuClick& click) {
    // Mirrors the left block: the origin is the top right corner, so x offsets must be negative to
    // stay on the screen.
    SceneObject& block = UiKit::AddObject(root, "ImgTR", {screen.x / 2, screen.y / 2});
    UiKit::AddIconButton(block, "BtnQuitPopup", {-150, -150}, 180, "door",
                         Call(click, &ClsMenuClick::BtnQuitPopupClick));
    return block;
}

// Title and the best score.
SceneObject& BuildTopMiddle(SceneObject& root, Vec2 screen, ClsPlayMenu& menu, MenuCaptions& captions) {
    // Hangs from the middle of the top edge, so negative y is the distance down from it: the best
    // score card, centred at -580 and 210 high, covers 475 to 685 below the edge.
    SceneObject& block = UiKit::AddObject(root, "ImgTM", {0, screen.y / 2});
    // The shadow is the same word, 8 to the right and 10 lower. It is added first so that the
    // title lies over it.
    UiKit::AddLabel(block, "TitleShadow", {8, -330}, {1000, 240}, "ZooDrop", 180, UiTheme::TitleShadow);
    UiKit::AddLabel(block, "Title", {0, -320}, {1000, 240}, "ZooDrop", 180, UiTheme::Primary);
    UiKit::AddImage(block, "TitleStar", {-400, -230}, {100, 100}, "star");
    UiKit::AddImage(block, "TitleSparkle", {410, -400}, {80, 80}, "sparkle");
    SceneObject& card = UiKit::AddPanel(block, "BestCard", {0, -580}, {780, 210}, UiTheme::Card, 105).Owner();
    UiKit::AddImage(card, "Crown", {-290, 0}, {130, 130}, "crown");
    AddCaption(captions, card, "BestCaption", {50, 55}, {500, 60}, TextId::BestScoreCaption, UiTheme::SmallSize,
               UiTheme::TextMuted);
    // The number is a plain label, not a caption: it has no TextId, and the controller reaches it
    // through this handle.
    menu.TopScore = UiKit::AddLabel(card, "TopScore", {50, -25}, {500, 110}, "0", 92).Self<Label>();
    return block;
}

// The animal parade, the item stock, the start button, the ranking and shop tiles and the daily game.
SceneObject& BuildCenter(SceneObject& root, ClsPlayMenu& menu, ClsMenuClick& click, MenuCaptions& captions,
                         GameState& gameState) {
    SceneObject& block = UiKit::AddObject(root, "ImgCenter", {0, 0});
    AddBlock(block, "Meadow", {0, 250}, {1150, 90}, Grass, 45);
    // Each pair is an animal level, handed to AnimalLooks::PictureOf, and the size its picture is
    // drawn at.
    constexpr std::array<std::pair<int, float>, 5> Parade = {{{5, 150}, {11, 190}, {23, 260}, {16, 210}, {7, 160}}};
    for (std::size_t i = 0; i < Parade.size(); ++i) {
        const auto [level, size] = Parade.at(i);
        // Gives -440, -220, 0, 220 and 440, so five animals are centred and the third, the
        // largest, stands in the middle. Another number of animals needs another starting x.
        const float x = -440.0f + 220 * static_cast<float>(i);
        // Adding half the size puts every picture's lower edge at 270: the 150 one is centred at
        // 345, the 260 one at 400. Both stand on the meadow, which covers 205 to 295.
        UiKit::AddImage(block, "Parade" + std::to_string(i), {x, 270 + size / 2}, {size, size},
                        AnimalLooks::PictureOf(level));
    }

    SceneObject& stock = UiKit::AddPanel(block, "Stock", {0, 40}, {1120, 210}, UiTheme::Card, 60).Owner();
    AddBlock(stock, "StockTab", {0, 125}, {420, 70}, UiTheme::Secondary, 35);
    AddCaption(captions, stock, "StockCaption", {0, 127}, {400, 60}, TextId::MyItemsCaption, UiTheme::SmallSize,
               UiTheme::TextLight);
    // Build finds this same component again through the name "Stock" and passes it to
    // BuildBottomLeft, which fills its sign-in labels. One ClsItemText thus holds labels from two
    // blocks.
    ClsItemText& counters = stock.AddComponent<ClsItemText>(gameState);
    counters.Kind = 1; // the stock, not the uses left in a game
    constexpr std::array<const char*, 4> Icons = {"item_shake", "item_up", "item_down", "item_exchange"};
    // Pointers to the four handle fields let one loop fill them. The order must match Icons:
    // txtBonus1 stands beside item_shake, txtBonus4 beside item_exchange.
    std::array<Handle<Label>*, 4> labels = {&counters.txtBonus1, &counters.txtBonus2, &counters.txtBonus3,
                                            &counters.txtBonus4};
    for (std::size_t i = 0; i < Icons.size(); ++i) {
        // Columns are centred at -420, -140, 140 and 420, each with its icon 55 to the left and
        // its number 60 to the right.
        const float x = -420.0f + 280 * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        UiKit::AddImage(stock, "StockIcon" + n, {x - 55, -10}, {110, 110}, Icons.at(i));
        *labels.at(i) = UiKit::AddLabel(stock, "txtBonus" + n, {x + 60, -10}, {150, 100}, "0", 64).Self<Label>();
    }

    Button& start = AddCaptionButton(captions, block, "BtnPlayStart", {0, -250}, {860, 250}, TextId::Play,
                                     Call(click, &ClsMenuClick::BtnPlayStartClick), UiTheme::Primary, 104);
    // Shifts the caption to the right to leave room for the paw, which is centred 310 left of the
    // button's middle.
    start.Owner().FindOrThrow("Text").SetLocalPosition({60, 4});
    UiKit::AddImage(start.Owner(), "PlayIcon", {-310, 4}, {130, 130}, "paw");

    // Holds what differs between the two tiles, so one loop builds both. The handler is a member
    // pointer, which Call binds to the click component.
    struct Tile {
        const char* name;
        float x;
        const char* icon;
        TextId text;
        void (ClsMenuClick::*handler)();
    };
    const std::array<Tile, 2> tiles = {{
        {"BtnRanking", -215, "trophy", TextId::RankingTile, &ClsMenuClick::BtnRankingClick},
        {"BtnShop", 215, "gift", TextId::ItemShopTile, &ClsMenuClick::BtnShopPopupClick},
    }};
    for (const Tile& tile : tiles) {
        SceneObject& face = UiKit::AddPanel(block, tile.name, {tile.x, -590}, {400, 300}, UiTheme::Card, 60).Owner();
        AddBlock(face, "Edge", {0, -130}, {320, 12}, UiTheme::CardEdge, 6);
        UiKit::AddImage(face, "Icon", {0, 40}, {150, 150}, tile.icon);
        AddCaption(captions, face, "Text", {0, -85}, {370, 70}, tile.text, 50);
        // The button sits on the panel object itself, so the whole tile takes the tap. Its size
        // and pressed radius repeat the panel's 400, 300 and 60 and must change together with
        // them.
        Button& button = face.AddComponent<Button>();
        button.size = {400, 300};
        button.pressedCornerRadius = 60;
        button.onClick = Call(click, tile.handler);
    }

    Button& daily = AddCaptionButton(captions, block, "BtnDailyGame", {0, -848}, {830, 136}, TextId::DailyGame,
                                     Call(click, &ClsMenuClick::BtnDailyGameClick), UiTheme::Secondary, 60);
    // The caption moves left to make room for the daily best score, whose box covers 25 to 405,
    // inside the button's half width of 415.
    daily.Owner().FindOrThrow("Text").SetLocalPosition({-170, 2});
    Label& best = UiKit::AddLabel(daily.Owner(), "txtDailyBest", {215, 2}, {380, 90}, "", 44, UiTheme::TextLight);
    // The score is written later and its length is not known here, so the label is held to its 380
    // wide box.
    best.fitWidth = true;
    menu.DailyBestScore = best.Self<Label>();
    return block;
}

// The sign-in line: sign-in button, player id, leaderboard score and the services' trace.
SceneObject& BuildBottomLeft(SceneObject& root, Vec2 screen, ClsPlayMenu& menu, ClsItemText& counters) {
    // Offsets run right and up from the bottom left corner. The card below covers 20 to 980 across
    // and 20 to 330 up.
    SceneObject& block = UiKit::AddObject(root, "ImgBL", {-screen.x / 2, -screen.y / 2});
    // Drawn at 0.45 below 1400 pixels, so the type is larger than elsewhere, and it stands on a
    // card of its own to read well over the hills.
    UiKit::AddPanel(block, "UserCard", {500, 175}, {960, 310}, UserCard, 70);
    // Signing in goes straight to the controller, not through ClsMenuClick like the other blocks'
    // buttons.
    UiKit::AddIconButton(block, "BtnGoogleLogin", {140, 175}, 210, "person", Call(menu, &ClsPlayMenu::googleLogin));
    UiKit::AddImage(block, "ScoreStar", {300, 262}, {80, 80}, "star");
    // The score's box starts at 350, just right of the star, while the two lines below it start at
    // 280. All three end by 970, inside the card.
    counters.txtLeaderBaordScore =
        UiKit::AddLabel(block, "txtLeaderBaordScore", {660, 262}, {620, 96}, "", 74, UiTheme::Text, Label::HAlign::Left)
            .Self<Label>();
    counters.userid =
        UiKit::AddLabel(block, "userid", {615, 170}, {670, 96}, "", 78, UiTheme::Text, Label::HAlign::Left)
            .Self<Label>();
    counters.msg =
        UiKit::AddLabel(block, "msg", {615, 80}, {670, 76}, "", 60, UiTheme::Text, Label::HAlign::Left).Self<Label>();
    // The id, the score and the services' trace grow with what the services say: each stays
    // inside the card, smaller or cut.
    for (const Handle<Label>& label : {counters.txtLeaderBaordScore, counters.userid, counters.msg}) {
        // The three handles were assigned just above, so they are dereferenced without a test;
        // this loop must stay after those assignments.
        label->fitWidth = true;
    }
    return block;
}

// ---------------------------------------------------------------- popups

// A 0/1 slider with its track and knob; the knob shows the state's icon.
template <class Switch>
Switch& AddSwitch(SceneObject& parent, const std::string& name, Vec2 position, const char* icon, GameState& gameState) {
    // Switch must be constructible from a GameState and have the fields set below, as ClsSoundMgr
    // and ClsMusicMgr do. The caller connects the slider's onValueChanged, because the method to
    // call has a different name in each type.
    SceneObject& object = UiKit::AddObject(parent, name, position);
    Slider& slider = object.AddComponent<Slider>();
    slider.size = {260, 120};
    // Keeps the slider on whole steps, so it cannot rest between off and on.
    slider.wholeNumbers = true;
    Switch& view = object.AddComponent<Switch>(gameState);
    view.BG = AddBlock(object, "BG", {0, 0}, {240, 110}, UiTheme::Secondary, 55).template Self<Image>();
    // The knob starts at 65, the same distance as KnobTravel below. Its 96 wide disc then reaches
    // 113, inside the background's half width of 120; a longer travel or larger disc would stick
    // out.
    SceneObject& knob = UiKit::AddObject(object, "Btn", {65, 0});
    Image& disc = knob.AddComponent<Image>();
    disc.size = {96, 96};
    disc.cornerRadius = 48;
    // Disc and icon are two images on one object, so the handle kept in Btn is what singles out
    // the icon, whose picture changes, from the disc, which stays as it is.
    Image& mark = knob.AddComponent<Image>();
    mark.size = {64, 64};
    view.Btn = mark.template Self<Image>();
    view.KnobTravel = 65;
    // Each look pairs a picture with a colour. The knob stays white and swaps its icon for "mute"
    // when off, while the background turns from Secondary to Disabled.
    view.BtnEnabled = {icon, White};
    view.BtnDisabled = {"mute", White};
    view.BGEnabled = {"", UiTheme::Secondary};
    view.BGDisabled = {"", UiTheme::Disabled};
    return view;
}

Toggle& AddLanguageToggle(SceneObject& parent, const std::string& name, Vec2 position, const char* text,
                          const std::shared_ptr<ToggleGroup>& group) {
    // Takes finished text, not a TextId, and does not register it, so a language's name on its
    // button stays the same whichever language is chosen.
    SceneObject& object = UiKit::AddObject(parent, name, position);
    AddBlock(object, "Face", {0, 0}, {470, 150}, White, 75);
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.size = {470, 150};
    toggle.SetGroup(group);
    SceneObject& check = UiKit::AddImage(object, "Check", {-170, 0}, {80, 80}, "check").Owner();
    // The mark starts hidden; the toggle gets a reference to the whole object, so it can show and
    // hide it.
    check.SetShown(false);
    toggle.checkmark = check.Ref();
    UiKit::AddLabel(object, "Text", {40, 0}, {330, 120}, text, 60);
    return toggle;
}

SceneObject& BuildSettingsPopup(SceneObject& layer, Vec2 screen, ClsPlayMenu& menu, ClsMenuClick& click,
                                MenuCaptions& captions, GameState& gameState) {
    SceneObject& popup = AddMenuPopup(layer, "PopUPSetting", screen, {1200, 1740});
    // Widgets go on the child named "Card", not on the popup itself, whose own panel is the
    // enlarged backdrop. FindOrThrow fails while building if that name is changed.
    SceneObject& card = popup.FindOrThrow("Card");
    AddPopupTitle(captions, card, {0, 720}, "gear", TextId::SettingsTitle);
    ClsSettings& settings = card.AddComponent<ClsSettings>(gameState);
    // Closing goes to ClsSettings here, unlike the shop's cross, which calls
    // ClsMenuClick::PopUpCloseClick. Saving, further down, does go to ClsMenuClick.
    UiKit::AddIconButton(card, "BtnSettingClose", {500, 760}, 130, "cross",
                         Call(settings, &ClsSettings::BtnPopUPCloseClick));

    AddCaption(captions, card, "LangCaption", {0, 540}, {1000, 70}, TextId::LanguageCaption, UiTheme::SmallSize,
               UiTheme::TextMuted);
    // Both toggles join this one group, which ties the two languages together as a single choice.
    auto group = std::make_shared<ToggleGroup>();
    Toggle& korean = AddLanguageToggle(card, "ToggleLangK", {-260, 410}, English(TextId::LanguageKorean), group);
    Toggle& english = AddLanguageToggle(card, "ToggleLangE", {260, 410}, English(TextId::LanguageEnglish), group);
    // Both handles are stored before the callbacks are attached, so a callback that runs already
    // finds the two toggles in settings.
    settings.LangK = korean.Self<Toggle>();
    settings.LangE = english.Self<Toggle>();
    // Call only fits methods without arguments, so this handler is written out with the same test
    // of the handle. The new state is passed on, so the method can tell being switched on from
    // being switched off.
    korean.onValueChanged = [h = settings.Self<ClsSettings>()](bool on) {
        if (ClsSettings* found = h.TryGet()) {
            found->BtnLangKClick(on);
        }
    };
    english.onValueChanged = [h = settings.Self<ClsSettings>()](bool on) {
        if (ClsSettings* found = h.TryGet()) {
            found->BtnLangEClick(on);
        }
    };

    AddCaption(captions, card, "SoundCaption", {0, 230}, {1000, 70}, TextId::SoundCaption, UiTheme::SmallSize,
               UiTheme::TextMuted);
    AddBlock(card, "SoundRow", {0, 100}, {1040, 170}, White, 50);
    UiKit::AddImage(card, "SoundIcon", {-420, 100}, {100, 100}, "sound");
    AddCaption(captions, card, "SoundText", {-110, 100}, {480, 90}, TextId::Effects, UiTheme::BodySize, UiTheme::Text,
               Label::HAlign::Left);
    ClsSoundMgr& effects = AddSwitch<ClsSoundMgr>(card, "SliderSound", {340, 100}, "sound", gameState);
    // AddSwitch returns only the view, so the slider is fetched from the object they share. Its
    // value is dropped because SwitchSound takes no argument.
    effects.Owner().GetComponent<Slider>()->onValueChanged = [h = effects.Self<ClsSoundMgr>()](float) {
        if (ClsSoundMgr* found = h.TryGet()) {
            found->SwitchSound();
        }
    };
    // This row's centre lies 190 below the sound row's; with rows 170 high that leaves a gap of
    // 20.
    AddBlock(card, "MusicRow", {0, -90}, {1040, 170}, White, 50);
    UiKit::AddImage(card, "MusicIcon", {-420, -90}, {100, 100}, "music");
    AddCaption(captions, card, "MusicText", {-110, -90}, {480, 90}, TextId::Music, UiTheme::BodySize, UiTheme::Text,
               Label::HAlign::Left);
    ClsMusicMgr& music = AddSwitch<ClsMusicMgr>(card, "SliderMusic", {340, -90}, "music", gameState);
    music.Owner().GetComponent<Slider>()->onValueChanged = [h = music.Self<ClsMusicMgr>()](float) {
        if (ClsMusicMgr* found = h.TryGet()) {
            found->SwitchMusic();
        }
    };

    AddCaption(captions, card, "CloudCaption", {0, -280}, {1000, 70}, TextId::CloudCaption, UiTheme::SmallSize,
               UiTheme::TextMuted);
    // Two 500 wide buttons centred at -265 and 265 leave 30 between them.
    AddCaptionButton(captions, card, "BtnCloudSave", {-265, -400}, {500, 140}, TextId::SaveToCloud,
                     Call(click, &ClsMenuClick::SaveToCloudPopupShow), UiTheme::Secondary, 48);
    AddCaptionButton(captions, card, "BtnCloudLoad", {265, -400}, {500, 140}, TextId::LoadFromCloud,
                     Call(click, &ClsMenuClick::LoadFromCloudPopupShow), UiTheme::Secondary, 48);

    AddCaptionButton(captions, card, "BtnSaveSetting", {0, -660}, {620, 170}, TextId::SaveSettings,
                     Call(click, &ClsMenuClick::BtnSaveSetting), UiTheme::Primary, UiTheme::HeadingSize);

    // About: the game's version, for a player's report.
    Engine* engine = Engine::CurrentOrNull();
    // Without an engine the version is left empty, and the line then shows its caption alone.
    const std::string version = engine != nullptr ? engine->Environment().AppVersion() : std::string();
    Label& about = UiKit::AddLabel(card, "AboutText", {0, -800}, {1000, 60}, English(TextId::AboutVersion) + version,
                                   UiTheme::SmallSize, UiTheme::TextMuted, Label::HAlign::Centre);
    // AddCaption takes no suffix, so this label is made and registered by hand. The version is
    // passed as the suffix because Apply replaces the whole text and would otherwise drop it at
    // the next language change.
    captions.Add(about, TextId::AboutVersion, version);
    // The controller reaches the popup through this field. Build does not use the returned object,
    // so a popup left out here would stay unknown to the controller.
    menu.PopUPSetting = popup.Ref();
    return popup;
}

// One ranking row: rank, medal and flower, top animal and value, score, rescued, date.
void BuildRankRow(SceneObject& row, GameState& gameState) {
    // Runs when PfbRankItem is called, not while the popup is being built. It dresses the row
    // object it is given and hands ClsRank handles to the widgets.
    ClsRank& view = row.AddComponent<ClsRank>(gameState);
    view.ImgBg = AddBlock(row, "ImgBg", {0, 0}, {1200, 146}, PlainRow, 44).Self<Image>();
    view.txtRank = UiKit::AddLabel(row, "txtRank", {-550, 0}, {80, 100}, "", 52).Self<Label>();
    view.ImgMedal = UiKit::AddImage(row, "ImgMedal", {-455, 0}, {100, 100}, "").Self<Image>();
    // Centred near the medal's upper right corner (-405, 50), so the flower overlaps the medal
    // like a badge.
    view.ImgFlower = UiKit::AddImage(row, "ImgFlower", {-410, 42}, {56, 56}, "flower").Self<Image>();
    Image& animal = UiKit::AddImage(row, "ImgMaxAnimal", {-335, 0}, {112, 112}, "paw");
    animal.tint = Faint;
    view.ImgMaxAnimal = animal.Self<Image>();
    view.txtMaxValue = UiKit::AddLabel(row, "txtMaxValue", {-235, 0}, {96, 80}, "", 42).Self<Label>();
    // The small muted label stands above the value in the same column. It is not registered with
    // MenuCaptions, so its text has to come through the view's handle.
    view.txtScore = UiKit::AddLabel(row, "txtScore", {-45, 36}, {280, 50}, "", 34, UiTheme::TextMuted).Self<Label>();
    view.txtScoreValue = UiKit::AddLabel(row, "txtScoreValue", {-45, -20}, {280, 70}, "", 54).Self<Label>();
    view.txtResque = UiKit::AddLabel(row, "txtResque", {190, 36}, {200, 50}, "", 34, UiTheme::TextMuted).Self<Label>();
    view.txtResqueValue = UiKit::AddLabel(row, "txtResqueValue", {190, -20}, {200, 70}, "", 50).Self<Label>();
    view.txtTime = UiKit::AddLabel(row, "txtTime", {420, 0}, {240, 70}, "", 36, UiTheme::TextMuted).Self<Label>();
    Button& replay = UiKit::AddIconButton(row, "BtnRowReplay", {560, 0}, 90, "restart",
                                          Call(view, &ClsRank::ReplayClick), UiTheme::Secondary);
    // Rows start without a replay button. BtnReplay refers to the button's object, so showing or
    // hiding it takes the icon along.
    replay.Owner().SetShown(false);
    view.BtnReplay = replay.Owner().Ref();
}

SceneObject& BuildRankingPopup(SceneObject& layer, Vec2 screen, ClsPlayMenu& menu, MenuCaptions& captions,
                               GameState& gameState) {
    SceneObject& popup = AddMenuPopup(layer, "PopUPRanking", screen, {1300, 2200});
    SceneObject& card = popup.FindOrThrow("Card");
    AddPopupTitle(captions, card, {0, 1000}, "trophy", TextId::RankingTitle);
    ClsRankClose& close = card.AddComponent<ClsRankClose>();
    // The corner cross and the bottom Close button both call this component, which therefore needs
    // its own reference to the popup.
    close.PopUPRanking = popup.Ref();
    UiKit::AddIconButton(card, "BtnRankClose", {550, 1030}, 130, "cross",
                         Call(close, &ClsRankClose::PopRankingCloseClick));

    ClsRankMgr& ranks = card.AddComponent<ClsRankMgr>(gameState);
    ranks.PopupRank = popup.Ref();
    // Gives the manager a way to fill a row object whenever it needs one. The lambda holds
    // gameState by reference, so the state must outlive the manager.
    ranks.PfbRankItem = [&gameState](SceneObject& row) { BuildRankRow(row, gameState); };
    SceneObject& online = UiKit::AddPanel(card, "OnlineBest", {0, 870}, {1200, 120}, UiTheme::Highlight, 60).Owner();
    UiKit::AddImage(online, "Star", {-530, 0}, {80, 80}, "star");
    // The label is registered as a caption and also handed to the manager, so both can reach it.
    // Apply replaces whatever text it has at that moment.
    ranks.TotRescueTitle = AddCaption(captions, online, "TotRescueTitle", {-200, 0}, {560, 90}, TextId::OnlineBest, 48,
                                      UiTheme::Text, Label::HAlign::Left)
                               .Self<Label>();
    ranks.TotRescueCnt = UiKit::AddLabel(online, "TotRescueCnt", {250, 0}, {340, 90}, "", 56).Self<Label>();
    // The online leaderboard's button; the online services bind its handler.
    UiKit::AddIconButton(online, "BtnLeaderBoard", {530, 0}, 104, "crown", {}, UiTheme::Card);
    ranks.RankItemParent = UiKit::AddObject(card, "RankItemParent", {0, 710}).Ref();
    // Rows are 146 high, so this pitch leaves 14 between them.
    ranks.RowPitch = 160;

    // The list is indexed by animal level. The paw must be pushed first to take index 0, so that
    // level 1 lands at index 1 and level 23 at index 23.
    ranks.SPRAnimal.push_back({"paw", Faint});
    for (int level = 1; level <= 23; ++level) {
        ranks.SPRAnimal.push_back({AnimalLooks::PictureOf(level)});
    }
    // This list and SPRBG have five entries each that belong together by index: 1 to 3 are the
    // medals on gold, silver and bronze, and 4 is the star on a plain row. A new entry must go
    // into both at the same place.
    ranks.SPRMedal = {{""}, {"medal1"}, {"medal2"}, {"medal3"}, {"star", Color::Rgb(0xFFFFFF, 120)}};
    ranks.SPRBG = {{"", PlainRow}, {"", Gold}, {"", Silver}, {"", Bronze}, {"", PlainRow}};

    // The label's box ends at -910, just above the Close button's upper edge at -915.
    Label& replayOutcome = UiKit::AddLabel(card, "txtReplayOutcome", {0, -880}, {1200, 60}, "", 40);
    replayOutcome.fitWidth = true;
    ranks.ReplayOutcome = replayOutcome.Self<Label>();
    AddCaptionButton(captions, card, "BtnRankCloseBottom", {0, -990}, {520, 150}, TextId::Close,
                     Call(close, &ClsRankClose::PopRankingCloseClick), UiTheme::Secondary);
    menu.PopUPRanking = popup.Ref();
    return popup;
}

// One refill panel: icon, title, description, countdown and bar; the whole panel is its button.
void BuildRefillPanel(SceneObject& parent, int index, float y, GameState& gameState) {
    // Same order as the stock icons in BuildCenter, so panel 0 and the first counter show the same
    // item. The checked access below throws for an index above 3.
    constexpr std::array<const char*, 4> Icons = {"item_shake", "item_up", "item_down", "item_exchange"};
    SceneObject& panel =
        UiKit::AddPanel(parent, "TADItem" + std::to_string(index), {0, y}, {1140, 320}, White, 50).Owner();
    ClsAD& ad = panel.AddComponent<ClsAD>(gameState);
    // Panels count from 0 and kinds from 1, so TADItem0 is kind 1 and TADItem3 is kind 4.
    ad.Kind_ = index + 1;
    AddBlock(panel, "IconDisc", {-455, 20}, {190, 190}, UiTheme::Highlight, 95);
    UiKit::AddImage(panel, "Icon", {-455, 20}, {130, 130}, Icons.at(static_cast<std::size_t>(index)));
    ad.txtTitle_ = UiKit::AddLabel(panel, "txtTitle_", {-20, 95}, {650, 80}, "", 54, UiTheme::Text, Label::HAlign::Left)
                       .Self<Label>();
    Label& desc =
        UiKit::AddLabel(panel, "txtDesc_", {-20, 0}, {650, 110}, "", 38, UiTheme::TextMuted, Label::HAlign::Left);
    desc.wordWrap = true;
    // The text wraps in a 110 high box and starts at its top, so short and long descriptions begin
    // at the same height.
    desc.vAlign = Label::VAlign::Top;
    ad.txtDesc_ = desc.Self<Label>();
    AddBlock(panel, "BarTrack", {-20, -115}, {650, 34}, Track, 17);
    Image& bar = AddBlock(panel, "ImgRestTime", {-20, -115}, {650, 34}, UiTheme::Primary, 17);
    // The bar has the same place and size as its track and is revealed from the left. At
    // fillAmount 0 only the track shows; at 0.5 the bar covers 325 of its 650.
    bar.fill = Image::Fill::LeftToRight;
    bar.fillAmount = 0;
    ad.ImgRestTime = bar.Self<Image>();
    SceneObject& hourglass = UiKit::AddImage(panel, "Hourglass", {-385, -115}, {54, 54}, "hourglass").Owner();
    ad.txttimeRest_ = UiKit::AddLabel(panel, "txttimeRest_", {445, 80}, {220, 70}, "", 44).Self<Label>();
    SceneObject& ready = AddBlock(panel, "PlusOne", {445, -60}, {180, 110}, UiTheme::Secondary, 55).Owner();
    UiKit::AddLabel(ready, "PlusOneText", {0, 2}, {160, 90}, "+1", 60, UiTheme::TextLight);
    RefillBadge& badge = panel.AddComponent<RefillBadge>(gameState);
    // The kind is copied from the panel's ClsAD so that both components deal with the same item.
    // The badge also gets the two objects that mark its states: "+1" for ready, the hourglass for
    // cooling.
    badge.Kind_ = ad.Kind_;
    badge.ready = ready.Ref();
    badge.cooling = hourglass.Ref();
    Button& tap = panel.AddComponent<Button>();
    // Repeats the panel's size, so a tap anywhere on it reaches ClsAD::OnClick; change both
    // together.
    tap.size = {1140, 320};
    tap.pressedCornerRadius = 50;
    tap.onClick = Call(ad, &ClsAD::OnClick);
}

SceneObject& BuildShopPopup(SceneObject& layer, Vec2 screen, ClsPlayMenu& menu, ClsMenuClick& click,
                            MenuCaptions& captions, GameState& gameState) {
    SceneObject& popup = AddMenuPopup(layer, "PopUPShop", screen, {1240, 2000});
    SceneObject& card = popup.FindOrThrow("Card");
    AddPopupTitle(captions, card, {0, 900}, "gift", TextId::ItemRefillTitle);
    UiKit::AddIconButton(card, "BtnShopClose", {500, 930}, 130, "cross", Call(click, &ClsMenuClick::PopUpCloseClick));
    Label& hint =
        AddCaption(captions, card, "ShopHint", {0, 750}, {1100, 130}, TextId::ShopHint, 42, UiTheme::TextMuted);
    // The hint's length depends on the language, so it wraps inside its 1100 wide box.
    hint.wordWrap = true;
    for (int i = 0; i < MenuScene::RefillPanels; ++i) {
        // Panels are centred at 500, 150, -200 and -550. At 320 high they leave gaps of 30, and
        // the last ends at -710, above the Close button's upper edge at -805. More panels would
        // need more room and more icons.
        BuildRefillPanel(card, i, 500 - 350 * static_cast<float>(i), gameState);
    }
    AddCaptionButton(captions, card, "BtnShopCloseBottom", {0, -880}, {520, 150}, TextId::Close,
                     Call(click, &ClsMenuClick::PopUpCloseClick), UiTheme::Secondary);
    menu.PopUPShop = popup.Ref();
    return popup;
}

SceneObject& BuildQuitPopup(SceneObject& layer, Vec2 screen, ClsPlayMenu& menu, ClsMenuClick& click,
                            MenuCaptions& captions) {
    SceneObject& popup = AddMenuPopup(layer, "PanGameQuitPopUP", screen, {1040, 760});
    SceneObject& card = popup.FindOrThrow("Card");
    UiKit::AddImage(card, "DoorIcon", {0, 210}, {180, 180}, "door");
    Label& question = AddCaption(captions, card, "QuitQuestion", {0, 20}, {940, 150}, TextId::QuitQuestion, 64);
    // The question wraps in its box, since its length changes with the language.
    question.wordWrap = true;
    AddCaptionButton(captions, card, "BtnQuit", {-240, -230}, {420, 160}, TextId::Quit,
                     Call(click, &ClsMenuClick::BtnQuitClick), UiTheme::Danger);
    // This card has no corner cross, so Cancel is its one button for backing out. It shares its
    // handler with the shop's close buttons.
    AddCaptionButton(captions, card, "BtnQuitCancel", {240, -230}, {420, 160}, TextId::Cancel,
                     Call(click, &ClsMenuClick::PopUpCloseClick), UiTheme::Secondary);
    menu.PanGameQuitPopUP = popup.Ref();
    return popup;
}

// The cloud popup's layout; the cloud save component takes its widgets by these names.
SceneObject& BuildCloudPopup(SceneObject& layer, Vec2 screen, ClsPlayMenu& menu, ClsMenuClick& click,
                             MenuCaptions& captions) {
    SceneObject& popup = AddMenuPopup(layer, "PopUpCloud", screen, {1200, 980});
    SceneObject& card = popup.FindOrThrow("Card");
    UiKit::AddImage(card, "CloudIcon", {0, 370}, {150, 150}, "cloud");
    // Title and message are plain labels without a TextId, so MenuCaptions leaves them alone when
    // the language changes. Only the two buttons below are captions.
    UiKit::AddLabel(card, "txtTitle", {0, 240}, {1080, 100}, "", UiTheme::HeadingSize);
    Label& message = UiKit::AddLabel(card, "txtMsg", {0, 30}, {1060, 300}, "", 46);
    message.wordWrap = true;
    // The hourglass and the check mark share one place and both start hidden, so at most one of
    // them should be shown at a time.
    UiKit::AddImage(card, "CloudLoading", {0, -170}, {110, 110}, "hourglass").Owner().SetShown(false);
    UiKit::AddImage(card, "CloudLoadMsg", {0, -170}, {110, 110}, "check").Owner().SetShown(false);
    AddCaptionButton(captions, card, "BtnCloudOK", {-250, -360}, {440, 150}, TextId::Ok,
                     Call(click, &ClsMenuClick::CloudStart), UiTheme::Primary);
    AddCaptionButton(captions, card, "BtnCloudClose", {250, -360}, {440, 150}, TextId::Close,
                     Call(click, &ClsMenuClick::CloudPopupHide), UiTheme::Secondary);
    menu.PopUpCloud = popup.Ref();
    return popup;
}

} // namespace

void MenuScene::Build(SceneObject& root, GameState& gameState) {
    // The size is read once, and the blocks and backdrops are laid out from it; nothing here lays
    // them out again if the screen changes later.
    const Vec2 screen = Engine::Current().ScreenSize();
    root.AddChild("LogMgr").AddComponent<LogMgr>();
    root.AddChild("ClsComFun").AddComponent<ClsComFun>();
    root.AddChild("ClsSoundManager").AddComponent<ClsSoundManager>(gameState);
    root.AddChild("ClsLang").AddComponent<ClsLang>(gameState);
    ClsADMgr& refill = root.AddChild("ClsADMgr").AddComponent<ClsADMgr>(gameState);
    // Makes room for one entry per refill panel before BuildShopPopup creates the panels.
    refill.LstADScript.resize(RefillPanels);

    SceneObject& controller = root.AddChild("ClsPlayMenu");
    ClsPlayMenu& menu = controller.AddComponent<ClsPlayMenu>(gameState);
    ClsMenuClick& click = controller.AddComponent<ClsMenuClick>(gameState);
    // Must exist before the first builder that adds captions, since the builders register their
    // labels with it as they go.
    MenuCaptions& captions = controller.AddComponent<MenuCaptions>(gameState);
    ClsEsc& esc = controller.AddComponent<ClsEsc>();
    // Captures nothing and looks the controller up through its static instance at the time of the
    // call, so that instance must be set whenever back is pressed.
    esc.onBack = [] { ClsPlayMenu::instance->EscMode(); };

    BuildBackground(root, screen);
    menu.ImgTL = BuildTopLeft(root, screen, click).Ref();
    menu.ImgTR = BuildTopRight(root, screen, click).Ref();
    menu.ImgTM = BuildTopMiddle(root, screen, menu, captions).Ref();
    menu.ImgCenter = BuildCenter(root, menu, click, captions, gameState).Ref();
    // BuildCenter returns only its outer block, so the stock's component is found by name. This
    // must come after BuildCenter, and the result is dereferenced untested.
    ClsItemText& counters = *root.FindOrThrow("Stock").GetComponent<ClsItemText>();
    menu.ImgBL = BuildBottomLeft(root, screen, menu, counters).Ref();

    // Added after the screen blocks so that popups lie over them. All five popups are children of
    // this layer, which the controller also gets as PanPopUP.
    SceneObject& layer = UiKit::AddObject(root, "PanPopUP", {0, 0});
    menu.PanPopUP = layer.Ref();
    BuildSettingsPopup(layer, screen, menu, click, captions, gameState);
    BuildRankingPopup(layer, screen, menu, captions, gameState);
    BuildShopPopup(layer, screen, menu, click, captions, gameState);
    BuildQuitPopup(layer, screen, menu, click, captions);
    BuildCloudPopup(layer, screen, menu, click, captions);
    // Comes last, when the ranking and cloud popups with the widgets meant for the online services
    // exist. The two callbacks let those parts close a popup or show loaded data through the
    // controller.
    OnlineMenuParts::Add(
        root, gameState, [] { ClsPlayMenu::instance->PopUpCloseClick(); },
        [] { ClsPlayMenu::instance->ShowLoadedData(); });
}
