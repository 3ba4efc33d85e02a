#include "app/GameScenes.h"

#include "platform/engine/Engine.h"
#include "screens/MenuScene.h"
#include "screens/PlayScene.h"
#include "startup/LogoScene.h"

void GameScenes::RegisterAll(Engine& engine) {
    engine.RegisterScene(Logo, LogoScene::Build);
    engine.RegisterScene(Menu, MenuScene::Build);
    engine.RegisterScene(Play, PlayScene::Build);
}
