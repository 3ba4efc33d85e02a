#pragma once
// A second version popup that lives on after the logo scene: when the version query answers
// only after the player has left the logo scene, this popup tells about the newer version over
// whatever scene is shown, with the same texts and the same two buttons (upgrade: the store
// page, then quit; close). While the logo scene's ClsLogo lives, that one shows the popup.
// AddTo puts its object (with the hidden popup) into the logo scene; it survives scene changes.

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"
#include "platform/engine/Panel.h"
#include "platform/engine/Vec2.h"

#include <cstdint>

class GameState;
class SceneObject;

class GoogleVersion : public Component {
public:
    static inline Handle<GoogleVersion> instance;

    Handle<Panel> PanVersion;
    Handle<Button> btnVersionCancel;
    Handle<Label> VersionDesc;

    explicit GoogleVersion(GameState& game) : gameState(game) {}

    void OnCreate() override;
    void Start() override;
    void Update() override;

    void VersionUPShow();
    void PopUpVersionClick();
    void PopUpCloseClick();

    static GoogleVersion& AddTo(SceneObject& root, Vec2 screen, GameState& gameState);

private:
    GameState& gameState;
    std::int32_t shownKind_ = 0;
};
