/*
 * Switches scenes and holds a sequence that loads one in the background behind a progress bar.
 * LoadScene stores the name in nextScene, which the sequence reads only after its first frame
 * wait. The bar's fillAmount is also the loop's memory: each frame reads it back and blends on
 * from there.
 */
#include "screens/LoadingSceneManager.h"

#include "platform/engine/Engine.h"
#include "state/LogMgr.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>

namespace {

float Blend(float from, float to, double t) {
    const float amount = static_cast<float>(std::clamp(t, 0.0, 1.0));
    // Returns the target itself at the end, because the computed sum could miss it by a rounding
    // error and the caller tests the bar for exactly 1.
    return amount >= 1 ? to : from + (to - from) * amount;
}

// The shortest text that reads back as the same float, as the progress line shows it.
std::string ProgressText(float progress) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, progress);
    return {buffer, result.ptr};
}

} // namespace

void LoadingSceneManager::OnCreate() { ClaimInstance(instance); }

void LoadingSceneManager::LoadScene(std::string sceneName) {
    nextScene = std::move(sceneName);
    StartSequence(IELoadSceneProgress(), "IELoadSceneProgress");
    GetEngine().LoadScene(nextScene);
}

Sequence LoadingSceneManager::IELoadSceneProgress() {
    co_await WaitFrame();
    Engine& engine = GetEngine();
    std::shared_ptr<SceneLoadOperation> load = engine.LoadSceneInBackground(nextScene);
    load->allowSceneActivation = false;
    double timer = 0;
    while (!load->isDone) {
        co_await WaitFrame();
        // The load may have finished during the wait, so it is tested again before the bar is
        // touched.
        if (load->isDone) {
            break;
        }
        timer += engine.DeltaTime();
        LogMgr::Write("LoadingSceneManager::LoadScene error=" + ProgressText(load->progress), true, 3);
        const float fill = ProgressFill();
        if (load->progress >= 0.9f) {
            // The blend starts from the current fill, not from a fixed start, so it speeds up: a
            // fill of 0.5 at timer 0.5 becomes 0.75, and at timer 0.6 then 0.9. At timer 1 the bar
            // is full.
            SetProgressFill(Blend(fill, 1, timer));
            if (ProgressFill() == 1) {
                load->allowSceneActivation = true;
            }
        } else {
            SetProgressFill(Blend(fill, load->progress, timer));
            if (ProgressFill() >= load->progress) {
                // The bar has caught up, so the next rise of the progress starts a new, slow
                // blend.
                timer = 0;
            }
        }
    }
}

float LoadingSceneManager::ProgressFill() const { return progressBar->fillAmount; }

void LoadingSceneManager::SetProgressFill(float fill) { progressBar->fillAmount = fill; }
