/*
 * Assembles widgets as named children of a given parent. Each builder starts from AddObject, which
 * creates the child and places it in the parent's local space, then attaches components and fills
 * in their fields. Buttons and popups are composed from the simpler builders, so their captions,
 * icons and cards are children that move with them.
 */
#include "screens/UiKit.h"

#include <utility>

SceneObject& UiKit::AddObject(SceneObject& parent, const std::string& name, Vec2 position) {
    SceneObject& object = parent.AddChild(name);
    object.SetLocalPosition(position);
    return object;
}

Panel& UiKit::AddPanel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                       float radius) {
    Panel& panel = AddObject(parent, name, position).AddComponent<Panel>();
    panel.size = size;
    panel.color = color;
    panel.cornerRadius = radius;
    return panel;
}

Label& UiKit::AddLabel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
                       float fontSize, Color color, Label::HAlign align) {
    Label& label = AddObject(parent, name, position).AddComponent<Label>();
    label.size = size;
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.hAlign = align;
    return label;
}

Image& UiKit::AddImage(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                       const std::string& picture) {
    Image& image = AddObject(parent, name, position).AddComponent<Image>();
    image.size = size;
    image.picture = picture;
    return image;
}

Button& UiKit::AddButton(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                         const std::string& caption, std::function<void()> onClick, Color face, float fontSize) {
    SceneObject& object = AddObject(parent, name, position);
    Panel& shadow = object.AddComponent<Panel>();
    shadow.size = {size.x, size.y};
    shadow.color = Color{0, 0, 0, 40};
    shadow.cornerRadius = size.y / 2;
    Image& faceImage = object.AddComponent<Image>();
    // The face is smaller than the shadow panel and shares its centre, leaving a rim of 4 at each
    // side and 6 above and below: a 400 by 120 button gets a 392 by 108 face.
    faceImage.size = {size.x - 8, size.y - 12};
    faceImage.tint = face;
    faceImage.cornerRadius = size.y / 2;
    Button& button = object.AddComponent<Button>();
    // The button takes the full size, rim included, not the smaller face.
    button.size = size;
    button.onClick = std::move(onClick);
    AddLabel(object, "Text", {0, 2}, {size.x - 24, size.y - 16}, caption, fontSize, UiTheme::TextLight);
    return button;
}

Button& UiKit::AddIconButton(SceneObject& parent, const std::string& name, Vec2 position, float diameter,
                             const std::string& picture, std::function<void()> onClick, Color face) {
    SceneObject& object = AddObject(parent, name, position);
    Image& faceImage = object.AddComponent<Image>();
    faceImage.size = {diameter, diameter};
    faceImage.tint = face;
    faceImage.cornerRadius = diameter / 2;
    // At 0.62 of the diameter the square picture's corners stay inside the round face: for
    // diameter 100 they lie about 44 from the centre, within the radius of 50.
    AddImage(object, "Icon", {0, 0}, {diameter * 0.62f, diameter * 0.62f}, picture);
    Button& button = object.AddComponent<Button>();
    button.size = {diameter, diameter};
    button.onClick = std::move(onClick);
    return button;
}

SceneObject& UiKit::AddPopup(SceneObject& parent, const std::string& name, Vec2 screenSize, Vec2 size) {
    SceneObject& backdrop = AddObject(parent, name, {0, 0});
    Panel& dim = backdrop.AddComponent<Panel>();
    // The backdrop sits at the parent's origin, so it covers the screen only if that origin is the
    // screen's centre.
    dim.size = screenSize;
    dim.color = UiTheme::Dim;
    dim.blocksTaps = true;
    // The card's lower rim, drawn behind it: the card stands on it like thick paper.
    AddPanel(backdrop, "CardRim", {0, -12}, size, UiTheme::CardEdge);
    // Added after the rim and equal in size, so just the rim's lowest 12 units show.
    Panel& card = AddPanel(backdrop, "Card", {0, 0}, size, UiTheme::Card);
    card.blocksTaps = true;
    return backdrop;
}
