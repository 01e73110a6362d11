#include "progress/LevelsProgressManager.h"

#include "flow/GameManager.h"

UV_REGISTER_COMPONENT(LevelsProgressManager);

// The game manager adds the level progress to its own object, last among its services.
[[maybe_unused]] static const bool g_levelsProgressService = GameManager::RegisterService(
    GameManager::Service::LevelsProgressManager, "LevelsProgressManager",
    [](GameManager&, uv::Object& o) { o.AddComponent<LevelsProgressManager>()->init(); });
