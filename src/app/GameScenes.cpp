/*
 * Ties the three scene names to builders that share one GameState by reference, so a replay loaded
 * into it beforehand is there when the play scene is built.
 */
#include "app/GameScenes.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "screens/MenuScene.h"
#include "screens/PlayScene.h"
#include "startup/LogoScene.h"

void GameScenes::RegisterAll(Engine& engine, GameState& gameState) {
    engine.RegisterScene(Logo, [&gameState](SceneObject& root) { LogoScene::Build(root, gameState); });
    engine.RegisterScene(Menu, [&gameState](SceneObject& root) { MenuScene::Build(root, gameState); });
    engine.RegisterScene(Play, [&gameState](SceneObject& root) { PlayScene::Build(root, gameState); });
}
