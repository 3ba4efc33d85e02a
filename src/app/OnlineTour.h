#pragma once
// The tour's pictures of the online features: the cloud popup in each state of a save and of a
// load, the leaderboard screen, and the version popup for an optional and a required upgrade.
// The cloud steps run against a scripted client, the leaderboard against a cloud folder made
// for the picture.

#include "app/TourSteps.h"

#include <vector>

class OnlineTour {
public:
    static std::vector<TourSteps::Step> Steps();
};
