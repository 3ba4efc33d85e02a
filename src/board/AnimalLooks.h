#pragma once
// The 23 animal looks (ClsPlay::AniFaceCtl): each kind's atlas picture "animal01".."animal23"
// with a small idle animation of its own (bob, squash, wobble or hop, at a pace that slows as
// the animals grow). Built once and shared by every board.

#include "platform/engine/Look.h"

#include <memory>
#include <string>
#include <vector>

class AnimalLooks {
public:
    static constexpr int KindCount = 23;

    // Entry k - 1 is the look of kind (level) k.
    static const std::vector<std::shared_ptr<const Look>>& All();
    // "animal01" for kind 1; kinds outside 1..23 give an empty text.
    static std::string PictureOf(int kind);
};
