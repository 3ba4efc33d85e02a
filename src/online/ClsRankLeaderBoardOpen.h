#pragma once
// The online-leaderboard button of the ranking popup: opens the leaderboard screen (signing in
// first when needed) and plays the popup sound.

#include "platform/engine/Component.h"

class ClsRankLeaderBoardOpen : public Component {
public:
    void LeaderBoardOpenClick();
};
