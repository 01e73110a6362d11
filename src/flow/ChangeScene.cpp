/*
 * GoChangeScene finds a controller, runs the registered leave callback if there is one, then
 * passes the target's number to GoToScene. The callback is a single static shared by all scene
 * changers, so registering another replaces it.
 */
#include "flow/ChangeScene.h"

#include "flow/SceneController.h"
#include "platform/core/log.h"

UV_REGISTER_COMPONENT(ChangeScene);

namespace {

// Built on first use, so a static initialiser in another source file can register its callback at
// any time.
std::function<void()>& LeavePlayer()
{
    static std::function<void()> leave;
    return leave;
}

}  // namespace

void ChangeScene::operations(uv::Operations<ChangeScene>& ops)
{
    ops.Add("GoChangeScene", &ChangeScene::GoChangeScene);
    ops.Add("SetScene", &ChangeScene::SetScene);
}

void ChangeScene::SetLeavePlayer(std::function<void()> leave)
{
    LeavePlayer() = std::move(leave);
}

void ChangeScene::Start()
{
    SC = SceneController::current();
}

void ChangeScene::GoChangeScene()
{
    if (SC.Get() == nullptr) SC = SceneController::current();
    SceneController* controller = SC.Get();
    if (controller == nullptr) {
        uv::log::Error("ChangeScene: no scene controller is loaded, cannot change to scene " +
                       std::to_string(static_cast<int>(Scene)));
        return;
    }
    // Runs only once a controller is known: without one no change follows, and the player must
    // keep its state.
    if (LeavePlayer()) LeavePlayer()();
    controller->GoToScene(static_cast<int>(Scene));
}

void ChangeScene::SetScene(int scene)
{
    if (!IsSceneIndex(scene)) {
        uv::log::Error("ChangeScene: " + std::to_string(scene) + " is not a scene of the game, the target stays " +
                       std::to_string(static_cast<int>(Scene)));
        return;
    }
    Scene = static_cast<ScenesIndex>(scene);
}
