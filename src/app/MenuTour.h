#pragma once
// The menu's pages of `zoodrop --tour DIR`: the menu itself and each of its popups (settings,
// ranking filled and empty, the shop with ready and cooling panels, the quit confirmation), at
// 1440 and 1080 pixels wide; the tour runs every step in both languages.

#include "app/TourSteps.h"

#include <vector>

class MenuTour {
public:
    static void AddSteps(std::vector<TourSteps::Step>& steps);
};
