#pragma once
// The shared countdown text of the refill panels ("1D 1H", "2M 5S", "45S", "0"). One copy per
// scene, reached through `instance`; Timedisplay itself needs no object and may be called as
// ClsComFun::Timedisplay(t) too.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <string>

class ClsComFun : public Component {
public:
    static inline Handle<ClsComFun> instance;

    void OnCreate() override;

    // The two largest units of `time` seconds, counted from the largest non-zero one; seconds
    // rounded half away from zero; "0" for zero, negative or undefined times. Never throws: a
    // failure gives an empty text.
    static std::string Timedisplay(float time);
};
