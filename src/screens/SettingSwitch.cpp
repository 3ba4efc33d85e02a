/*
 * Finds the slider of an on/off switch and makes slider, pictures and knob show the same state.
 */
#include "screens/SettingSwitch.h"

#include "platform/engine/SceneObject.h"

#include <stdexcept>

Handle<Slider> SettingSwitch::FindOwnSlider() {
    Handle<Slider> slider = Owner().GetHandle<Slider>();
    if (!slider) {
        throw std::runtime_error("no slider on " + Owner().Name());
    }
    return slider;
}

void SettingSwitch::Show(Slider& slider, bool on) {
    // Without notification: the slider's own change handler is what calls here.
    slider.SetValueWithoutNotify(on ? 1.0f : 0.0f);
    (on ? BtnEnabled : BtnDisabled).ApplyTo(*Btn);
    (on ? BGEnabled : BGDisabled).ApplyTo(*BG);
    SceneObject& knob = Btn->Owner();
    // With a KnobTravel of 40 the knob sits at x 40 or -40; its y is kept.
    knob.SetLocalPosition({on ? KnobTravel : -KnobTravel, knob.LocalPosition().y});
}
