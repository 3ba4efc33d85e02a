#pragma once
// The desktop keyboard on the play screen: the number keys 1 to 5 drop into that column, Left
// and Right choose a column (shown by a light mark over it) and Enter drops into the chosen one,
// and the undo key presses the undo button. Each key becomes a tap at the middle of what it
// stands for, so that it does exactly what a tap there does (a popup over the board swallows it,
// a hidden undo button takes none). Phones have no such keys: nothing changes there.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Key.h"
#include "platform/engine/SceneObject.h"

#include <string>

class PlayKeys : public Component {
public:
    static constexpr int Columns = 5;
    static constexpr const char* MarkName = "ColumnMark";

    void Update() override;
    // The column that Enter drops into (0 to 4); the middle one until an arrow or number moves it.
    int SelectedColumn() const { return selected_; }

private:
    void Press(Key key);
    void TapColumn(int column);
    // Taps the middle of the object of that name, when it is shown.
    void TapObject(const std::string& name);
    void ShowMark();

    int selected_ = Columns / 2;
    Handle<SceneObject> mark_;
};
