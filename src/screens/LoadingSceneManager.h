#pragma once
// The scene loader of the start-up scene: LoadScene switches to a scene and starts the progress
// Sequence that would drive `progressBar` during a background load. Reach it through `instance`.
//
// LoadScene switches at the end of the current frame, so the progress Sequence ends with the
// start-up scene before its background load begins; IELoadSceneProgress on its own (without
// the switch) loads `nextScene` in the background, fills the bar and activates the scene.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sequence.h"

#include <string>

class LoadingSceneManager : public Component {
public:
    static inline Handle<LoadingSceneManager> instance;

    std::string nextScene;
    Handle<Image> progressBar;

    void OnCreate() override;

    void LoadScene(std::string sceneName);

    // Waits a frame, loads `nextScene` in the background with activation held back, blends the
    // bar's fill towards the load progress each frame and allows the activation at a full bar.
    Sequence IELoadSceneProgress();

private:
    float ProgressFill() const;
    void SetProgressFill(float fill);
};
