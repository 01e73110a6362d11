#pragma once
// The manager of the main base scene. When the base loads it shows the base's touch controls,
// puts the player into walking in the base, marks it as out of the mine and forgets the run it
// left, so that the main menu no longer offers to resume it. A message left for the base (how the
// last run ended) is shown on its Notice.
//
// It must come after the player in the scene.
#include "base/BaseMessage.h"
#include "flow/SingletonManager.h"
#include "platform/content/registry.h"
#include "platform/core/handle.h"

class MainBaseManager : public SingletonManager<MainBaseManager> {
public:
    /// Where a message left for the base is shown.
    uv::Ref<BaseMessage> Notice;

    template <class V>
    void fields(V& v)
    {
        v("Notice", Notice);
    }

protected:
    void Awake() override;
    void Start() override;
};
