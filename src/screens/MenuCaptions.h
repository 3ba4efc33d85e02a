#pragma once
// The menu's own captions (button texts, popup titles, the quit question): each label with its
// text's TextId, written in the language LangSelect chooses, like the cloud and version popups
// are; the texts of the language table stay with ClsLang. Applied when the menu is created, when the
// settings are saved, and in the frame after anything else changed the language (a cloud load
// brings the cloud's settings while its popup is still open), so the menu follows at once.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Label.h"
#include "state/TextId.h"

#include <string>
#include <vector>

class GameState;

class MenuCaptions : public Component {
public:
    explicit MenuCaptions(GameState& game) : gameState(game) {}

    static inline Handle<MenuCaptions> instance;

    struct Caption {
        Handle<Label> label;
        TextId text;
        std::string suffix; // written after the text in either language (the about line's version)
    };
    std::vector<Caption> captions;

    void OnCreate() override;
    void Update() override;
    void Add(Label& label, TextId text, std::string suffix = {});
    // Writes every caption in the language of LangSelect (1 Korean, anything else English).
    void Apply();

private:
    int appliedLanguage_ = -1;

private:
    GameState& gameState;
};
