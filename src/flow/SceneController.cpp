#include "flow/SceneController.h"

#include <cmath>
#include <exception>

#include "flow/ProgressBar.h"
#include "platform/animation/animation.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(SceneController);

void SceneController::operations(uv::Operations<SceneController>& ops)
{
    ops.Add("GoToScene", &SceneController::GoToScene);
    ops.Add("LoadNextScene", &SceneController::LoadNextScene);
    ops.Add("TransitionScene", &SceneController::TransitionScene);
    ops.Add("UnLoadPrevScene", &SceneController::UnLoadPrevScene);
    ops.Add("RemoveTransitionScene", &SceneController::RemoveTransitionScene);
}

namespace {

/// Why no scene can be loaded from this build index ("" when one can).
std::string MissingScene(int index)
{
    try {
        const auto& names = uv::resources::SceneIndex();
        if (index < 0 || index >= static_cast<int>(names.size()) || names[static_cast<size_t>(index)].empty())
            return "no scene has build index " + std::to_string(index);
        if (!uv::resources::Exists("scenes/" + names[static_cast<size_t>(index)]))
            return "build index " + std::to_string(index) + " names a scene without a file";
    } catch (const uv::ContentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

void SceneController::Awake()
{
    SceneController* now = current_.Get();
    if (now == nullptr) {
        current_ = this;
    } else if (now != this) {
        GetObject().GetWorld().Destroy(&GetObject());
    }
    if (uv::Object* loading = G_LoadingObject.Get()) loading->SetActive(false);
}

uv::Animator* SceneController::LoadingAnimator() const
{
    return An_LoadingAnimator.Get();
}

bool SceneController::Changing() const
{
    uv::Object* loading = G_LoadingObject.Get();
    return loading != nullptr && loading->ActiveSelf();
}

int SceneController::BarValue(float percent)
{
    // The default rounding mode sends halves to the even neighbour (44.5 shows 44).
    return static_cast<int>(std::nearbyint(percent));
}

void SceneController::GoToScene(int scene)
{
    if (std::string why = MissingScene(scene); !why.empty()) {
        uv::log::Error("SceneController: cannot change scene: " + why);
        return;
    }
    uv::Animator* animator = LoadingAnimator();
    auto& scenes = uv::SceneManager::Of(GetObject().GetWorld());
    if (!endScene) {
        if (animator != nullptr && animator->IsInState("EndTransition") && scenes.IsLoaded(TRANSITION_SCENE)) {
            // A new change while the last one winds down: its intermediate scene goes now, the
            // new change brings its own.
            scenes.UnloadSceneAsync(TRANSITION_SCENE);
        }
        const uv::SceneInfo* active = GetObject().GetWorld().Scene(scenes.ActiveScene());
        // The controller's own scene is never the one to leave: it stays loaded for every change.
        if (active != nullptr && active->id != GetObject().Scene()) S_PrevSceneName = active->name;
    }
    // While the target loads the scene to unload next stays the intermediate one; the load that
    // is under way is dropped for the new target when it is done.
    I_GoToScene = scene;
    if (uv::Object* loading = G_LoadingObject.Get()) loading->SetActive(true);
    if (animator == nullptr) {
        uv::log::Error("SceneController: no loading animator, the change to build index " + std::to_string(scene) +
                       " cannot go on");
        return;
    }
    // Once the intermediate scene is up the first half is over: starting it again would load a
    // second intermediate scene.
    if (!endScene && !animator->IsInState("MidTransition")) animator->Play("StartTransition");
}

void SceneController::LoadNextScene()
{
    StartLoad();
    StopRoutine(loadingStatus_);
    loadingStatus_ = StartRoutine(LoadingStatus());
}

void SceneController::StartLoad()
{
    auto& scenes = uv::SceneManager::Of(GetObject().GetWorld());
    SceneLoading.clear();
    std::shared_ptr<uv::AsyncOperation> op;
    if (endScene) {
        op = scenes.LoadSceneAsync(uv::BuildIndex{I_GoToScene}, uv::LoadSceneMode::Additive);
        // The target becomes active in the frame it is built, so that what its objects create
        // when they start goes into it.
        uv::Ref<SceneController> self(this);
        op->completed.Add([self](uv::AsyncOperation& done) {
            SceneController* c = self.Get();
            if (c == nullptr || done.Failed() || !c->endScene) return;
            const uv::SceneInfo* info = c->GetObject().GetWorld().Scene(done.Scene());
            if (info != nullptr && info->buildIndex == c->I_GoToScene)
                uv::SceneManager::Of(c->GetObject().GetWorld()).SetActiveScene(done.Scene());
        });
    } else {
        op = scenes.LoadSceneAsync(TRANSITION_SCENE, uv::LoadSceneMode::Additive);
    }
    SceneLoading.push_back(op);
}

void SceneController::ShowProgress()
{
    if (SceneLoading.empty()) return;
    float sum = 0;
    for (const auto& op : SceneLoading) sum += op->Progress();
    totalSceneProgress = sum / static_cast<float>(SceneLoading.size()) * 100.0f;
    if (ProgressBar* bar = Bar.Get()) bar->I_Current = BarValue(totalSceneProgress);
}

uv::Routine SceneController::LoadingStatus()
{
    for (;;) {
        for (size_t i = 0; i < SceneLoading.size(); ++i) {
            while (!SceneLoading[i]->IsDone()) {
                ShowProgress();
                co_await uv::NextFrame{};
            }
        }
        ShowProgress();
        if (!endScene || SceneLoading.empty()) co_return;
        auto& scenes = uv::SceneManager::Of(GetObject().GetWorld());
        std::shared_ptr<uv::AsyncOperation> op = SceneLoading.back();
        if (op->Failed()) {
            // The old scene is gone already: fall back on the main menu rather than stay behind
            // the loading screen.
            int menu = static_cast<int>(ScenesIndex::MainMenu);
            uv::log::Error("SceneController: the scene at build index " + std::to_string(I_GoToScene) +
                           " did not load" + (I_GoToScene != menu ? ", going to the main menu" : ""));
            if (I_GoToScene != menu) {
                I_GoToScene = menu;
                StartLoad();
                continue;
            }
        } else {
            const uv::SceneInfo* info = GetObject().GetWorld().Scene(op->Scene());
            if (info != nullptr && info->buildIndex != I_GoToScene) {
                // The target changed while the old one loaded: drop it and load the new one.
                scenes.UnloadSceneAsync(op->Scene());
                StartLoad();
                continue;
            }
            scenes.SetActiveScene(op->Scene());
        }
        if (uv::Animator* animator = LoadingAnimator()) animator->Play("EndTransition");
        endScene = false;
        co_return;
    }
}

void SceneController::TransitionScene()
{
    endScene = true;
    S_PrevSceneName = TRANSITION_SCENE;
    LoadNextScene();
}

void SceneController::UnLoadPrevScene()
{
    if (S_PrevSceneName.empty()) return;
    uv::SceneManager::Of(GetObject().GetWorld()).UnloadSceneAsync(S_PrevSceneName);
    S_PrevSceneName.clear();
}

void SceneController::RemoveTransitionScene()
{
    if (uv::Object* loading = G_LoadingObject.Get()) loading->SetActive(false);
}
