#include "app/GameScenes.h"

#include "platform/Engine.h"

void GameScenes::RegisterAll(Engine& engine) {
    engine.RegisterScene(Logo, [](SceneObject&) {});
    engine.RegisterScene(Menu, [](SceneObject&) {});
    engine.RegisterScene(Play, [](SceneObject&) {});
}
