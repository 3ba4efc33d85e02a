#pragma once
// The close button of the ranking popup.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

class ClsRankClose : public Component {
public:
    Handle<SceneObject> PopUPRanking;

    void PopRankingCloseClick();
};
