#include "board/PlayView.h"

namespace {
// The view is reached through its owner's weak handle, so a view destroyed with its scene is
// never called.
struct AttachedView {
    Handle<Component> owner;
    PlayView* view = nullptr;
};

AttachedView& Attached() {
    static AttachedView attached;
    return attached;
}
} // namespace

PlayView* PlayView::Current() {
    AttachedView& attached = Attached();
    return attached.owner.TryGet() != nullptr ? attached.view : nullptr;
}

void PlayView::Attach(const Handle<Component>& owner, PlayView& view) { Attached() = {owner, &view}; }
