#pragma once
// Changes scene through the intermediate scene "CleanSceneTransition" behind a loading screen.
// The loading screen's animation paces the change: its states call the operations below from
// their frame events, in this order:
//   GoToScene(X)          remembers the active scene A and the target, shows the screen and plays
//                         "StartTransition"
//   LoadNextScene         (end of "StartTransition") loads "CleanSceneTransition" beside A
//   ClearSceneTransition  (in that scene) collects memory and plays "MidTransition"
//   UnLoadPrevScene       ("MidTransition") unloads A
//   TransitionScene       ("MidTransition") loads X beside the intermediate scene; once loaded X
//                         becomes active and "EndTransition" plays
//   UnLoadPrevScene       ("EndTransition") unloads "CleanSceneTransition"
//   RemoveTransitionScene ("EndTransition") hides the screen
// The controller lives in a scene that is loaded beside the others and never made active, so no
// change unloads it. The first controller is current; a later one destroys its own object.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/scenes/scenes.h"

class ProgressBar;
namespace uv {
class Animator;
}

class SceneController : public uv::Component {
public:
    /// Name of the intermediate scene every change passes through.
    static constexpr const char* TRANSITION_SCENE = "CleanSceneTransition";

    /// Build index of the target scene.
    int I_GoToScene = 0;
    /// The scene the next unload step removes; empty when there is none.
    std::string S_PrevSceneName;
    /// The loading screen: inactive except during a change.
    uv::ObjectRef G_LoadingObject;
    uv::Ref<ProgressBar> Bar;
    uv::Ref<uv::Animator> An_LoadingAnimator;
    /// The second half of a change (loading the target) is under way.
    bool endScene = false;
    /// The loads whose progress the bar shows.
    std::vector<std::shared_ptr<uv::AsyncOperation>> SceneLoading;
    /// Progress of SceneLoading in percent, 0 to 100.
    float totalSceneProgress = 0;

    template <class V>
    void fields(V& v)
    {
        v("G_LoadingObject", G_LoadingObject);
        v("Bar", Bar);
        v("An_LoadingAnimator", An_LoadingAnimator);
    }
    static void operations(uv::Operations<SceneController>& ops);

    /// The current scene controller, or none.
    static SceneController* current() { return current_.Get(); }

    /// Starts a change to the scene with this build index. A change under way is not refused: the
    /// new target and the active scene replace the remembered ones.
    void GoToScene(int scene);
    /// Starts the next load: the intermediate scene, or in the second half the target.
    void LoadNextScene();
    /// Starts the second half: the intermediate scene is the one to unload next, the target loads.
    void TransitionScene();
    /// Starts unloading the remembered scene (not awaited) and forgets its name.
    void UnLoadPrevScene();
    /// Hides the loading screen.
    void RemoveTransitionScene();

    /// The bar's value for a progress in percent: the nearest integer, halves to the even one.
    static int BarValue(float percent);
    /// True from GoToScene until the loading screen is hidden.
    bool Changing() const;

protected:
    void Awake() override;

private:
    uv::Routine LoadingStatus();
    /// Starts the load LoadNextScene asks for, without touching the progress routine.
    void StartLoad();
    void ShowProgress();
    uv::Animator* LoadingAnimator() const;

    static inline uv::Ref<SceneController> current_;
    uv::RoutineHandle loadingStatus_;
};
