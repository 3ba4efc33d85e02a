#pragma once
// The version popup's two buttons in the logo scene: upgrade (open the store page, then quit)
// and close. AddTo puts the component into the logo scene and binds the popup's buttons
// "btnVersionUpgrade" and "btnVersionCancel".

#include "platform/engine/Component.h"

class SceneObject;

class ClsLogoClick : public Component {
public:
    void PopUpVersionClick();
    void PopUpCloseClick();

    static ClsLogoClick& AddTo(SceneObject& root);
};
