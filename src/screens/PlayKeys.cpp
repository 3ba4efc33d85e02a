/*
 * Turns the frame's key presses into taps on the play screen. Update passes each key to Press,
 * which moves the chosen column or goes through TapColumn and TapObject to queue a tap at the
 * centre of an object found by name. The names composed here must match those of the board's
 * positions, since an object that is missing or hidden gets no tap. ShowMark creates its highlight
 * on first need and reuses it afterwards.
 */
#include "screens/PlayKeys.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Panel.h"
#include "platform/engine/Widget.h"
#include "state/Guard.h"

#include <algorithm>
#include <cstdio>

namespace {

// The top board position of a column, where a tap drops the next animal into it.
std::string TopPositionOf(int column) {
    char name[32];
    std::snprintf(name, sizeof name, "BaseCell%02d%02d%02d", column, column, 0);
    return name;
}

// The bottom board position of a column (the board has seven rows).
std::string BottomPositionOf(int column) {
    char name[32];
    // The first number counts positions row by row, five to a row, so row 6 starts at 30: column 2
    // gives BaseCell320206.
    std::snprintf(name, sizeof name, "BaseCell%02d%02d%02d", 30 + column, column, 6);
    return name;
}

constexpr Color MarkColor{255, 255, 255, 70};

} // namespace

void PlayKeys::Update() {
    for (const Key key : GetEngine().KeysThisFrame()) {
        Guarded("PlayKeys::Update Error=", [&] { Press(key); });
    }
}

void PlayKeys::Press(Key key) {
    switch (key) {
    case Key::Number1:
    case Key::Number2:
    case Key::Number3:
    case Key::Number4:
    case Key::Number5:
        // The subtraction needs the five number keys to have consecutive values: Number3 gives
        // column 2.
        selected_ = static_cast<int>(key) - static_cast<int>(Key::Number1);
        // A number key moves a mark that exists but does not create one; the arrows do that.
        if (mark_.TryGet() != nullptr) {
            ShowMark();
        }
        TapColumn(selected_);
        break;
    case Key::Left:
    case Key::Right:
        selected_ = std::clamp(selected_ + (key == Key::Left ? -1 : 1), 0, Columns - 1);
        ShowMark();
        break;
    case Key::Enter:
        TapColumn(selected_);
        break;
    case Key::Undo:
        TapObject("BtnUndo");
        break;
    }
}

void PlayKeys::TapColumn(int column) { TapObject(TopPositionOf(column)); }

void PlayKeys::TapObject(const std::string& name) {
    SceneObject* object = GetEngine().FindObject(name);
    if (object == nullptr || !object->IsActiveInHierarchy()) {
        return;
    }
    for (const auto& component : object->Components()) {
        if (const auto* widget = dynamic_cast<const Widget*>(component.get()); widget && widget->TakesTaps()) {
            GetEngine().QueueTap(widget->WorldRect().centre);
            return;
        }
    }
}

void PlayKeys::ShowMark() {
    SceneObject* top = GetEngine().FindObject(TopPositionOf(selected_));
    SceneObject* bottom = GetEngine().FindObject(BottomPositionOf(selected_));
    if (top == nullptr || bottom == nullptr || top->Parent() == nullptr) {
        return;
    }
    if (mark_.TryGet() == nullptr) {
        // Over the board's positions, under everything drawn after them (pieces, flights, popups).
        SceneObject& mark = top->Parent()->AddChild(MarkName);
        Panel& panel = mark.AddComponent<Panel>();
        panel.color = MarkColor;
        panel.cornerRadius = 40;
        mark_ = mark.Ref();
    }
    const Vec2 a = top->LocalPosition();
    const Vec2 b = bottom->LocalPosition();
    Panel* panel = mark_->GetComponent<Panel>();
    // Seven rows have six gaps between their centres. At a pitch of 200 the mark becomes 190 wide
    // and 1200 + 190 = 1390 high.
    const float pitch = std::abs(b.y - a.y) / 6;
    panel->size = {pitch * 0.95f, std::abs(b.y - a.y) + pitch * 0.95f};
    mark_->SetLocalPosition({a.x, (a.y + b.y) / 2});
    mark_->SetShown(true);
}
