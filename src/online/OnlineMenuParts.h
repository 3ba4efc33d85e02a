#pragma once
// Puts the online services into the menu scene: the game-services manager (the first copy of
// the run survives scene changes), the cloud save component bound to the widgets of the cloud
// popup "PopUpCloud", and the handler of the ranking popup's leaderboard button
// "BtnLeaderBoard". The menu's scene builder calls Add once, after building its popups, and
// hands over how the menu closes its other popups before a cloud confirmation opens, and how it
// shows at once what a finished cloud load replaced.

#include <functional>

class GameState;
class SceneObject;

class OnlineMenuParts {
public:
    static void Add(SceneObject& root, GameState& gameState, std::function<void()> closeMenuPopups,
                    std::function<void()> showLoadedData);
};
