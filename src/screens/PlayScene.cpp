/*
 * Assembles the object tree of the play scene from the back to the front. Build adds the
 * background, the service objects, the board area and the board controller, and then lets
 * PlayScreenLayout put the remaining widgets on top. That last builder finds the earlier objects
 * by their names, so both the names and the order of the steps matter. The two template functions
 * are not called here: the board controller receives them and uses them to furnish positions and
 * pieces.
 */
#include "screens/PlayScene.h"

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/CellAniMgr.h"
#include "board/ClsPlay.h"
#include "items/ClsItemPopupMgr.h"
#include "items/ClsItemText.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Panel.h"
#include "screens/PlayScreenLayout.h"
#include "screens/ReplayPlayback.h"
#include "screens/UiKit.h"
#include "state/ClsGameCom.h"
#include "state/ClsSoundManager.h"
#include "state/LogMgr.h"
#include "state/SceneNames.h"

namespace {

constexpr Color BoardEdge = Color::Rgb(0x6B5038);
constexpr Color NextGlow = Color::Rgb(0xFFF8E7, 200);
constexpr Color RingColor = Color::Rgb(0xFFE066, 230);
constexpr Color DiscColor = Color::Rgb(0xFFFFFF, 90);
constexpr Color CandidateColor = Color::Rgb(0x2EC4B6);
constexpr Color MergeGlowColor = Color::Rgb(0xFFF3B0, 220);
constexpr Color NumberFace = Color::Rgb(0xFFFFFF, 215);
// Positions lie 200 apart, so a face of 186 leaves a gap of 14 between neighbours.
constexpr Vec2 CellSize{186, 186};

void AddBackground(SceneObject& root, Vec2 screen) {
    UiKit::AddPanel(root, "Background", {0, 0}, screen, UiTheme::Background, 0);
    // The strip's centre lies 250 above the lower screen edge, half its height, so it ends exactly
    // there: on a screen 2560 high it covers -1280 to -780.
    UiKit::AddPanel(root, "Meadow", {0, -screen.y / 2 + 250}, {screen.x, 500}, UiTheme::BackgroundDark, 0);
}

// The components every scene carries, and the ones of this scene that own no widgets yet.
void AddServices(SceneObject& root, GameState& gameState) {
    root.AddChild("LogMgr").AddComponent<LogMgr>();
    root.AddChild("ClsSoundManager").AddComponent<ClsSoundManager>(gameState);
    root.AddChild("ClsGameCom").AddComponent<ClsGameCom>();
    root.AddChild("CellAniMgr").AddComponent<CellAniMgr>();
    root.AddChild("ClsItemPopupMgr").AddComponent<ClsItemPopupMgr>(gameState);
    root.AddChild("ClsItemText").AddComponent<ClsItemText>(gameState).Kind = ClsItemText::PlayKind;
}

// The board area (scaled with the screen width) and inside it the board panel, whose
// coordinates the rules use: positions at (-400 + 200 col, -705 + 200 row).
SceneObject& AddBoardArea(SceneObject& root) {
    SceneObject& area = UiKit::AddObject(root, "ImgPlay", PlayScene::BoardOrigin);
    SceneObject& board = UiKit::AddObject(area, "TransParent", {0, 0});
    UiKit::AddPanel(board, "BoardEdge", {0, -105}, {1060, 1460}, BoardEdge, 56);
    // Row centres run from -705 to 495, hence the middle at -105. Five columns and seven rows of
    // 200 plus a rim of 15 on each side give 1030 by 1430.
    UiKit::AddPanel(board, "BoardFace", {0, -105}, {1030, 1430}, UiTheme::Board, 44);
    Image& glow = UiKit::AddImage(board, "NextGlow", ActCell::Next1Point, {250, 250}, "");
    glow.tint = NextGlow;
    // Half the side length as corner radius turns the square into a circle; the other round shapes
    // here follow the same rule.
    glow.cornerRadius = 125;
    Image& glow2 = UiKit::AddImage(board, "Next2Glow", ActCell::Next2Point, {140, 140}, "");
    glow2.tint = NextGlow;
    glow2.cornerRadius = 70;
    return board;
}

void AddBoardController(SceneObject& root, SceneObject& board, GameState& gameState) {
    ClsPlay& play = root.AddChild("ClsPlay").AddComponent<ClsPlay>(gameState);
    play.TransParent = board.Ref();
    play.BaseCellTemplate = PlayScene::PositionTemplate;
    play.ActCellSPosTemplate = PlayScene::PieceTemplate;
}

} // namespace

void PlayScene::Build(SceneObject& root, GameState& gameState) {
    const Vec2 screen = Engine::Current().ScreenSize();
    AddBackground(root, screen);
    AddServices(root, gameState);
    SceneObject& board = AddBoardArea(root);
    AddBoardController(root, board, gameState);
    // Must follow the services, the board area and the controller, because it looks up ImgPlay,
    // CellAniMgr, ClsPlay and others and throws when one is absent.
    PlayScreenLayout::Build(root, screen, gameState);
    ReplayPlayback::AddTo(root);
}

void PlayScene::PositionTemplate(SceneObject& object) {
    Image& face = object.AddComponent<Image>();
    face.size = CellSize;
    face.tint = UiTheme::Cell;
    face.cornerRadius = 30;
    object.AddComponent<BaseCell>();
    // The tap target; the board sets its handler when it builds the positions.
    Button& tap = object.AddComponent<Button>();
    // As large as the pitch and not as the visible face, so neighbouring tap targets meet and a
    // tap in the gap between two faces still counts.
    tap.size = {200, 200};
    tap.pressedCornerRadius = 36;
}

void PlayScene::PieceTemplate(SceneObject& object) {
    ActCell& piece = object.AddComponent<ActCell>();
    // Exchange candidate: a strong teal disc behind the piece, under its blinking decoration.
    Image& candidate = UiKit::AddImage(object, "ObjCandidate", {0, 0}, {204, 204}, "");
    candidate.tint = CandidateColor;
    candidate.cornerRadius = 60;
    candidate.Owner().SetShown(false);
    Image& ring = UiKit::AddImage(object, "ObjB1", {0, 0}, {200, 200}, "");
    ring.tint = RingColor;
    ring.cornerRadius = 100;
    ring.Owner().SetShown(false);
    // Unlike the ring, the candidate mark and the merge glow, this disc starts out shown. Children
    // added later are drawn over earlier ones, so the backing shapes have to come before the
    // animal.
    Image& disc = UiKit::AddImage(object, "ObjB2", {0, 0}, {168, 168}, "");
    disc.tint = DiscColor;
    disc.cornerRadius = 84;
    Image& glow = UiKit::AddImage(object, "ObjMergeGlow", {0, 0}, {196, 196}, "");
    glow.tint = MergeGlowColor;
    glow.cornerRadius = 98;
    glow.Owner().SetShown(false);
    SceneObject& animal = UiKit::AddObject(object, "AniP", {0, 6});
    animal.AddComponent<Animator>().size = {150, 150};
    // The level on a small light disc in the lower right corner, legible at every width.
    Image& numberFace = UiKit::AddImage(object, "ActNumFace", {64, -64}, {72, 72}, "");
    numberFace.tint = NumberFace;
    numberFace.cornerRadius = 36;
    Label& number = UiKit::AddLabel(object, "ActNum", {64, -62}, {72, 60}, "", 52, UiTheme::Text);
    // The item badge: white on a red pill across the top of the piece, over the animal.
    SceneObject& badgeObject = UiKit::AddObject(object, "txtB", {0, 74});
    Panel& pill = badgeObject.AddComponent<Panel>();
    pill.size = {176, 64};
    pill.color = UiTheme::Danger;
    pill.cornerRadius = 32;
    // The label shares its object with the pill, so showing or hiding that object affects both
    // together.
    Label& badge = badgeObject.AddComponent<Label>();
    badge.size = {170, 60};
    badge.fontSize = 50;
    badge.color = UiTheme::TextLight;
    badgeObject.SetShown(false);
    // The handles can be filled in only now that the children exist. The marks are passed as whole
    // objects, the number and badge as labels.
    piece.ActNum = number.Self<Label>();
    piece.txtB = badge.Self<Label>();
    piece.AniP = animal.Ref();
    piece.ObjB1 = ring.Owner().Ref();
    piece.ObjB2 = disc.Owner().Ref();
    piece.ObjCandidate = candidate.Owner().Ref();
    piece.ObjMergeGlow = glow.Owner().Ref();
}
