#pragma once
// Builders for the common widgets of every screen, in the game's look: cards, labels,
// pictures, buttons and popups. Use them inside scene builders and templates; each returns the
// widget, whose object is widget.Owner().

#include "platform/engine/Button.h"
#include "platform/engine/Color.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Panel.h"
#include "platform/engine/SceneObject.h"
#include "screens/UiTheme.h"

#include <functional>
#include <string>

class UiKit {
public:
    static SceneObject& AddObject(SceneObject& parent, const std::string& name, Vec2 position);
    static Panel& AddPanel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                           float radius = UiTheme::Radius);
    static Label& AddLabel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                           const std::string& text, float fontSize = UiTheme::BodySize, Color color = UiTheme::Text,
                           Label::HAlign align = Label::HAlign::Centre);
    static Image& AddImage(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                           const std::string& picture);
    // A rounded button face with a caption in its child "Text".
    static Button& AddButton(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                             const std::string& caption, std::function<void()> onClick, Color face = UiTheme::Primary,
                             float fontSize = UiTheme::BodySize);
    // A round button showing a picture.
    static Button& AddIconButton(SceneObject& parent, const std::string& name, Vec2 position, float diameter,
                                 const std::string& picture, std::function<void()> onClick, Color face = UiTheme::Card);
    // A popup: a full-screen dimmed backdrop that blocks taps, with a card of `size` in the
    // middle. Returns the backdrop object (show and hide it); the card is its child "Card".
    static SceneObject& AddPopup(SceneObject& parent, const std::string& name, Vec2 screenSize, Vec2 size);
};
