#pragma once
// The play scene's three help pages: how to drop (page 1), how animals merge and are freed
// (page 2), and the four items (page 3). Exactly one page is shown; the texts come from the
// language table each time the help opens. One per play scene, reached through `instance`.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"

class GameState;

class ClsPlayHelp : public Component {
public:
    explicit ClsPlayHelp(GameState& game) : gameState(game) {}

    static inline Handle<ClsPlayHelp> instance;

    Handle<SceneObject> ImgHelp1;
    Handle<SceneObject> ImgHelp2;
    Handle<SceneObject> ImgHelp3;
    Handle<Label> txtH1Desc;
    Handle<Label> txtH2Desc1;
    Handle<Label> txtH2Desc2;
    Handle<Label> txtH3Desc01;
    Handle<Label> txtH3Desc02;
    Handle<Label> txtH3Desc1;
    Handle<Label> txtH3Desc2;
    Handle<Label> txtH3Desc3;
    Handle<Label> txtH3Desc4;

    void OnCreate() override;
    // Page 1 on the scene's first frame.
    void Start() override;

    void ShowImg1();
    void ShowImg2();
    void ShowImg3();
    void PlayHelpWrite();
    // 1 to 3: the page shown; 0 when none is.
    int ShownPage() const;

private:
    void ShowOnly(int page);

private:
    GameState& gameState;
};
