/*
 * Keeps two independent slots, a main canvas and an overlay, each holding a reference to the
 * spawned object and its layout name. Both loads work in the same order: leave a layout that is
 * already up alone, spawn the new canvas, and only then destroy the old one, so a failed spawn
 * leaves the screen as it was.
 */
#include "flow/UIManager.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(UIManager);

void UIManager::operations(uv::Operations<UIManager>& ops)
{
    ops.Add("Load", &UIManager::Load);
    ops.Add("Clean", &UIManager::Clean);
    ops.Add("LoadAditive", &UIManager::LoadAditive);
    ops.Add("CloseAditive", &UIManager::CloseAditive);
}

namespace {

/// The object behind a reference, unless it is gone or on its way out.
uv::Object* Alive(const uv::ObjectRef& ref)
{
    uv::Object* o = ref.Get();
    return o != nullptr && !o->IsDestroying() ? o : nullptr;
}

}  // namespace

uv::Object* UIManager::SpawnLayout(const std::string& name) const
{
    try {
        return uv::ui::SpawnCanvas(name);
    } catch (const std::exception& e) {
        uv::log::Error("UIManager: cannot show canvas '" + name + "': " + e.what());
        return nullptr;
    }
}

void UIManager::Load(const std::string& name)
{
    if (!LoadNewUI) return;
    uv::Object* shown = Alive(ActCanvas);
    // Either name will do: for "PauseMenu", an object called "PauseMenu(Clone)" matches even if
    // CanvasName was never set for it.
    if (shown != nullptr && (shown->Name() == name + "(Clone)" || CanvasName == name)) return;
    uv::Object* canvas = SpawnLayout(name);
    if (canvas == nullptr) return;
    if (shown != nullptr) GetObject().GetWorld().Destroy(shown);
    ActCanvas = canvas;
    CanvasName = name;
}

void UIManager::Clean()
{
    // Going through Load means this too does nothing while LoadNewUI is false.
    Load(CLEAN_UI);
}

void UIManager::LoadAditive(const std::string& name)
{
    uv::Object* shown = Alive(ActAditiveCanvas);
    if (shown != nullptr && (shown->Name() == name + "(Clone)" || AditiveName == name)) return;
    uv::Object* canvas = SpawnLayout(name);
    if (canvas == nullptr) return;
    if (shown != nullptr) GetObject().GetWorld().Destroy(shown);
    ActAditiveCanvas = canvas;
    AditiveName = name;
}

void UIManager::CloseAditive()
{
    if (uv::Object* shown = Alive(ActAditiveCanvas)) GetObject().GetWorld().Destroy(shown);
    ActAditiveCanvas = uv::ObjectRef();
    AditiveName.clear();
}
