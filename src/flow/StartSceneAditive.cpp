#include "flow/StartSceneAditive.h"

#include "platform/core/world.h"
#include "platform/scenes/scenes.h"

UV_REGISTER_COMPONENT(StartSceneAditive);

void StartSceneAditive::Awake()
{
    auto& scenes = uv::SceneManager::Of(GetObject().GetWorld());
    uv::BuildIndex index{static_cast<int>(AditiveToOpen)};
    // A failed load is logged by the scene manager; this scene goes on without it.
    if (!scenes.IsLoaded(index)) scenes.LoadScene(index, uv::LoadSceneMode::Additive);
}
