#pragma once
// The menu's own captions (button texts, popup titles, the quit question) carry both wordings
// and show the one of the current language, like the cloud and version popups do; the short
// texts of the language table stay with ClsLang. Applied when the menu is created, when the
// settings are saved, and in the frame after anything else changed the language (a cloud load
// brings the cloud's settings while its popup is still open), so the menu follows at once.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"

#include <string>
#include <vector>

class MenuCaptions : public Component {
public:
    static inline Handle<MenuCaptions> instance;

    struct Caption {
        Handle<Label> label;
        std::string korean;
        std::string english;
    };
    std::vector<Caption> captions;

    void OnCreate() override;
    void Update() override;
    void Add(Label& label, std::string korean, std::string english);
    // Writes every caption in the language of LangSelect (1 Korean, anything else English).
    void Apply();

private:
    int appliedLanguage_ = -1;
};
