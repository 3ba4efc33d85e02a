#pragma once
// The frame loop's hub: the current scene and the objects that survive scene changes, the
// frame clock, the Sequence scheduler, tap routing, the back key, and the back-end's audio
// and environment. One Engine is current at a time (the app's, or a test harness's).
//
// Frame order: input (taps, back key) -> first-frame hooks and updates -> Sequences -> end of
// frame (scene switch, removal of destroyed objects). Drawing comes after RunFrame.
// The game's file write queue (FileWriteQueue::Game) reports its failures at the start of each
// frame and is flushed at a scene switch, after the pause and quit notifications and at the end.

#include "platform/engine/AppEnvironment.h"
#include "platform/engine/AudioOutput.h"
#include "platform/engine/Key.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/Vec2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Canvas;
class Component;

// A scene switch begun in the background: the scene is built when activation is allowed.
struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class Engine {
public:
    using Template = std::function<void(SceneObject&)>;
    using SceneObserver = std::function<void(const std::string&)>;

    Engine(AudioOutput& audio, AppEnvironment& environment, Vec2 screenSize);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static Engine* CurrentOrNull();

    // Scenes
    void RegisterScene(const std::string& name, Template builder);
    void LoadScene(const std::string& name); // at the end of this frame
    std::shared_ptr<SceneLoadOperation> LoadSceneInBackground(const std::string& name);
    const std::string& CurrentSceneName() const { return sceneName_; }
    // Switches right away; the app and tests use it for the first scene.
    void StartScene(const std::string& name);
    void SetSceneObserver(SceneObserver observer) { sceneObserver_ = std::move(observer); }
    SceneObject& SceneRoot() { return *sceneRoot_; }
    SceneObject& SurvivorRoot() { return *survivorRoot_; }
    SceneObject* FindObject(const std::string& name);

    // Builds a subtree from a template under `parent`, then runs its creation hooks.
    SceneObject& Instantiate(const Template& tpl, SceneObject& parent, std::string name);

    // Frame loop
    void RunFrame(double deltaSeconds);
    void Draw(Canvas& canvas);
    std::uint64_t FrameCount() const { return frame_; }
    double Time() const { return now_; }
    double DeltaTime() const { return delta_; }
    // Seconds of frame clock until the next frame can differ from this one without input: 0
    // while something moves or waits a frame (a Sequence due, a first-frame hook, a tap, a
    // scene switch), the time of the earliest wait or animation step otherwise, infinity when
    // the scene stands still. The app's loop sleeps until then or the next event.
    double SecondsUntilNextFrame();

    // Input
    void QueueTap(Vec2 canvasPoint) { taps_.push_back(canvasPoint); }
    // A key pressed since the last frame; the next frame's updates see it in KeysThisFrame().
    void QueueKey(Key key) { keys_.push_back(key); }
    const std::vector<Key>& KeysThisFrame() const { return keysThisFrame_; }
    void SetBackKeyDown(bool down) { backKeyDown_ = down; }
    bool IsBackKeyDown() const { return backKeyDown_; }
    // The widget a tap at this point would reach, or nullptr.
    class Widget* WidgetAt(Vec2 canvasPoint);

    // App notifications, delivered to every live component.
    void NotifyPause();
    void NotifyResume();
    void NotifyQuit();

    Vec2 ScreenSize() const { return screenSize_; }
    AudioOutput& Audio() { return audio_; }
    AppEnvironment& Environment() { return environment_; }
    SequenceScheduler& Scheduler() { return scheduler_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps);
    void DebugOutput(const std::string& line) { environment_.DebugOutput(line); }

    // The widgets of every shown live object, in draw order; kept until the trees' shape changes
    // (SceneObject::ShapeVersion), so the same shape gives the same list.
    const std::vector<class Widget*>& ShownWidgets();
    // Draws one widget; a failure is logged and the frame goes on.
    void DrawWidget(class Widget& widget, Canvas& canvas);

    // Internal: used by SceneObject and Component.
    void CreateComponent(Component& component);
    void ScheduleRemoval() { removalPending_ = true; }

private:
    void ProcessInput();
    void RunUpdates();
    void EndFrame();
    void SwitchScene(const std::string& name);
    // The components of every live object, in tree order (the scene's, then the survivors'), and
    // whether each one's object is active in the hierarchy, as of one shape of the trees.
    struct ComponentList {
        std::vector<std::shared_ptr<Component>> components;
        std::vector<bool> active;
        std::uint64_t shape = 0;
        // Of the components, in tree order: the active ones not started yet, and the started ones
        // that have an Update of their own. A frame walks only these (a settled screen's components mostly
        // have neither), and moves components along as they start or turn out to have no Update.
        mutable std::vector<std::size_t> waiting;
        mutable std::vector<std::size_t> updating;
        // Whether component `i` is active now: as listed while the shape is the same, else asked.
        bool IsActive(std::size_t i) const;
    };
    // Moves the components that have started from `waiting` to `updating`, keeping tree order.
    static void MoveStarted(const ComponentList& list);
    // Kept until the trees' shape changes. Callers hold the list they walk, so that it outlives a
    // change made on the way.
    std::shared_ptr<const ComponentList> LiveComponents();
    static void CollectWidgets(SceneObject& object, std::vector<class Widget*>& out);
    // Drops the kept lists at once, where objects are freed: they must not outlive their tree.
    void ForgetLists();
    template <class F> void Guard(const char* what, F&& body);

    AudioOutput& audio_;
    AppEnvironment& environment_;
    Vec2 screenSize_;
    SequenceScheduler scheduler_;
    std::map<std::string, Template> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoadOperation> pendingLoad_;
    SceneObserver sceneObserver_;
    std::shared_ptr<SceneObject> sceneRoot_;
    std::shared_ptr<SceneObject> survivorRoot_;
    std::vector<Vec2> taps_;
    std::vector<Key> keys_;
    std::vector<Key> keysThisFrame_;
    bool backKeyDown_ = false;
    bool removalPending_ = false;
    std::shared_ptr<const ComponentList> liveComponents_;
    std::vector<class Widget*> shownWidgets_;
    std::optional<std::uint64_t> shownWidgetsShape_;
    std::uint64_t frame_ = 0;
    double now_ = 0;
    double delta_ = 0;
    int targetFrameRate_ = 60;
};
