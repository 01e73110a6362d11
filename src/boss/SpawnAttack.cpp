/*
 * Spawns one object in the second clip, once the first has played out and asked for the next.
 */
#include "boss/SpawnAttack.h"

#include "boss/BossController.h"
#include "platform/core/object.h"

UV_REGISTER_COMPONENT(SpawnAttack);

uv::Routine SpawnAttack::NextBehaviours(int32_t clip)
{
    if (clip == 0) {
        co_await WaitForClip(controller);
        NextClip();
        co_return;
    }
    PlayActionFeedback();
    // With no template set, the wait and EndAction below still run.
    if (ObjectToSpawn) {
        uv::SpawnOptions options;
        options.position = GetObject().Position();
        options.rotation = 0.0f;
        options.scene = GetObject().Scene();
        uv::Spawn(ObjectToSpawn, options);
    }
    co_await WaitForClip(controller);
    EndAction();
}
