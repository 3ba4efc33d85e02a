#pragma once
// Builds the menu scene "GameMenu": the menu controller and its click handlers, the language,
// sound, log and refill-timer components, the screen blocks (settings and quit buttons, title
// and best score, the item stock, the start button, the ranking and shop tiles, the sign-in
// line) and the popups (settings, ranking, shop, quit, cloud), which start hidden.
// Registered as "GameMenu" in GameScenes.

class GameState;
class SceneObject;

class MenuScene {
public:
    static void Build(SceneObject& root, GameState& gameState);

    // Number of refill panels in the shop ("TADItem0" .. "TADItem3", kinds 1 to 4).
    static constexpr int RefillPanels = 4;
};
