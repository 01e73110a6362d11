/*
 * Passes control at Start to the scene changer in cs; without one it logs and changes nothing.
 */
#include "flow/GameInitChangeScene.h"

#include "flow/ChangeScene.h"
#include "platform/core/log.h"

UV_REGISTER_COMPONENT(GameInitChangeScene);

void GameInitChangeScene::Start()
{
    ChangeScene* change = cs.Get();
    if (change == nullptr) {
        uv::log::Error("GameInitChangeScene: no scene changer set, the game stays in its first scene");
        return;
    }
    change->GoChangeScene();
}
