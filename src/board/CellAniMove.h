#pragma once
// One rescued animal flying to its gallery slot: a straight 2.0 s flight while its size pulses,
// after which it destroys itself wherever it is. Made by CellAniMgr::MergeCellAni.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Vec2.h"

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
