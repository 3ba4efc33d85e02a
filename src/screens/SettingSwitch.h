#pragma once
// The look shared by the two on/off switches of the settings popup (effects and music): a
// 0/1 slider on the switch's own object, a knob image and a track image whose pictures show
// the state. ClsSoundMgr and ClsMusicMgr derive from it and own the settings they switch.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Slider.h"
#include "screens/UiPicture.h"

class SettingSwitch : public Component {
public:
    UiPicture BtnEnabled;
    UiPicture BtnDisabled;
    UiPicture BGEnabled;
    UiPicture BGDisabled;
    Handle<Image> Btn; // the knob
    Handle<Image> BG;  // the track
    // How far the knob sits from the track's centre: right when on, left when off.
    float KnobTravel = 0;

protected:
    // The slider of this switch's own object; throws when there is none.
    Handle<Slider> FindOwnSlider();
    // Slider to 1 or 0 (no change notification), the matching knob and track pictures, and the
    // knob at its end of the track.
    void Show(Slider& slider, bool on);
};
