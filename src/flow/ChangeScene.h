#pragma once
// Starts a scene change to its target through the current scene controller. Before the change it
// lets the player leave its state (the player library registers how: the current state's exit
// runs and the player manager stops being current, so the next scene's player becomes current).
#include <cstdint>
#include <functional>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "vocabulary/GameVocabulary.h"

class SceneController;

class ChangeScene : public uv::Component {
public:
    /// The scene controller, taken when first run (and again when it is gone).
    uv::Ref<SceneController> SC;
    /// The target scene; a setting, also settable at run time.
    ScenesIndex Scene = ScenesIndex::MainMenu;

    template <class V>
    void fields(V& v)
    {
        v("Scene", Scene);
    }
    static void operations(uv::Operations<ChangeScene>& ops);

    /// Leaves the player's state (when a player manager is current), then asks the current scene
    /// controller to change to Scene. Without a scene controller it logs and changes nothing.
    void GoChangeScene();
    /// Sets Scene; a build index that names no scene of the game is logged and ignored.
    void SetScene(int scene);

    /// Registers what leaves the player before a change (none: forget it).
    static void SetLeavePlayer(std::function<void()> leave);

protected:
    void Start() override;
};
