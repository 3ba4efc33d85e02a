#pragma once
// The close button of the ranking popup.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

class ClsRankClose : public Component {
public:
    Handle<SceneObject> PopUPRanking;

    void PopRankingCloseClick();
};
