#pragma once
// One rescued animal flying to its gallery slot: a straight 2.0 s flight while its size pulses,
// after which it destroys itself wherever it is. Made by CellAniMgr::MergeCellAni from Build.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Vec2.h"

#include <string>

class SceneObject;

class CellAniMove : public Component {
public:
    static constexpr double FlightSeconds = 2.0;
    static constexpr double PulseSeconds = 0.1;

    Handle<Image> ImgMaxAnimal;

    // A flight's object: the flight and its picture, large enough to follow at the pulsing scale
    // of 0.4 to 0.6. The board builds every flight itself, as a tap's merge needs it.
    static void Build(SceneObject& object);

    void StartMove(std::string sprite_, Vec2 SPos, Vec2 EndPos);
    Sequence IEMoveAni(Vec2 SPos, Vec2 EndPos);
    Sequence IEPulse();
};
