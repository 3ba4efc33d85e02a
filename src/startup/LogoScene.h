#pragma once
// Builds the logo scene, the app's first scene: the log manager, the scene loader and the
// ClsLogo controller with its widgets — the studio logo, the start artwork with its blinking
// prompt (the whole start panel is the start control), the loading indicator and the hidden
// version popup. Registered as "Logo" in GameScenes.

class GameState;
class SceneObject;

class LogoScene {
public:
    static void Build(SceneObject& root, GameState& gameState);
};
