/*
 * Drives the game frame by frame over two object trees, the current scene and the survivors that
 * outlast it, and calls the hooks of the components living in them. RunFrame goes through input,
 * starts and updates, then waiting Sequences, and leaves scene switches and removals to the end of
 * the frame. The component and widget lists are caches tied to SceneObject::ShapeVersion and are
 * rebuilt once that version has moved on. Hooks run through Guard, so a failing one is reported to
 * the debug output and the frame goes on.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Widget.h"
#include "platform/io/FileWriteQueue.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(AudioOutput& audio, AppEnvironment& environment, Vec2 screenSize)
    : audio_(audio), environment_(environment), screenSize_(screenSize),
      scheduler_([this](const std::string& line) { environment_.DebugOutput(line); }),
      sceneRoot_(std::make_shared<SceneObject>("Scene")), survivorRoot_(std::make_shared<SceneObject>("Survivors")) {
    // Checked before g_current is assigned, so a refused second engine leaves the first one
    // current.
    if (g_current != nullptr) {
        throw std::logic_error("only one Engine may be current");
    }
    g_current = this;
    sceneRoot_->MarkLive();
    survivorRoot_->MarkLive();
}

Engine::~Engine() {
    // Sequences end while their objects still exist, because destroying a Sequence's locals can
    // write to a component, as BusyFlag does. The roots are released last, after the cached lists
    // have let go of their contents.
    scheduler_.StopAll();
    sceneRoot_->Destroy();
    survivorRoot_->Destroy();
    scheduler_.CollectEnded();
    ForgetLists();
    FileWriteQueue::Game().Flush();
    g_current = nullptr;
    sceneRoot_.reset();
    survivorRoot_.reset();
}

Engine& Engine::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("no Engine is running");
    }
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

template <class F> void Engine::Guard(const char* what, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        DebugOutput(std::string(what) + ": " + e.what());
    } catch (...) {
        DebugOutput(std::string(what) + ": unknown failure");
    }
}

void Engine::RegisterScene(const std::string& name, Template builder) { scenes_[name] = std::move(builder); }

// Only notes the name; EndFrame does the switch, so the calling object's scene is not torn down
// beneath it. A second call in the same frame replaces the first.
void Engine::LoadScene(const std::string& name) { pendingScene_ = name; }

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneInBackground(const std::string& name) {
    pendingLoad_ = std::make_shared<SceneLoadOperation>();
    pendingLoad_->sceneName = name;
    // Scenes are built in one step, so the background part is over at once: 0.9 means
    // "ready, waiting for activation", as scene loaders expect.
    pendingLoad_->progress = 0.9f;
    return pendingLoad_;
}

void Engine::StartScene(const std::string& name) {
    // The clock is set first because the scene's creation hooks run inside SwitchScene, before any
    // RunFrame has set it.
    scheduler_.SetClock(frame_, now_);
    SwitchScene(name);
}

SceneObject* Engine::FindObject(const std::string& name) {
    if (SceneObject* found = sceneRoot_->Find(name)) {
        return found;
    }
    return survivorRoot_->Find(name);
}

SceneObject& Engine::Instantiate(const Template& tpl, SceneObject& parent, std::string name) {
    SceneObject& object = parent.AddChild(std::move(name));
    if (tpl) {
        tpl(object);
    }
    // The template has filled the object by now, so creation hooks find its components and
    // children in place. Under a parent that is not live yet, as during a scene build, the hooks
    // wait until SwitchScene runs them for the whole tree.
    if (parent.live_) {
        object.MarkLive();
        object.RunCreationHooks();
    }
    return object;
}

void Engine::CreateComponent(Component& component) {
    if (component.created_) {
        return;
    }
    // Marked before the hook runs, so OnCreate is not repeated if it throws or leads back here.
    // The frame number holds Start back: a component created in frame 7 can start in frame 8 at
    // the earliest.
    component.created_ = true;
    component.createdFrame_ = frame_;
    Guard("OnCreate", [&] { component.OnCreate(); });
}

void Engine::RunFrame(double deltaSeconds) {
    ++frame_;
    delta_ = deltaSeconds;
    now_ += deltaSeconds;
    // Set before input and updates, so what they read from the scheduler, such as a button's tap
    // time, belongs to this frame.
    scheduler_.SetClock(frame_, now_);
    // Saves that failed on the writer thread are logged here, on the frame loop.
    FileWriteQueue::Game().DeliverFailures();
    ProcessInput();
    RunUpdates();
    scheduler_.Tick(frame_, now_);
    EndFrame();
}

void Engine::ProcessInput() {
    keysThisFrame_ = std::exchange(keys_, {});
    // The queue is emptied before any handler runs, so a tap queued by a handler waits for the
    // next frame. The widget is looked up anew for each tap, so a popup opened by the first tap
    // can receive the second.
    auto taps = std::exchange(taps_, {});
    for (Vec2 tap : taps) {
        if (Widget* widget = WidgetAt(tap)) {
            Handle<Component> keep = widget->Self<Component>();
            Guard("tap", [&] { widget->OnTap(tap); });
        }
    }
}

Widget* Engine::WidgetAt(Vec2 canvasPoint) {
    const std::vector<Widget*>& widgets = ShownWidgets();
    // Topmost first. A control whose art is under the finger takes the tap; a tap beside small
    // art goes to the nearest control whose grown hit area holds it, ahead of any backdrop
    // under them (a popup's buttons over its veil), never ahead of another control's art.
    Widget* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* widget = *it;
        if (!widget->TakesTaps()) {
            continue;
        }
        const Rect art = widget->WorldRect();
        if (art.Contains(canvasPoint)) {
            // A control wins by its own art even when a near miss was found above it. A backdrop
            // yields to such a near miss, which lies above it because the walk runs from the top
            // down.
            return widget->IsControl() || nearest == nullptr ? widget : nearest;
        }
        if (widget->IsControl() && widget->HitRect(screenSize_.x).Contains(canvasPoint)) {
            const Vec2 offset = art.centre - canvasPoint;
            const float distance = offset.x * offset.x + offset.y * offset.y;
            // Squared distances to the art's centre suffice for comparing: an offset of (3, 4)
            // counts as 25. On a tie the strict comparison keeps the upper widget.
            if (distance < nearestDistance) {
                nearest = widget;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

// Appends an object's widgets before those of its children, which is the drawing order; WidgetAt
// reads it backwards. A hidden or destroyed object leaves out its whole subtree.
void Engine::CollectWidgets(SceneObject& object, std::vector<Widget*>& out) {
    if (!object.IsShown() || !object.IsAlive()) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (auto* widget = dynamic_cast<Widget*>(component.get())) {
            out.push_back(widget);
        }
    }
    for (const auto& child : object.Children()) {
        CollectWidgets(*child, out);
    }
}

bool Engine::ComponentList::IsActive(std::size_t i) const {
    // The stored flag holds only while the shape is the one it was taken from. If a hook has since
    // changed the tree, the component itself is asked, so one just hidden is skipped in the same
    // pass.
    return shape == SceneObject::ShapeVersion() ? active[i] : components[i]->IsActive();
}

// Callers hold the returned pointer while they loop: a hook may change the tree and cause a new
// list to be made, and the old one must outlive that loop.
std::shared_ptr<const Engine::ComponentList> Engine::LiveComponents() {
    if (liveComponents_ && liveComponents_->shape == SceneObject::ShapeVersion()) {
        return liveComponents_;
    }
    auto out = std::make_shared<ComponentList>();
    auto collect = [&out](SceneObject& o) {
        if (!o.IsAlive()) {
            return;
        }
        const bool active = o.IsActiveInHierarchy();
        for (const auto& c : o.Components()) {
            out->components.push_back(c);
            out->active.push_back(active);
        }
    };
    sceneRoot_->Visit(collect);
    survivorRoot_->Visit(collect);
    // One under a hidden object cannot start before the next frame's list: the object is shown
    // by an update (after the frame's starts) or before the frame, both new shapes.
    for (std::size_t i = 0; i < out->components.size(); ++i) {
        const Component& c = *out->components[i];
        if (!c.started_) {
            if (out->active[i]) {
                out->waiting.push_back(i);
            }
        } else if (!c.hasNoUpdate_) {
            out->updating.push_back(i);
        }
    }
    out->shape = SceneObject::ShapeVersion();
    liveComponents_ = std::move(out);
    return liveComponents_;
}

// The reference is to the cache itself, so a caller must not change the tree and ask again while
// looping over it.
const std::vector<Widget*>& Engine::ShownWidgets() {
    if (shownWidgetsShape_ != SceneObject::ShapeVersion()) {
        shownWidgets_.clear();
        CollectWidgets(*sceneRoot_, shownWidgets_);
        CollectWidgets(*survivorRoot_, shownWidgets_);
        shownWidgetsShape_ = SceneObject::ShapeVersion();
    }
    return shownWidgets_;
}

// Must run before destroyed objects are freed, since the widget list holds plain pointers.
// Clearing the stored shape forces a rebuild even if the version number has not moved.
void Engine::ForgetLists() {
    liveComponents_.reset();
    shownWidgets_.clear();
    shownWidgetsShape_.reset();
}

void Engine::RunUpdates() {
    const auto list = LiveComponents();
    const auto& components = list->components;
    // First-frame hooks of everything created in an earlier frame, in tree order, then updates.
    bool started = false;
    for (const std::size_t i : list->waiting) {
        const auto& c = components[i];
        if (c->created_ && !c->started_ && c->createdFrame_ < frame_ && list->IsActive(i)) {
            // Set before the call, so a Start that throws is not tried again.
            c->started_ = true;
            started = true;
            Guard("Start", [&] { c->Start(); });
        }
    }
    if (started) {
        MoveStarted(*list);
    }
    bool finished = false;
    for (const std::size_t i : list->updating) {
        const auto& c = components[i];
        if (!c->hasNoUpdate_ && list->IsActive(i)) {
            Guard("Update", [&] { c->Update(); });
            finished = finished || c->hasNoUpdate_;
        }
    }
    if (finished) {
        // Done after the loop, because erasing inside it would invalidate the iteration.
        std::erase_if(list->updating, [&components](std::size_t i) { return components[i]->hasNoUpdate_; });
    }
}

// Moves started components to the updating list, so their first Update follows in the same frame.
// Both lists hold ascending tree positions and merging keeps that order: 3 joining {0, 4} gives
// {0, 3, 4}.
void Engine::MoveStarted(const ComponentList& list) {
    const auto& components = list.components;
    std::vector<std::size_t> now;
    std::erase_if(list.waiting, [&](std::size_t i) {
        if (!components[i]->started_) {
            return false;
        }
        now.push_back(i);
        return true;
    });
    std::vector<std::size_t> merged;
    merged.reserve(list.updating.size() + now.size());
    std::merge(list.updating.begin(), list.updating.end(), now.begin(), now.end(), std::back_inserter(merged));
    list.updating = std::move(merged);
}

void Engine::DrawWidget(Widget& widget, Canvas& canvas) {
    Guard("Draw", [&] { widget.Draw(canvas); });
}

void Engine::EndFrame() {
    // A background load that has been allowed to activate overrides a scene named by LoadScene in
    // the same frame.
    if (pendingLoad_ && pendingLoad_->allowSceneActivation) {
        auto load = std::exchange(pendingLoad_, nullptr);
        pendingScene_ = load->sceneName;
        load->progress = 1;
        load->isDone = true;
    }
    if (!pendingScene_.empty()) {
        SwitchScene(std::exchange(pendingScene_, {}));
    }
    if (removalPending_) {
        removalPending_ = false;
        // Ended Sequences and cached lists go first, as both may still refer to the objects freed
        // below.
        scheduler_.CollectEnded();
        ForgetLists();
        sceneRoot_->RemoveDestroyedChildren();
        survivorRoot_->RemoveDestroyedChildren();
    }
}

void Engine::SwitchScene(const std::string& name) {
    auto builder = scenes_.find(name);
    if (builder == scenes_.end()) {
        DebugOutput("no scene named " + name);
        return;
    }
    // Survivors move out before the rest of the scene goes.
    std::vector<SceneObject*> keep;
    // Survivors are gathered first and moved afterwards, because detaching them during the visit
    // would alter the children being walked.
    sceneRoot_->Visit([&keep](SceneObject& o) {
        if (o.KeepsAcrossScenes() && o.IsAlive()) {
            keep.push_back(&o);
        }
    });
    for (SceneObject* o : keep) {
        if (auto detached = o->Parent() ? o->Parent()->DetachChild(*o) : nullptr) {
            survivorRoot_->AdoptChild(std::move(detached));
        }
    }
    // The new, empty root is in place before the old tree is destroyed, so a lookup made during
    // the teardown does not find objects of the old scene.
    auto old = std::exchange(sceneRoot_, std::make_shared<SceneObject>("Scene"));
    old->Destroy();
    scheduler_.CollectEnded();
    ForgetLists();
    old.reset();
    // The new scene starts from what the old one saved, on the disk.
    FileWriteQueue::Game().Flush();
    survivorRoot_->RemoveDestroyedChildren();
    removalPending_ = false;
    sceneName_ = name;
    // If the builder throws, the scene still goes live with whatever was built up to then.
    Guard("scene build", [&] { builder->second(*sceneRoot_); });
    sceneRoot_->MarkLive();
    sceneRoot_->RunCreationHooks();
    if (sceneObserver_) {
        sceneObserver_(name);
    }
}

void Engine::Draw(Canvas& canvas) {
    for (Widget* widget : ShownWidgets()) {
        // Guarded one by one, so a widget that fails to draw does not keep the later ones off the
        // canvas.
        Guard("Draw", [&] { widget->Draw(canvas); });
    }
}

// Returns how long the frame loop may sleep. Queued input, a due scene switch, a component waiting
// to start or one asking for the next frame gives 0; otherwise the earliest Sequence wake or
// widget change decides, so 0.4 and 0.1 seconds give 0.1.
double Engine::SecondsUntilNextFrame() {
    if (!taps_.empty() || !keys_.empty() || !pendingScene_.empty() ||
        (pendingLoad_ && pendingLoad_->allowSceneActivation)) {
        return 0;
    }
    const auto list = LiveComponents();
    for (const std::size_t i : list->waiting) {
        const auto& c = list->components[i];
        if (c->created_ && !c->started_ && list->IsActive(i)) {
            return 0;
        }
    }
    for (const std::size_t i : list->updating) {
        const auto& c = list->components[i];
        if (!c->hasNoUpdate_ && list->IsActive(i) && c->NeedsNextFrame()) {
            return 0;
        }
    }
    double soonest = scheduler_.SecondsUntilWake(now_);
    for (const Widget* widget : ShownWidgets()) {
        soonest = std::min(soonest, widget->SecondsUntilChange(now_));
    }
    // A moment already past would come out negative; it counts as due now.
    return std::max(0.0, soonest);
}

// Reaches created components even when their object is hidden, since activity is not checked here.
void Engine::NotifyPause() {
    const auto list = LiveComponents();
    for (const auto& c : list->components) {
        if (c->created_) {
            Guard("OnPause", [&] { c->OnPause(); });
        }
    }
    // A paused app may be ended without another word: what it saved must be on the disk.
    FileWriteQueue::Game().Flush();
}

void Engine::NotifyResume() {
    const auto list = LiveComponents();
    for (const auto& c : list->components) {
        if (c->created_) {
            Guard("OnResume", [&] { c->OnResume(); });
        }
    }
}

void Engine::NotifyQuit() {
    const auto list = LiveComponents();
    for (const auto& c : list->components) {
        if (c->created_) {
            Guard("OnQuit", [&] { c->OnQuit(); });
        }
    }
    FileWriteQueue::Game().Flush();
}

void Engine::SetTargetFrameRate(int fps) {
    targetFrameRate_ = fps;
    environment_.SetTargetFrameRate(fps);
}
