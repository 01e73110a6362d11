/*
 * Collects memory first, then plays "MidTransition" on the loading animator of the current scene
 * controller. Without a controller or an animator it logs an error and plays nothing.
 */
#include "flow/ClearSceneTransition.h"

#include "flow/SceneController.h"
#include "platform/animation/animation.h"
#include "platform/core/app.h"
#include "platform/core/log.h"

UV_REGISTER_COMPONENT(ClearSceneTransition);

void ClearSceneTransition::Start()
{
    uv::app::Collect();
    SceneController* controller = SceneController::current();
    uv::Animator* animator = controller != nullptr ? controller->An_LoadingAnimator.Get() : nullptr;
    if (animator == nullptr) {
        uv::log::Error("ClearSceneTransition: no scene controller with a loading animator, the change stops here");
        return;
    }
    animator->Play("MidTransition");
}
