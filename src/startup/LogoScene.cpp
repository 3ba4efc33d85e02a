#include "startup/LogoScene.h"

#include "board/AnimalLooks.h"
#include "platform/engine/Engine.h"
#include "screens/LoadingSceneManager.h"
#include "screens/UiKit.h"
#include "startup/ClsLogo.h"
#include "startup/ClsLogoClick.h"
#include "startup/GoogleVersion.h"
#include "state/LogMgr.h"
#include "state/TextTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr Color LogoWarm = Color::Rgb(0xFFC978);
constexpr Color LogoGlow = Color::Rgb(0xFFE2AE);
constexpr Color Clear = Color::Rgb(0xFFFFFF, 0);
constexpr Color PromptPill = Color::Rgb(0xFFFFFF, 225);

// Base size of the start artwork; ScreenSetWidth scales it down on narrower screens.
constexpr Vec2 ArtworkSize{1200, 2000};

Image& AddCircle(SceneObject& parent, const std::string& name, Vec2 position, float diameter, Color color) {
    Image& circle = UiKit::AddImage(parent, name, position, {diameter, diameter}, "");
    circle.tint = color;
    circle.cornerRadius = diameter / 2;
    return circle;
}

// A title in big type with a soft drop shadow under it.
void AddTitle(SceneObject& parent, Vec2 position, float fontSize, Color color) {
    UiKit::AddLabel(parent, "TitleShadow", position + Vec2{8, -10}, {1000, fontSize * 1.4f}, "ZooDrop", fontSize,
                    UiTheme::TitleShadow);
    UiKit::AddLabel(parent, "Title", position, {1000, fontSize * 1.4f}, "ZooDrop", fontSize, color);
}

// The studio logo: a round badge with a paw and a ring of animals, the title and the studio.
// The browser page shows the same panel as a picture until the game's first frame
// (tools/web/package.py draws it): a change here belongs there too.
Panel& BuildLogoPanel(SceneObject& root, Vec2 screen) {
    Panel& panel = UiKit::AddPanel(root, "PanLogo", {0, 0}, screen, LogoWarm, 0);
    SceneObject& content = UiKit::AddObject(panel.Owner(), "LogoContent", {0, 0});
    content.SetScale(std::min({1.0f, screen.x / 1440, screen.y / 2560}));
    AddCircle(content, "Glow", {0, 60}, 1260, LogoGlow);
    AddCircle(content, "BadgeRing", {0, 100}, 860, UiTheme::Primary);
    AddCircle(content, "Badge", {0, 100}, 800, UiTheme::Card);
    UiKit::AddImage(content, "Paw", {0, 100}, {360, 360}, "paw");
    constexpr std::array<int, 8> Ring = {5, 7, 10, 11, 12, 13, 16, 23};
    for (std::size_t i = 0; i < Ring.size(); ++i) {
        const float angle = 3.14159265f * 2 * static_cast<float>(i) / static_cast<float>(Ring.size());
        UiKit::AddImage(content, "Ring" + std::to_string(i), {290 * std::sin(angle), 100 + 290 * std::cos(angle)},
                        {130, 130}, AnimalLooks::PictureOf(Ring[i]));
    }
    AddTitle(content, {0, -520}, 210, UiTheme::Text);
    UiKit::AddLabel(content, "Studio", {0, -700}, {1200, 80}, "MEADOW PAW GAMES", UiTheme::SmallSize,
                    UiTheme::TextMuted);
    return panel;
}

// Sky, sun, clouds and rolling hills behind the artwork; sized to the whole screen.
void BuildLandscape(SceneObject& parent, Vec2 screen) {
    // A soft vertical gradient: bands blending from the light top to the deeper sky.
    constexpr int Bands = 8;
    for (int i = 0; i < Bands; ++i) {
        const float t = static_cast<float>(i) / (Bands - 1);
        const auto mix = [t](std::uint8_t top, std::uint8_t bottom) {
            return static_cast<std::uint8_t>(static_cast<float>(top) +
                                             (static_cast<float>(bottom) - static_cast<float>(top)) * t);
        };
        constexpr Color Light = UiTheme::SkyLight;
        constexpr Color Deep = UiTheme::Sky;
        const Color band{mix(Light.r, Deep.r), mix(Light.g, Deep.g), mix(Light.b, Deep.b), 255};
        const float height = screen.y / Bands;
        UiKit::AddPanel(parent, "SkyBand" + std::to_string(i),
                        {0, screen.y / 2 - height * (static_cast<float>(i) + 0.5f)}, {screen.x, height + 1}, band, 0);
    }
    // Corner decorations keep to the margins that narrower screens leave around the artwork.
    const float bottom = -screen.y / 2;
    AddCircle(parent, "HillFar", {screen.x * 0.35f, bottom - screen.x * 0.25f}, screen.x * 1.3f, UiTheme::HillFar);
    AddCircle(parent, "HillNear", {-screen.x * 0.3f, bottom - screen.x * 0.35f}, screen.x * 1.3f, UiTheme::Hill);
}

// A small board in play: stacked animals in five columns and one about to drop.
void BuildBoardArt(SceneObject& art) {
    Panel& board = UiKit::AddPanel(art, "Board", {0, -80}, {1060, 1060}, UiTheme::Board, 60);
    constexpr int Rows = 5;
    constexpr std::array<std::array<int, 5>, Rows> Animals = {{
        {6, 9, 12, 8, 5},
        {3, 7, 10, 4, 2},
        {1, 5, 0, 3, 0},
        {0, 2, 0, 1, 0},
        {0, 0, 0, 0, 0},
    }};
    for (int row = 0; row < Rows; ++row) {
        for (int col = 0; col < 5; ++col) {
            const Vec2 at{-400.0f + 200 * static_cast<float>(col), -400.0f + 200 * static_cast<float>(row)};
            const std::string tag = std::to_string(row) + std::to_string(col);
            UiKit::AddPanel(board.Owner(), "Cell" + tag, at, {184, 184}, UiTheme::Cell, 30);
            const int level = Animals.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
            if (level > 0) {
                const float size = 120 + 4 * static_cast<float>(level);
                UiKit::AddImage(board.Owner(), "Animal" + tag, at, {size, size}, AnimalLooks::PictureOf(level));
            }
        }
    }
    UiKit::AddImage(board.Owner(), "Dropping", {0, 400}, {160, 160}, AnimalLooks::PictureOf(11));
    UiKit::AddImage(board.Owner(), "Sparkle", {90, 470}, {90, 90}, "sparkle");
    // Big friends peeking over the board's lower corners.
    UiKit::AddImage(art, "Elephant", {-430, -650}, {300, 300}, AnimalLooks::PictureOf(23));
    UiKit::AddImage(art, "Lion", {440, -660}, {280, 280}, AnimalLooks::PictureOf(16));
}

// The start artwork: rainbow, title plate, the board and the blinking prompt.
Image& BuildStartArtwork(SceneObject& parent, Handle<Label>& prompt) {
    Image& art = UiKit::AddImage(parent, "ImgStart", {0, 0}, ArtworkSize, "");
    art.tint = Clear;
    // Sun, clouds, stars, tree and flower belong to the artwork, so that they keep their places
    // around the title, the board and the prompt at every scale; nothing leaves its width.
    UiKit::AddImage(art.Owner(), "Sun", {-450, 890}, {190, 190}, "sun");
    UiKit::AddImage(art.Owner(), "CloudLeft", {-120, 925}, {150, 150}, "cloud");
    UiKit::AddImage(art.Owner(), "CloudRight", {390, 895}, {220, 220}, "cloud");
    UiKit::AddPanel(art.Owner(), "TitlePlate", {0, 660}, {1000, 300}, UiTheme::Card, 150);
    AddTitle(art.Owner(), {0, 665}, 200, UiTheme::Primary);
    UiKit::AddImage(art.Owner(), "Star1", {-548, 650}, {90, 90}, "star");
    UiKit::AddImage(art.Owner(), "Star2", {548, 560}, {80, 80}, "sparkle");
    UiKit::AddImage(art.Owner(), "Tree", {520, -905}, {150, 150}, "tree");
    UiKit::AddImage(art.Owner(), "Flower", {-525, -925}, {100, 100}, "flower");
    BuildBoardArt(art.Owner());
    SceneObject& promptObject = UiKit::AddObject(art.Owner(), "txtStartClick", {0, -900});
    Panel& pill = promptObject.AddComponent<Panel>();
    pill.size = {860, 150};
    pill.color = PromptPill;
    pill.cornerRadius = 75;
    Label& label = promptObject.AddComponent<Label>();
    label.size = {820, 140};
    label.text = TextTable::Get(TextId::StartPrompt, TextLanguage::English);
    label.fontSize = 76;
    label.color = UiTheme::Text;
    prompt = label.Self<Label>();
    return art;
}

Panel& BuildStartPanel(SceneObject& root, Vec2 screen, ClsLogo& logo) {
    Panel& panel = UiKit::AddPanel(root, "PanStart", {0, 0}, screen, UiTheme::Sky, 0);
    BuildLandscape(panel.Owner(), screen);
    logo.ImgStart = BuildStartArtwork(panel.Owner(), logo.txtStartClick).Self<Image>();
    Button& tapArea = panel.Owner().AddComponent<Button>();
    tapArea.size = screen;
    tapArea.pressedShade = Color{0, 0, 0, 0}; // the whole screen: the prompt is its only look
    tapArea.onClick = [target = logo.Self<ClsLogo>()] {
        if (ClsLogo* found = target.TryGet()) {
            found->GameStartClick();
        }
    };
    return panel;
}

// Dims the start panel and shows a card with an hourglass and the progress bar.
Image& BuildLoadingIndicator(SceneObject& root, Vec2 screen, LoadingSceneManager& loader) {
    Image& dim = UiKit::AddImage(root, "ImgLoading", {0, 0}, screen, "");
    dim.tint = UiTheme::Dim;
    Panel& card = UiKit::AddPanel(dim.Owner(), "LoadingCard", {0, 0}, {900, 360}, UiTheme::Card);
    UiKit::AddImage(card.Owner(), "Hourglass", {-330, 60}, {120, 120}, "hourglass");
    UiKit::AddLabel(card.Owner(), "txtLoading", {40, 60}, {600, 100}, "Loading...", UiTheme::HeadingSize, UiTheme::Text,
                    Label::HAlign::Left);
    Image& track = UiKit::AddImage(card.Owner(), "ProgressTrack", {0, -80}, {760, 56}, "");
    track.tint = UiTheme::CardEdge;
    track.cornerRadius = 28;
    Image& bar = UiKit::AddImage(card.Owner(), "ProgressBar", {0, -80}, {760, 56}, "");
    bar.tint = UiTheme::Primary;
    bar.cornerRadius = 28;
    bar.fill = Image::Fill::LeftToRight;
    bar.fillAmount = 0.08f; // a sliver at once, so the bar reads as started
    loader.progressBar = bar.Self<Image>();
    return dim;
}

// The version popup, hidden; the version check gives it its texts and handlers.
Panel& BuildVersionPopup(SceneObject& root, Vec2 screen, ClsLogo& logo) {
    // ScreenSetWidth scales the whole popup; its backdrop must still cover the screen.
    const float scale = ClsLogo::ScaleForWidth(screen.x).value_or(1.0f);
    SceneObject& popup = UiKit::AddPopup(root, "PanVersion", screen * (1.0f / scale), {1100, 820});
    SceneObject& card = popup.FindOrThrow("Card");
    UiKit::AddImage(card, "Icon", {0, 270}, {170, 170}, "gift");
    Label& desc = UiKit::AddLabel(card, "VersionDesc", {0, 30}, {960, 300}, "", UiTheme::BodySize);
    desc.wordWrap = true;
    logo.VersionDesc = desc.Self<Label>();
    UiKit::AddButton(card, "btnVersionUpgrade", {-250, -280}, {440, 150}, "Update", {}, UiTheme::Primary);
    logo.btnVersionCancel =
        UiKit::AddButton(card, "btnVersionCancel", {250, -280}, {440, 150}, "Close", {}, UiTheme::Secondary)
            .Self<Button>();
    Panel& backdrop = *popup.GetComponent<Panel>();
    popup.SetShown(false);
    return backdrop;
}

} // namespace

void LogoScene::Build(SceneObject& root, GameState& gameState) {
    const Vec2 screen = Engine::Current().ScreenSize();
    root.AddChild("LogMgr").AddComponent<LogMgr>();
    LoadingSceneManager& loader = root.AddChild("LoadingSceneManager").AddComponent<LoadingSceneManager>();
    ClsLogo& logo = root.AddChild("ClsLogo").AddComponent<ClsLogo>(gameState);
    logo.PanStart = BuildStartPanel(root, screen, logo).Self<Panel>();
    logo.PanLogo = BuildLogoPanel(root, screen).Self<Panel>();
    logo.ImgLoading = BuildLoadingIndicator(root, screen, loader).Self<Image>();
    logo.PanVersion = BuildVersionPopup(root, screen, logo).Self<Panel>();
    ClsLogoClick::AddTo(root);
    GoogleVersion::AddTo(root, screen, gameState);
}
