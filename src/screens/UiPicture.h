#pragma once
// A picture as the screens hand it to an Image: an atlas name (empty: a plain block in the
// tint's colour) and a tint. Lists of pictures (ranking medals, switch states) hold these.

#include "platform/engine/Color.h"
#include "platform/engine/Image.h"

#include <string>

struct UiPicture {
    std::string name;
    Color tint{255, 255, 255, 255};

    void ApplyTo(Image& image) const {
        image.picture = name;
        image.tint = tint;
    }
    friend bool operator==(const UiPicture&, const UiPicture&) = default;
};
