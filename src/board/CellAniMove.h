#pragma once
// One rescued animal flying to its gallery slot: a straight 2.0 s flight while its size pulses,
// after which it destroys itself wherever it is. Made by CellAniMgr::MergeCellAni.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/Sequence.h"
#include "platform/Vec2.h"

#include <string>

class CellAniMove : public Component {
public:
    static constexpr double FlightSeconds = 2.0;
    static constexpr double PulseSeconds = 0.1;

    Handle<Image> ImgMaxAnimal;

    void StartMove(std::string sprite_, Vec2 SPos, Vec2 EndPos);
    Sequence IEMoveAni(Vec2 SPos, Vec2 EndPos);
    Sequence IEPulse();
};
